// The text cipher: the Cipher and Decode commands of the Text menu (no password) and the
// password page. The password fields are emptied after every use of the page.
#include "ArchiveFiles.h"
#include "main/MainForm.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "vcl/Dialogs.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTextEdit>

namespace {
// Ciphering and deciphering both take their key bytes from this conversion, so a change here would
// make existing ciphered texts unreadable with their passwords.
std::string passwordBytes(const QString& password) {
    const QByteArray bytes = text::ToCp1251(password);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
} // namespace

// Reads the text by selecting everything, inside an update bracket that must be closed again. The
// user's own selection is not restored afterwards.
QString TMainForm::surfacePlainText() {
    RichDoc->BeginUpdate();
    RichDoc->SelectAll();
    const QString text = RichDoc->GetSelText();
    RichDoc->Deselect();
    RichDoc->EndUpdate();
    return text;
}

// Selecting everything first makes the insertion replace the old text instead of adding to it. A
// new cursor starts at the document's beginning, so the caret ends at the top.
void TMainForm::replaceSurfaceText(const QString& text) {
    RichDoc->SelectAll();
    RichDoc->InsertText(text);
    QTextCursor top(RichDoc->Document());
    RichDoc->SetTextCursor(top);
    rve_2->EnsureCaretVisible();
}

// Packs with an empty password, which leaves the buffer unencrypted. The surface is replaced only
// on success, so a refused text, such as an empty one, stays in place.
void TMainForm::CustomItem21Click(QObject*) {
    Editor->clear();
    QString hex;
    if (!archive::CipherText(surfacePlainText(), std::string(), hex)) {
        Editor->clear();
        archiveMessage(LngShifrNotShifrov, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        return;
    }
    replaceSurfaceText(hex);
    Editor->clear();
}

void TMainForm::CustomItem22Click(QObject*) {
    const QString ciphered = surfacePlainText();
    QString plain;
    bool decoded = false;
    try {
        // The command has no password of its own: a text ciphered with one fails here.
        decoded = archive::DecipherText(ciphered, passwordBytes(ciphered), plain);
    } catch (const std::exception&) {
        return;  // no hexadecimal text: nothing to decode, nothing to say
    }
    if (!decoded) {
        archiveMessage(LngShifrNotDeshifrov, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        return;
    }
    replaceSurfaceText(plain);
    Editor->clear();
}

// While the password is shown in clear, the repeat field is hidden and Button43Click fills it.
// Going back to hidden entry copies a non-empty password across, so the two fields agree when the
// second reappears.
void TMainForm::TeCheckBox2Click(QObject*) {
    auto* line = qobject_cast<QLineEdit*>(Edit26->Widget());
    if (TeCheckBox2->Checked()) {
        if (line) line->setEchoMode(QLineEdit::Normal);
        Edit27->SetVisible(false);
        Label6->SetVisible(false);
    } else {
        if (!Edit26->Text().isEmpty()) Edit27->SetText(Edit26->Text());
        if (line) line->setEchoMode(QLineEdit::Password);
        Edit27->SetVisible(true);
        Label6->SetVisible(true);
    }
}

void TMainForm::CheckBox3Click(QObject*) {
    Edit26->SetEnabled(CheckBox3->Checked());
    if (QWidget* w = Edit26->Widget())
        w->setStyleSheet(CheckBox3->Checked() ? QString() : QStringLiteral("background: silver"));
}

// The cipher and decode buttons stay disabled until Button43Click finds a matching, non-empty
// password again.
void TMainForm::clearPasswordFields() {
    Edit26->SetText(QString());
    Edit27->SetText(QString());
    Button36->SetEnabled(false);
    Button37->SetEnabled(false);
}

// Checks the two password entries and enables the buttons when they match and are not empty.
// Button36Click and Button37Click call it first and count on the abort to stop them on a mismatch.
void TMainForm::Button43Click(QObject*) {
    if (TeCheckBox2->Checked()) Edit27->SetText(Edit26->Text());
    if (Edit26->Text() != Edit27->Text()) {
        archiveMessage(LngMenu62, LngMenu92, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        // The progress display is reset before the abort because nothing after the abort runs.
        ShowLoadProgress(0);
        RzProgressBar->hide();
        vcl::Abort();
    }
    const bool ready = !Edit27->Text().isEmpty();
    Button36->SetEnabled(ready);
    Button37->SetEnabled(ready);
    if (Edit26->Text().isEmpty()) archiveMessage(LngMenu63, LngMenu92, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TMainForm::Button36Click(QObject*) {
    // The destructor empties the fields on each way out, including the early return and an
    // exception passing through.
    struct Clear {
        TMainForm* form;
        ~Clear() { form->clearPasswordFields(); }
    } clear{this};
    Button43Click(Button43);
    if (Edit26->Text().isEmpty()) {
        archiveMessage(LngMenu63, LngMenu92, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return;
    }
    Button40Click(nullptr);
}

void TMainForm::Button40Click(QObject*) {
    // With the box unticked the typed password is ignored and the text is packed without
    // encryption.
    const std::string password = CheckBox3->Checked() ? passwordBytes(Edit26->Text()) : std::string();
    QString hex;
    if (!archive::CipherText(surfacePlainText(), password, hex)) {
        Editor->clear();
        archiveMessage(LngShifrNotShifrov, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        return;
    }
    replaceSurfaceText(hex);
    Editor->clear();
}

void TMainForm::Button37Click(QObject*) {
    struct Clear {
        TMainForm* form;
        ~Clear() { form->clearPasswordFields(); }
    } clear{this};
    // The fields must still hold the password while Button41Click runs; the guard above clears
    // them only when this handler ends.
    Button43Click(Button43);
    Button41Click(nullptr);
}

void TMainForm::Button41Click(QObject*) {
    const QString ciphered = surfacePlainText();
    // The reader's error for a text that is no hexadecimal goes to the exception handling.
    if (archive::SpellsPackedBuffer(ciphered) && Edit26->Text().isEmpty()) {
        // A packed text needs a password here even if its header says it is not encrypted, so an
        // empty field ends the attempt before unpacking.
        archiveMessage(LngMenu64, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        Editor->clear();
        return;
    }
    QString plain;
    if (!archive::DecipherText(ciphered, passwordBytes(Edit26->Text()), plain)) {
        archiveMessage(LngMenu65, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR);
        // After a failed decode the ciphered text itself is written back, so the common ending
        // below loses nothing of it.
        plain = ciphered;
    }
    replaceSurfaceText(plain);
    Editor->clear();
}
