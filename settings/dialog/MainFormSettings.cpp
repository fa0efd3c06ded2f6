/*
 * Adds the settings entry to the service menu and runs the modal settings dialog against the live
 * main window. The dialog knows the window only through MainWindowSettingsHost, which resolves
 * names given as strings: fixed names first, then option variables or controls found by object
 * name, and last the maps SettingsValues and SettingsTexts or the base class. Changes made through
 * the host act on the window at once, while the dialog is still open. createSettingsArea must have
 * run before the menu can reach CustomItem512Click, which creates the host and the dialog for one
 * session and then lets the window catch up.
 */
#include "documents/DocumentGlobals.h"
#include "main/LoadStart.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "main/theme/ThemeParts.h"
#ifdef ORVIK_MARKUP_AREA
#include "editing/markup/SynEditor.h"
#endif
#include "settings/dialog/OptionsEditor.h"
#include "settings/dialog/core/DialogTexts.h"
#include "richview/PageEditor.h"
#include "vcl/Graphics.h"
#include "win/Paths.h"

#include <QFileInfo>
#include <QAbstractButton>
#include <QComboBox>
#include <QPalette>
#include <QButtonGroup>
#include <QStatusBar>
#include <QTextEdit>

#include <memory>


namespace {

// In-memory option copies of the window and of the document code, by the dialog's names;
// null for a name the host keeps itself.
bool* flagOf(TMainForm& f, const QString& name) {
    // The table holds addresses inside f, so it is built anew on each call. Value reads through
    // the returned pointer and SetValue writes through it, so one row serves both directions.
    // Names must match exactly, including case.
    const std::pair<const char*, bool*> flags[] = {
        {"OptUseSSL2", &f.OptUseSSL2},
        {"FormHints1.Balloon", &f.BalloonHints},
        {"OptPorametrBringToFront", &OptPorametrBringToFront},
        {"OptPorametrDragAcceptFiles", &OptPorametrDragAcceptFiles},
        {"OptDeleteTempFile", &OptDeleteTempFile},
        {"OptFileDirOpen", &f.OptFileDirOpen},
        {"OptSaundInfoCompress", &f.OptSaundInfoCompress},
        {"OptSaveErrorTxt", &f.OptSaveErrorTxt},
        {"OptEclShowMesSave", &f.OptEclShowMesSave},
        {"OptTeclShowMesSave", &f.OptTeclShowMesSave},
        {"OptAutoConvertToWin", &f.OptAutoConvertToWin},
        {"OptSaveReadOnlyExit", &f.OptSaveReadOnlyExit},
        {"OptLoadedMenuCompressStartFile", &f.OptLoadedMenuCompressStartFile},
        {"OptLoadTextNEWEngine", &f.OptLoadTextNEWEngine},
        {"OptLoadTextNEWEngine2", &f.OptLoadTextNEWEngine2},
        {"OptExtendedConMeny", &f.OptExtendedConMeny},
        {"OptSnd1", &f.OptSnd1},
        {"OptSnd2", &f.OptSnd2},
        {"OptSnd3", &f.OptSnd3},
        {"OptDOCSaveWhat", &OptDOCSaveWhat},
        {"OptUnicodeSaveWhat", &OptUnicodeSaveWhat},
        {"OptAutoReadOnlyFile", &OptAutoReadOnlyFile},
        {"OptRestartMenuNewLoad", &OptRestartMenuNewLoad},
        {"OptShowProgrBAutosave", &OptShowProgrBAutosave},
    };
    for (const auto& [n, flag] : flags)
        if (name == QLatin1String(n)) return flag;
    return nullptr;
}

// The counterpart of flagOf for whole numbers; Value and SetValue ask it only after flagOf has
// returned null. "NgTrackBar1" leads to the stored position NgTrackBar1Position, not to a control
// of that name.
int* numberOf(TMainForm& f, const QString& name) {
    const std::pair<const char*, int*> numbers[] = {
        {"LoadViewOptions", &f.LoadViewOptions}, {"NgTrackBar1", &f.NgTrackBar1Position},
        {"OptSndSyle", &f.OptSndSyle},           {"OptColorSvetstatbar", &f.OptColorSvetstatbar},
        {"OptWABColor1", &OptWABColor1},         {"OptWABColor2", &OptWABColor2},
        {"OptWABColor3", &OptWABColor3},
    };
    for (const auto& [n, number] : numbers)
        if (name == QLatin1String(n)) return number;
    return nullptr;
}

// The main window as the settings dialog sees it. A name the window has a control for goes
// to that control (its handler runs as a user's click would); the rest is kept as state on
// the window (SettingsValues, SettingsTexts).
class MainWindowSettingsHost : public settingsdlg::SettingsHost {
public:
    explicit MainWindowSettingsHost(TMainForm& form) : form_(form) {}

