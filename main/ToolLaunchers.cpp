// Help and Service commands: help file, about windows, calculator, error report, mail of
// the text, and the clock.
#include "AboutBox.h"
#include "CompanionLibrary.h"
#include "MainForm.h"
#include "editing/surface/EditingSurface.h"

#include "main/language/LanguageFile.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"
#include "win/Paths.h"
#include "win/Shell.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QMenuBar>
#include <QTextEdit>
#include <QTime>
#include <QUrl>
#include <QUrlQuery>

// Builds the Service and Help menus and carries out their commands, and also keeps the clock. Each
// command is one action holding the handler and the shortcut, and the menu item is linked to it,
// so key and menu take the same road. The about windows are modal and stop the autosave timers
// while they are open. Help and mail go out through the shell, with a message box for an error.
void TMainForm::createToolMenus() {
    const auto action = [this](const char* name, vcl::TShortCut shortCut, void (TMainForm::*handler)(QObject*)) {
        auto* a = new vcl::TAction(this, QString::fromLatin1(name));
        a->SetShortCut(shortCut);
        a->OnExecute = [this, handler](QObject* s) { (this->*handler)(s); };
        a->AttachTo(this);
        return a;
    };
    const auto item = [](vcl::TMenuItem* menu, const char* name, vcl::TAction* a) {
        auto* i = new vcl::TMenuItem(menu, QString::fromLatin1(name));
        i->SetLinkedAction(a);
        menu->Add(i);
        return i;
    };
    Spr = action("Spr", 112, &TMainForm::N20Click);  // F1
    otch = action("otch", 113, &TMainForm::OtchetClick);  // F2
    Action2 = action("Action2", 0, &TMainForm::N17Click);
    toemailCmd = action("toemail", 0, &TMainForm::toemailClick);
    auto* about = action("N22", 0, &TMainForm::N22Click);
    auto* dictionaries = action("gcg1", 0, &TMainForm::gcg1Click);

    ServiceMenu = new vcl::TMenuItem(this, QStringLiteral("Service1"), QStringLiteral("Service"));
    item(ServiceMenu, "N17", Action2);
    item(ServiceMenu, "toemail", toemailCmd);
    HelpMenu = new vcl::TMenuItem(this, QStringLiteral("Help1"), QStringLiteral("Help"));
    item(HelpMenu, "N20", Spr);
    item(HelpMenu, "N22", about);
    item(HelpMenu, "gcg1", dictionaries);
    item(HelpMenu, "Otchet", otch);
    menuBar()->addMenu(ServiceMenu->Menu());
    menuBar()->addMenu(HelpMenu->Menu());
}

// Commands whose actions the areas create.
void TMainForm::addAreaMenuItems() {
#ifdef ORVIK_SAVEAS_AREA
    Button84->OnClick = [this](QObject* s) { Button84Click(s); };
#endif
#ifdef ORVIK_CALENDAR_AREA
    // ServiceMenu must exist by now, so createToolMenus has to run first. Index 0 puts this item
    // above the ones added there.
    auto* calendar = new vcl::TMenuItem(ServiceMenu, QStringLiteral("CustomItem124"));
    calendar->SetLinkedAction(Action1);
    ServiceMenu->Insert(0, calendar);
#endif
}

void TMainForm::PauseAutosave() {
    Timer18->SetEnabled(false);
    avto22->SetEnabled(false);
}

// With avt unchecked both timers stay off, so a pause and resume around a window cannot switch
// autosave on for a user who has it off.
void TMainForm::ResumeAutosave() {
    if (!avt->Checked()) return;
    Timer18->SetEnabled(true);
    avto22->SetEnabled(true);
}

void TMainForm::N20Click(QObject*) {
    try {
        const QString help = language::ReadGeneral(OptLangAll, language::GeneralKey::Help, language::GeneralReader::Other);
        // The help lives in the program folder; a missing help file opens nothing.
        const QString path = win::ResolveProgramPath(help);
        // The empty name is tested by itself because resolving it may still give a path; isFile
        // also turns down a folder.
        if (!help.isEmpty() && QFileInfo(path).isFile()) win::Shell().OpenDocument(path);
    } catch (const std::exception&) {
        vcl::MessageBox(LngMenu67, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR, OptPorametrBringToFront);
    }
}

void TMainForm::N22Click(QObject*) {
    PauseAutosave();
    // The destructor restarts autosave on every way out, an exception from the window included.
    // Declared before the box, it is destroyed after it, so the timers start only once the window
    // is gone.
    struct Resume {
        TMainForm* form;
        ~Resume() { form->ResumeAutosave(); }
    } resume{this};
    TAboutBox box(this);
    box.ShowModal();
}

void TMainForm::gcg1Click(QObject*) {
    PauseAutosave();
    struct Resume {
        TMainForm* form;
        ~Resume() { form->ResumeAutosave(); }
    } resume{this};
    TAboutBox3 box(this, Edit9->Text());
    box.ShowModal();
}

void TMainForm::N17Click(QObject*) {
    RunCompanionWindow(ShowKalk3Proc, FreeForm_Kalk2Proc, "ShowKalk3", vcl::Handle(this), vcl::Handle(this));
}

// The text goes to the desktop's mail client as the body of a new message; the user
// addresses and sends it there.
void TMainForm::toemailClick(QObject*) {
    // Editor is only a scratch control here: the text passes through it to come out as plain text,
    // and it is cleared again so no copy of the document stays behind.
    Editor->clear();
    Editor->setPlainText(ActiveSurface().WholeText());
    const QString body = Editor->toPlainText();
    Editor->clear();
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    // Encoded beforehand so that characters with a meaning in a query stay part of the body: "a &
    // b" becomes "a%20%26%20b", where a bare "&" would end the item.
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    mail.setQuery(query);
    if (!win::Shell().OpenDocument(mail.toString(QUrl::FullyEncoded)))
        vcl::MessageBox(LngMenu33, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR, OptPorametrBringToFront);
}

// Shows the date while the Tag is not 0, otherwise the time, and sets its own next wake-up: at 250
// ms into a second the interval is 1000 - 250 + 2 = 752 ms.
void TMainForm::Timer22Timer(QObject*) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString text = AHMClock3->Tag != 0 ? now.date().toString(QStringLiteral("dd/MM/yyyy"))
                                             : now.time().toString(QStringLiteral("HH:mm:ss"));
    // An unchanged caption is not set again, which spares needless repaints, above all while the
    // date is shown.
    if (AHMClock3->Caption() != text) AHMClock3->SetCaption(text);
    // The text changes only when the second turns: the clock wakes just after that
    // instead of a hundred times a second for nothing.
    Timer22->SetInterval(1000 - now.time().msec() + 2);
}

void TMainForm::AHMClock3Click(QObject*) {
    AHMClock3->Tag = AHMClock3->Tag != 0 ? 0 : 1;
    // Called directly so the display switches at the click and does not wait for the next tick.
    Timer22Timer(Timer22);
}
