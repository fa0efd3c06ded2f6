#pragma once
// Message boxes through one replaceable service, so that tests answer them by script.
#include <QString>
#include <memory>

namespace vcl {

// Button sets and icons with the system's flag values; answers with its result codes.
enum : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
// Modal results of forms use the same numbers.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

struct MessageBoxRequest {
    QString caption;
    QString text;
    unsigned flags = MB_OK;  // button set | icon
    bool bringToFront = false;

    unsigned Buttons() const { return flags & 0xF; }
    unsigned Icon() const { return flags & 0xF0; }
};

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// The installed service; the default shows a QMessageBox. Tests install a scripted one.
IMessageBoxService& MessageBoxService();
// Returns the previous service (ownership stays with the caller of both).
IMessageBoxService* SetMessageBoxService(IMessageBoxService* service);

int MessageBox(const QString& text, const QString& caption, unsigned flags, bool bringToFront = false);
// Delphi-style: the caption follows the dialog type when empty.
int MessageDlg(const QString& text, const QString& caption, TMsgDlgType type, unsigned buttons);
void ShowMessage(const QString& text);

} // namespace vcl
