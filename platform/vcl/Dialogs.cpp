/*
 * Shows message boxes through one replaceable service. MessageDlg and ShowMessage reduce to
 * MessageBox, which packs its arguments into a request and hands it to the installed service, or
 * to the built-in Qt one while none is set. The Qt service turns the flag bits into a QMessageBox
 * and the pressed button back into an ID code.
 */
#include "Dialogs.h"

#include "Application.h"

#include <QApplication>
#include <QMessageBox>

namespace vcl {
namespace {

class QtMessageBoxService : public IMessageBoxService {
public:
    int Show(const MessageBoxRequest& r) override {
        // Has to come first, because the next line picks the active window as the box's parent.
        if (r.bringToFront) Application().BringToFront();
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.caption);
        box.setText(r.text);
        switch (r.Icon()) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        switch (r.Buttons()) {
        case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
        case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        // Cancel and any unlisted result end here. A box with only OK has no negative answer, so
        // it reports IDOK.
        default: return r.Buttons() == MB_OK ? IDOK : IDCANCEL;
        }
    }
};

QtMessageBoxService& defaultService() {
    static QtMessageBoxService s;
    return s;
}
// Returns the pointer by reference so that SetMessageBoxService can assign through it; null stands
// for the default service.
IMessageBoxService*& current() {
    static IMessageBoxService* s = nullptr;
    return s;
}

} // namespace

IMessageBoxService& MessageBoxService() { return current() ? *current() : defaultService(); }

// Passing null goes back to the default. The result is null if the default was in use, so handing
// it back later restores that state too.
IMessageBoxService* SetMessageBoxService(IMessageBoxService* service) {
    IMessageBoxService* old = current();
    current() = service;
    return old;
}

int MessageBox(const QString& text, const QString& caption, unsigned flags, bool bringToFront) {
    return MessageBoxService().Show({caption, text, flags, bringToFront});
}

int MessageDlg(const QString& text, const QString& caption, TMsgDlgType type, unsigned buttons) {
    unsigned icon = 0;
    QString title = caption;
    switch (type) {
    case mtWarning: icon = MB_ICONWARNING; if (title.isEmpty()) title = QStringLiteral("Warning"); break;
    case mtError: icon = MB_ICONERROR; if (title.isEmpty()) title = QStringLiteral("Error"); break;
    case mtInformation: icon = MB_ICONINFORMATION; if (title.isEmpty()) title = QStringLiteral("Information"); break;
    case mtConfirmation: icon = MB_ICONQUESTION; if (title.isEmpty()) title = QStringLiteral("Confirm"); break;
    case mtCustom: if (title.isEmpty()) title = Application().Title; break;
    }
    // Buttons and icon occupy separate hex digits, so OR joins them without loss: mtConfirmation
    // with MB_YESNO gives 0x20 | 0x4 = 0x24.
    return MessageBox(text, title, buttons | icon);
}

void ShowMessage(const QString& text) { MessageBox(text, Application().Title, MB_OK); }

} // namespace vcl
