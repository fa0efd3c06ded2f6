/*
 * Ties the calendar window to the main form: an action, whose shortcut comes from the options,
 * opens it modally and passes the autosave controls in a KalendarHost.
 */
#include "calendar/Kalendar.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"

#include <memory>

void TMainForm::createCalendarArea() {
    Action1 = new vcl::TAction(this, QStringLiteral("Action1"));
    Action1->OnExecute = [this](QObject* s) { N15Click(s); };
    Action1->AttachTo(this);
    ReadCalendarShortCut();
}

void TMainForm::ReadCalendarShortCut() {
    const win::TIniFile ini = options::OpenOptions();
    Action1->SetShortCut(options::ReadInt(ini, options::OptionId::HotKey2Cut3));
}

void TMainForm::N15Click(QObject*) {
    // Now stays unset, which the host defines as using the system clock.
    KalendarHost host;
    host.LanguageFile = Edit9->Text();
    host.Countdown = Timer18;
    host.Interval = avto22;
    host.Autosave = avt;
    // Freed when the modal loop ends, also when showing it fails.
    const std::unique_ptr<TKalendar> kalendar = std::make_unique<TKalendar>(this, host);
    kalendar->ShowModal();
}
