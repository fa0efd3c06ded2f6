#include "main/MainForm.h"
#include "settings/dialog/OptionsEditor.h"
#include "settings/dialog/core/DialogTexts.h"
#include "win/Paths.h"

#include <QStatusBar>

#include <memory>

namespace {

// The main window as the settings dialog sees it: names of controls the window has go to
// them, the rest is kept as state on the window.
class MainWindowSettingsHost : public settingsdlg::SettingsHost {
public:
    explicit MainWindowSettingsHost(TMainForm& form) : form_(form) {}

    vcl::TCheckBox* box(const QString& name) const {
        if (name == QLatin1String("avt")) return form_.avt;
        if (name == QLatin1String("CheckBox6")) return form_.CheckBox6;
        if (name == QLatin1String("CheckBox8")) return form_.CheckBox8;
        if (name == QLatin1String("SeSkinCheckBox3")) return form_.SeSkinCheckBox3;
        if (name == QLatin1String("SeSkinCheckBox10")) return form_.SeSkinCheckBox10;
        if (name == QLatin1String("txtfor")) return form_.txtfor;
        return nullptr;
    }
    bool Checked(const QString& name) const override {
        if (vcl::TCheckBox* b = box(name)) return b->Checked();
        return SettingsHost::Checked(name);
    }
    void SetChecked(const QString& name, bool on) override {
        if (vcl::TCheckBox* b = box(name)) b->SetChecked(on);
        else SettingsHost::SetChecked(name, on);
        // The window's boxes of the ruler and the status bar have no handler of their own yet:
        // their panels follow here.
        if (name == QLatin1String("SeSkinCheckBox3")) form_.Panel3->SetVisible(on && !form_.Panel6->Visible());
        if (name == QLatin1String("SeSkinCheckBox4")) SetVisible(QStringLiteral("StatusBar"), on);
    }
    bool Visible(const QString& name) const override {
        if (name == QLatin1String("Panel3")) return form_.Panel3->Visible();
        if (name == QLatin1String("Panel6")) return form_.Panel6->Visible();
        if (name == QLatin1String("StatusBar")) return !form_.statusBar()->isHidden();
        return SettingsHost::Visible(name);
    }
    void SetVisible(const QString& name, bool on) override {
        if (name == QLatin1String("Panel3")) return form_.Panel3->SetVisible(on);
        if (name == QLatin1String("StatusBar")) return form_.statusBar()->setVisible(on);
        SettingsHost::SetVisible(name, on);
    }
    QString Text(const QString& name) const override {
        if (name == QLatin1String("Edit9")) return form_.Edit9->Text();
        const auto it = form_.SettingsTexts.find(name);
        return it == form_.SettingsTexts.end() ? QString() : it->second;
    }
    void SetText(const QString& name, const QString& text) override {
        if (name == QLatin1String("Edit9")) {
            form_.Edit9->SetText(text);
            form_.OptLangAll = text;
            return;
        }
        if (name == QLatin1String("LngMenu92")) form_.LngMenu92 = text;
        form_.SettingsTexts[name] = text;
    }
    int Value(const QString& name) const override {
        if (name == QLatin1String("ListBox1")) return form_.ListBox1->ItemIndex();
        if (name == QLatin1String("OptPorametrBringToFront")) return OptPorametrBringToFront ? 1 : 0;
        if (name == QLatin1String("OptPorametrDragAcceptFiles")) return OptPorametrDragAcceptFiles ? 1 : 0;
        if (name == QLatin1String("OptDeleteTempFile")) return OptDeleteTempFile ? 1 : 0;
        const auto it = form_.SettingsValues.find(name);
        if (it != form_.SettingsValues.end()) return it->second;
        return name == QLatin1String("OptUseSSL2") ? 1 : 0;
    }
    void SetValue(const QString& name, int value) override {
        if (name == QLatin1String("OptPorametrBringToFront")) OptPorametrBringToFront = value != 0;
        else if (name == QLatin1String("OptPorametrDragAcceptFiles")) OptPorametrDragAcceptFiles = value != 0;
        else if (name == QLatin1String("OptDeleteTempFile")) OptDeleteTempFile = value != 0;
        else if (name == QLatin1String("OptWABColor1")) OptWABColor1 = value;
        else if (name == QLatin1String("OptWABColor2")) OptWABColor2 = value;
        else if (name == QLatin1String("OptWABColor3")) OptWABColor3 = value;
        form_.SettingsValues[name] = value;
    }
    vcl::TTimer* Timer(const QString& name) override {
        if (name == QLatin1String("avto22")) return form_.avto22;
        if (name == QLatin1String("Timer18")) return form_.Timer18;
        if (name == QLatin1String("Timer20")) return form_.Timer20;
        return nullptr;
    }
    QStringList FontNames() const override { return form_.FontName_ch->Items().ToStringList(); }
    int ClientWidth() const override { return form_.centralWidget() ? form_.centralWidget()->width() : form_.width(); }
    int ClientHeight() const override { return form_.centralWidget() ? form_.centralWidget()->height() : form_.height(); }
    void EnabledAutosave() override { form_.Enabled_Autosave(); }
    void DesabledAutosave() override { form_.Desabled_Autosave(); }
    void SetShortCut(const QString& target, int code) override {
        if (auto* action = form_.findChild<vcl::TAction*>(target)) action->SetShortCut(code);
        else if (auto* item = form_.findChild<vcl::TMenuItem*>(target)) item->SetShortCut(code);
        else SettingsHost::SetShortCut(target, code);
    }
    QStringList RecentFiles() const override { return form_.ListBox5->Items().ToStringList().mid(0, 10); }
    void ClearRecentFiles() override {
        form_.ListBox5->Items().Clear();
        form_.Button83Click(&form_);
    }
    void SelectionChange() override { form_.SelectionChange(); }
    void SaveWindowOptions() override { form_.SeSkinPanel4444Click(&form_); }

private:
    TMainForm& form_;
};

} // namespace

void TMainForm::createSettingsArea() {
    const settingsdlg::DialogTexts texts = settingsdlg::ReadDialogTexts(win::ProgramFolder() + Edit9->Text());
    param1 = new vcl::TAction(this, QStringLiteral("param1"), settingsdlg::TextOf(texts, "Another", "3") + QStringLiteral("..."));
    param1->OnExecute = [this](QObject* s) { CustomItem512Click(s); };
    param1->AttachTo(this);
    CustomItem512 = new vcl::TMenuItem(ServiceMenu, QStringLiteral("CustomItem512"));
    CustomItem512->SetLinkedAction(param1);
    ServiceMenu->Add(CustomItem512);
}

void TMainForm::CustomItem512Click(QObject*) {
    SettingsTexts[QStringLiteral("Edit25")] = OpenFileName;
    MainWindowSettingsHost host(*this);
    {
        // Freed when the modal loop ends, also when showing it fails.
        const std::unique_ptr<TOptions_editor> editor = std::make_unique<TOptions_editor>(this, host);
        editor->ShowModal();
    }
    Timer4->SetEnabled(true);
}