    // The window's own control of that name; the dialog's controls (children of the window
    // while it is open) do not count.
    template <class T>
    T* named(const QString& name) const {
        // findChildren searches the whole tree below the window, and the open dialog is part of
        // that tree. Each match is therefore followed up its parents: meeting a TOptions_editor
        // rules it out and the search goes on with the next match, while reaching the top without
        // one accepts it.
        for (T* c : form_.findChildren<T*>(name)) {
            bool inDialog = false;
            for (QObject* p = c->parent(); p && !inDialog; p = p->parent()) inDialog = qobject_cast<TOptions_editor*>(p) != nullptr;
            if (!inDialog) return c;
        }
        return nullptr;
    }
    // These six boxes are taken straight from the window's members; other names go through the
    // search by object name. A null result makes the callers try a menu item next.
    vcl::TCheckBox* box(const QString& name) const {
        if (name == QLatin1String("avt")) return form_.avt;
        if (name == QLatin1String("CheckBox6")) return form_.CheckBox6;
        if (name == QLatin1String("CheckBox8")) return form_.CheckBox8;
        if (name == QLatin1String("SeSkinCheckBox3")) return form_.SeSkinCheckBox3;
        if (name == QLatin1String("SeSkinCheckBox10")) return form_.SeSkinCheckBox10;
        if (name == QLatin1String("txtfor")) return form_.txtfor;
        return named<vcl::TCheckBox>(name);
    }
    bool Checked(const QString& name) const override {
        if (vcl::TCheckBox* b = box(name)) return b->Checked();
        if (vcl::TMenuItem* item = named<vcl::TMenuItem>(name)) return item->Checked();
        return SettingsHost::Checked(name);
    }
    void SetChecked(const QString& name, bool on) override {
        if (vcl::TCheckBox* b = box(name)) b->SetChecked(on);
        else if (vcl::TMenuItem* item = named<vcl::TMenuItem>(name)) item->SetChecked(on);
        else SettingsHost::SetChecked(name, on);
        // The panels follow their boxes also where the window's box has no handler.
        if (name == QLatin1String("SeSkinCheckBox3")) form_.Panel3->SetVisible(on && !form_.Panel6->Visible());
        if (name == QLatin1String("SeSkinCheckBox4")) SetVisible(QStringLiteral("StatusBar"), on);
    }
    bool Visible(const QString& name) const override {
        if (name == QLatin1String("Panel3")) return form_.Panel3->Visible();
        if (name == QLatin1String("Panel6")) return form_.Panel6->Visible();
        // isHidden reports whether the bar itself was hidden. isVisible would also give false
        // while the main window is not on screen, and the setting would then be read as off.
        if (name == QLatin1String("StatusBar")) return !form_.statusBar()->isHidden();
        // "Panel18" stands for the clock AHMClock3 here and in SetVisible, so the two must be
        // changed together.
        if (name == QLatin1String("Panel18")) return form_.AHMClock3->Visible();
        if (vcl::TControl* c = named<vcl::TControl>(name)) return c->Visible();
        if (vcl::TMenuItem* item = named<vcl::TMenuItem>(name)) return item->Visible();
        return SettingsHost::Visible(name);
    }
    void SetVisible(const QString& name, bool on) override {
        if (name == QLatin1String("Panel3")) return form_.Panel3->SetVisible(on);
        // The clock of the side panel.
        if (name == QLatin1String("Panel18")) {
            form_.AHMClock3->SetVisible(on);
            // The component and its Qt widget are both switched; the widget may be null, in which
            // case only the component's state changes.
            if (QWidget* clock = form_.AHMClock3->Widget()) clock->setVisible(on);
            return;
        }
        // Fixed names return before the search by object name, so a child control that has the
        // same name is not touched.
        if (name == QLatin1String("StatusBar")) return form_.statusBar()->setVisible(on);
        if (vcl::TControl* c = named<vcl::TControl>(name)) return c->SetVisible(on);
        if (vcl::TMenuItem* item = named<vcl::TMenuItem>(name)) return item->SetVisible(on);
        SettingsHost::SetVisible(name, on);
    }
    QString Text(const QString& name) const override {
        if (name == QLatin1String("Edit9")) return form_.Edit9->Text();
        if (name == QLatin1String("OptPorametrSeSkinEdit14Text")) return form_.OptPorametrSeSkinEdit14Text;
        if (name == QLatin1String("ProtectedExtensions")) return ProtectedExtensions;
        if (name == QLatin1String("SupportedExtensions")) return SupportedExtensions;
        if (name == QLatin1String("SupportedTypesCount")) return SupportedTypesCount;
        if (vcl::TControl* c = named<vcl::TControl>(name)) return c->Caption();
        // find is used instead of operator[] so that asking for an unknown name gives an empty
        // text and does not add an entry to the map.
        const auto it = form_.SettingsTexts.find(name);
        return it == form_.SettingsTexts.end() ? QString() : it->second;
    }
    void SetText(const QString& name, const QString& text) override {
        // OptLangAll follows the stored language only (the language change), not a choice
        // that may still be cancelled.
        if (name == QLatin1String("Edit9")) return form_.Edit9->SetText(text);
        // This branch and the next do not return: the text also goes on to a control of that name
        // or into SettingsTexts. Text has no branch of its own for "LngMenu92", so this second
        // copy is what it reads back.
        if (name == QLatin1String("LngMenu92")) form_.LngMenu92 = text;
        if (name == QLatin1String("OptPorametrSeSkinEdit14Text")) form_.OptPorametrSeSkinEdit14Text = text;
        if (vcl::TControl* c = named<vcl::TControl>(name)) return c->SetCaption(text);
        form_.SettingsTexts[name] = text;
    }
    int Value(const QString& name) const override {
        if (name == QLatin1String("ListBox1")) return form_.ListBox1->ItemIndex();
        // checkedId gives -1 when no button of the group is checked.
        if (name == QLatin1String("SeSkinRadioGroup1")) return form_.SeSkinRadioGroup1->checkedId();
        if (name == QLatin1String("RussianUI")) return RussianUI;
        if (name == QLatin1String("ProtectedTypesCount")) return ProtectedTypesCount;
        if (const bool* flag = flagOf(form_, name)) return *flag ? 1 : 0;
        if (const int* number = numberOf(form_, name)) return *number;
        if (name.endsWith(QLatin1String(".Enabled"))) {
            // Cuts off the eight characters of ".Enabled", so "Button3.Enabled" asks for the
            // control "Button3". When neither a control nor a menu item has that name, the lookup
            // goes on to SettingsValues.
            const QString control = name.chopped(8);
            if (vcl::TControl* c = named<vcl::TControl>(control)) return c->Enabled() ? 1 : 0;
            if (vcl::TMenuItem* item = named<vcl::TMenuItem>(control)) return item->Enabled() ? 1 : 0;
        }
        const auto it = form_.SettingsValues.find(name);
        if (it != form_.SettingsValues.end()) return it->second;
        return name == QLatin1String("OptUseSSL2") ? 1 : 0;
    }
    // Works in three stages. The first chain applies names that have a visible effect, the second
    // writes the option variable, radio button or enabled state, and the last line records the
    // value in SettingsValues in every case. "Editor.Color" is in neither option table, so that
    // record is what lets Value return it.
    void SetValue(const QString& name, int value) override {
        if (name == QLatin1String("Editor.Color")) paintEditors(value);
        else if (name == QLatin1String("Ruler.Color")) {
            form_.OptColorSvetlin = value;
            form_.ReadColorPanelST();
        } else if (name == QLatin1String("FontName_ch.ListStyle")) showFontFaces(value != 0);
        else if (name == QLatin1String("TeMenuBar1.Shadow")) {
            form_.MenuShadow = value != 0;
            // Switching the shadow on gives the menu bar the size kept in OptMenuSadow, switching
            // it off gives 0; OptMenuSadow itself is not changed, so the size survives an off and
            // on. Without a theme only MenuShadow is set.
            if (form_.Theme) form_.Theme->TeMenuBar1.ShadowSize = value != 0 ? form_.OptMenuSadow : 0;
        } else if (name == QLatin1String("SeForm1.MagnetDistance")) {
            if (form_.Theme) form_.Theme->SeForm1.MagnetDistance = value;
        }
        if (bool* flag = flagOf(form_, name)) *flag = value != 0;
        else if (int* number = numberOf(form_, name)) {
            *number = value;
            // The prefix picks out OptWABColor1 to OptWABColor3. The new number is stored before
            // ApplyMarkupColours is called; other numbers in the table are stored without it.
            if (name.startsWith(QLatin1String("OptWABColor"))) form_.ApplyMarkupColours();
        } else if (name == QLatin1String("SeSkinRadioGroup1")) {
            // button returns null for an id that is not in the group, and the current choice then
            // stays as it is.
            if (QAbstractButton* b = form_.SeSkinRadioGroup1->button(value)) b->setChecked(true);
        } else if (name.endsWith(QLatin1String(".Enabled"))) {
            const QString control = name.chopped(8);
            if (vcl::TControl* c = named<vcl::TControl>(control)) c->SetEnabled(value != 0);
            else if (vcl::TMenuItem* item = named<vcl::TMenuItem>(control)) item->SetEnabled(value != 0);
        }
        form_.SettingsValues[name] = value;
    }
    // Only these three timers can be reached by name; any other name gives null, which the caller
    // has to expect.
    vcl::TTimer* Timer(const QString& name) override {
        if (name == QLatin1String("avto22")) return form_.avto22;
        if (name == QLatin1String("Timer18")) return form_.Timer18;
        if (name == QLatin1String("Timer20")) return form_.Timer20;
        return nullptr;
    }
    QStringList FontNames() const override { return form_.FontName_ch->Items().ToStringList(); }
    QStringList ProtectionLines() const override {
        // Joins the lines of the five memos in this order into one list; a memo that does not
        // exist is skipped, and duplicates are kept.
        QStringList lines;
        for (vcl::TMemo* memo : {form_.Memo1_System, form_.Memo1_Graphic, form_.Memo1_Office, form_.Memo1_Media, form_.Memo1_All})
            if (memo) lines << memo->Lines().ToStringList();
        return lines;
    }
    int ClientWidth() const override { return form_.ClientWidth(); }
    int ClientHeight() const override { return form_.ClientHeight(); }
    QString Caption() const override { return form_.Caption(); }
    void SetCaption(const QString& caption) override { form_.SetCaption(caption); }
    void EnabledAutosave() override { form_.Enabled_Autosave(); }
    void DesabledAutosave() override { form_.Desabled_Autosave(); }
    void SetShortCut(const QString& target, int code) override {
        // An action of that name takes precedence over a menu item; the base class gets the
        // shortcut when the window has neither.
        if (auto* action = named<vcl::TAction>(target)) action->SetShortCut(code);
        else if (auto* item = named<vcl::TMenuItem>(target)) item->SetShortCut(code);
        else SettingsHost::SetShortCut(target, code);
    }
    // The hints of the recent-file menu items hold the full paths.
    QStringList RecentFiles() const override {
        QStringList paths;
        // A missing item adds an empty string instead of being left out, so an index in the result
        // is also the index in RecentItems.
        for (const vcl::TMenuItem* item : form_.RecentItems) paths << (item ? item->Hint() : QString());
        return paths;
    }
    void ClearRecentFiles() override {
        // The list box is emptied before Button83Click runs, so the handler finds no entries.
        // After the loop RecentFiles returns one empty string per item, not an empty list.
        form_.ListBox5->Items().Clear();
        form_.Button83Click(form_.Button83);
        for (vcl::TMenuItem* item : form_.RecentItems) {
            item->SetCaption(QStringLiteral("none"));
            // The rebuild leaves the paths of the dropped entries in the hints.
            item->SetHint(QString());
        }
    }
    void ClickButton(const QString& name) override {
        // Because named leaves out the dialog's children, a button of the same name inside the
        // dialog is not clicked from here.
        if (vcl::TButton* b = named<vcl::TButton>(name)) b->Click();
        else SettingsHost::ClickButton(name);
    }
    void SelectionChange() override { form_.SelectionChange(); }
    void SaveWindowOptions() override { form_.SeSkinPanel4444Click(&form_); }
    // The window's own language change: texts, options, shortcuts, menus from the stored
    // "LangAll", which Edit9 and OptLangAll take first.
    void ReloadInterfaceTexts() override {
        // Reading from the options file brings back the stored language even when another one was
        // picked in the dialog. A missing "LangAll" gives an empty text.
        form_.OptLangAll = options::OpenOptions().ReadString("Chick", "LangAll", QString());
        form_.Edit9->SetText(form_.OptLangAll);
        form_.Button3Click(&form_);
    }
    void ShowProtectionPicture() override { form_.Button26Click(form_.Button26); }
    // These accessors return references, so they need an object even when the window has no theme;
    // the base class supplies it then. The same holds for PopupOptions, which also falls back for
    // menu names other than its three.
    theme::TThemeLink& ThemeLink() override { return form_.Theme ? form_.Theme->TeThemeLink1 : SettingsHost::ThemeLink(); }
    theme::TThemeEngine& ThemeEngine() override {
        return form_.Theme ? form_.Theme->TeThemeEngine1 : SettingsHost::ThemeEngine();
    }
    theme::TSkinForm& SkinForm() override { return form_.Theme ? form_.Theme->SeForm1 : SettingsHost::SkinForm(); }
    theme::TPopupOptions& PopupOptions(const QString& menu) override {
        if (form_.Theme) {
            if (menu == QLatin1String("TeMenuBar1")) return form_.Theme->TeMenuBar1;
            if (menu == QLatin1String("SeSkinPopupMenu1")) return form_.Theme->SeSkinPopupMenu1;
            if (menu == QLatin1String("TePopupMenu3")) return form_.Theme->TePopupMenu3;
        }
        return SettingsHost::PopupOptions(menu);
    }
    void RefreshSkinnedControls() override { form_.RefreshSkinnedControls(); }

private:
    // The background of the work buffer, the markup editor and the page.
    void paintEditors(int colour) {
        form_.OptNemfon = colour;
        const QColor background = vcl::ColorToQColor(colour);
        for (QWidget* w : {static_cast<QWidget*>(form_.Editor), static_cast<QWidget*>(form_.rve_2)}) {
            if (!w) continue;
            // Works on a copy of the widget's palette and replaces only the Base role, so text and
            // selection colours stay as they were.
            QPalette palette = w->palette();
            palette.setColor(QPalette::Base, background);
            w->setPalette(palette);
        }
#ifdef ORVIK_MARKUP_AREA
        if (form_.SynEditor1) form_.SynEditor1->setPaper(background);
#endif
    }
    // The tool bar's font list names each font in its own face, or all in the list's face.
    void showFontFaces(bool on) {
        // The choice is recorded before the widget is looked at, so it is kept even when the list
        // has no combo box behind it.
        form_.FontListInOwnFace = on;
        auto* box = qobject_cast<QComboBox*>(form_.FontName_ch->Widget());
        if (!box) return;
        // Each item's own text is taken as the font name for its FontRole. An empty QVariant
        // removes that role, and the item is drawn in the list's font again.
        for (int i = 0; i < box->count(); ++i)
            box->setItemData(i, on ? QVariant(QFont(box->itemText(i))) : QVariant(), Qt::FontRole);
    }
    TMainForm& form_;
};

} // namespace

