// Controls of the new-page wizard and the browser commands: the New HTML tool button, menu
// item and action, and the two browser buttons of the formatting bar (markup mode only).
#include "main/MainForm.h"
#include "editing/richedit/SpeedButton.h"

#include <QHBoxLayout>
#include <QToolBar>

void TMainForm::createWizardArea() {
    const auto speedButton = [this](const char* name, const QString& text, void (TMainForm::*handler)(QObject*)) {
        auto* b = new TSpeedButton(this, QString::fromLatin1(name), text);
        b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        return b;
    };
    SeSkinSpeedButton6 = speedButton("SeSkinSpeedButton6", QStringLiteral("HTML"), &TMainForm::activwabClick);
    SeSkinSpeedButton6->SetHint(LngSpelling32);
    SeSkinSpeedButton66 = speedButton("SeSkinSpeedButton66", QStringLiteral("\u25A3"), &TMainForm::SeSkinSpeedButton66Click);
    SeSkinSpeedButton8 = speedButton("SeSkinSpeedButton8", QStringLiteral("\u2197"), &TMainForm::Button27Click);

    // A widget placed straight on a tool bar cannot be hidden by itself; inside a holder
    // the markup roads show and hide the two browser buttons by name.
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("BrowserButtons"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(SeSkinSpeedButton66->Widget());
    row->addWidget(SeSkinSpeedButton8->Widget());
    SeSkinSpeedButton66->SetVisible(false);  // a new document is rich text
    SeSkinSpeedButton8->SetVisible(false);
    TeToolBar1->addSeparator();
    TeToolBar1->addWidget(SeSkinSpeedButton6->Widget());
    TeToolBar1->addWidget(holder);

    Button27 = new vcl::TButton(this, QStringLiteral("Button27"));
    Button27->OnClick = [this](QObject* s) { Button27Click(s); };

    Action19 = new vcl::TAction(this, QStringLiteral("Action19"), QStringLiteral("HTML a format"));
    Action19->OnExecute = [this](QObject* s) { activwabClick(s); };
    Action19->AttachTo(this);
    if (auto* newMenu = FileMenu->findChild<vcl::TMenuItem*>(QStringLiteral("NewMenu"))) {
        CustomItem48 = new vcl::TMenuItem(newMenu, QStringLiteral("CustomItem48"));
        CustomItem48->SetLinkedAction(Action19);
        newMenu->Insert(newMenu->Count(), CustomItem48);
    } else {
        CustomItem48 = new vcl::TMenuItem(this, QStringLiteral("CustomItem48"));
        CustomItem48->SetLinkedAction(Action19);
    }

    Timer15->OnTimer = [this](QObject* s) { Timer15Timer(s); };
}