// Edit9 and ServiceMenu must exist before this runs. Edit9 holds the path of the language's text
// file relative to the program folder, and the action's caption is read from that file.
void TMainForm::createSettingsArea() {
    const settingsdlg::DialogTexts texts = settingsdlg::ReadDialogTexts(win::ProgramFolder() + Edit9->Text());
    param1 = new vcl::TAction(this, QStringLiteral("param1"), settingsdlg::TextOf(texts, "Another", "3") + QStringLiteral("..."));
    param1->OnExecute = [this](QObject* s) { CustomItem512Click(s); };
    param1->AttachTo(this);
    CustomItem512 = new vcl::TMenuItem(ServiceMenu, QStringLiteral("CustomItem512"));
    // The menu item gets its behaviour from the linked action, so the menu and the action's
    // shortcut both end in CustomItem512Click.
    CustomItem512->SetLinkedAction(param1);
    ServiceMenu->Add(CustomItem512);
}

void TMainForm::CustomItem512Click(QObject*) {
    // Stored before the dialog is built, so that the name of the open document can be asked for as
    // the text "Edit25".
    SettingsTexts[QStringLiteral("Edit25")] = OpenFileName;
    // Declared outside the inner block so that it outlives the dialog, which works through it
    // until it is destroyed.
    MainWindowSettingsHost host(*this);
    {
        // Freed when the modal loop ends, also when showing it fails.
        const std::unique_ptr<TOptions_editor> editor = std::make_unique<TOptions_editor>(this, host);
        editor->ShowModal();
    }
    // An untitled document takes the untitled name of the language now in use.
    if (QFileInfo(Edit12->Text()).fileName() == CurrentFileName) CurrentFileName = LngSpelling21;
    // Runs however the dialog was closed, but not when showing it raised an exception.
    Timer4->SetEnabled(true);
}
