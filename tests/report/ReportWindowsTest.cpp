// The error report window and the report mail editor, driven as a user would drive them.
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"

#include "companion/InfoSys.h"
#include "companion/report/MessageEditor.h"
#include "text/Cp1251.h"
#include "vcl/SysUtils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using vaskel::TInfoSys;
using namespace vaskel::report;

// Records what would be sent instead of sending it; fails when told to.
struct RecordingTransport : IMailTransport {
    // The object is the transport in use for as long as it lives. Its destructor clears the
    // pointer, which would otherwise refer to a dead object in the next test.
    RecordingTransport() { SetMailTransport(this); }
    ~RecordingTransport() override { SetMailTransport(nullptr); }
    void Send(const MailSettings& s, QByteArray& password, const MailMessage& m) override {
        settings = s;
        // The copy has to come before the wipe, which empties the caller's array.
        passwordSeen = password;
        WipeSecret(password);
        message = m;
        // Counted before the throw, so a failed attempt is a send too.
        ++sends;
        if (!failWith.isEmpty()) throw vcl::Exception(failWith);
    }
    MailSettings settings;
    QByteArray passwordSeen;
    MailMessage message;
    int sends = 0;
    QString failWith;
};

const QByteArray kSettings = "[SMTP]\nHost=mail.example.org\nPort=587\nMailbox=report@example.org\nUser=u\nPassword=13572468\n";

class MessageEditor : public ::testing::Test {
protected:
    void SetUp() override {
        reporttest::WriteMailSettings(kSettings);
        testsupport::WriteProgramFile(QStringLiteral("report.log"), "Memory\r\n");
        // This text is shared and outlives a test, so it is set afresh each time.
        MailSubjectText = QStringLiteral("Auto-Report Error Editor v1.2.3.4");
    }
    // Goes through the Qt button behind the wrapper. Its click does nothing while the button is
    // disabled, which the test of the disabled Send button relies on.
    static void Click(vcl::TButton* b) { static_cast<QPushButton*>(b->Widget())->click(); }
    static QPlainTextEdit* Comment(TfrmMessageEditor& e) { return static_cast<QPlainTextEdit*>(e.Memo1->Widget()); }
    QString folder = testsupport::ProgramFolder();
};

TEST_F(MessageEditor, OpensWithTheMailboxSubjectAttachmentsAndCommentAndSendDisabled) {
    testsupport::WriteProgramFile(QStringLiteral("Options_Orvik.1.ini"), "[Chick]\n");
    testsupport::WriteProgramFile(QStringLiteral("OrvikError_log.log"), "log");
    testsupport::WriteProgramFile(QStringLiteral("OrvikError_screen.jpg"), "jpg");
    TfrmMessageEditor editor(nullptr, QStringLiteral("anna"), folder);
    EXPECT_EQ(editor.Caption(), QStringLiteral("Message Editor"));
    EXPECT_EQ(editor.edtTo->Text(), QStringLiteral("report@example.org"));
    EXPECT_FALSE(editor.edtTo->Widget()->isEnabled());
    EXPECT_EQ(editor.edtSubject->Text(), QStringLiteral("Auto-Report Error Editor v1.2.3.4"));
    EXPECT_EQ(editor.Memo1->Lines().Text(), InitialComment(QStringLiteral("anna")));
    EXPECT_FALSE(editor.bbtnOk->Enabled());
    ASSERT_EQ(editor.lvAttachments->topLevelItemCount(), 4) << "no Dictionary\\Spell.cfg";
    EXPECT_EQ(editor.lvAttachments->columnCount(), 1);
    EXPECT_EQ(editor.lvAttachments->headerItem()->text(0), QStringLiteral("Filename/ContentType"));
    EXPECT_EQ(editor.lvAttachments->topLevelItem(0)->text(0), QStringLiteral("report.log"));
    EXPECT_EQ(editor.lvAttachments->topLevelItem(3)->text(0), QStringLiteral("OrvikError_screen.jpg"));
    // The list has one column on screen, but the item also holds the content type as the text of
    // column 1, where code can read it without its being shown.
    EXPECT_EQ(editor.lvAttachments->topLevelItem(3)->text(1), QStringLiteral("image/jpeg"));

    QFile::remove(folder + QStringLiteral("Options_Orvik.1.ini"));
    QFile::remove(folder + QStringLiteral("OrvikError_log.log"));
    QFile::remove(folder + QStringLiteral("OrvikError_screen.jpg"));
    // The attachment list is made when an editor is constructed, so a second one shows what the
    // deletions left: report.log alone.
    TfrmMessageEditor bare(nullptr, QStringLiteral("anna"), folder);
    EXPECT_EQ(bare.lvAttachments->topLevelItemCount(), 1);
}

TEST_F(MessageEditor, SendFollowsTheCommentLengthOnEveryTick) {
    {
        TfrmMessageEditor longName(nullptr, QStringLiteral("0123456789"), folder);
        // Firing the timer by hand stands in for the one-second tick, so the test need not wait.
        longName.Timer1->Fire();
        EXPECT_TRUE(longName.bbtnOk->Enabled()) << "138 plus a 10-character name is enough";
    }
    TfrmMessageEditor editor(nullptr, QStringLiteral("anna"), folder);  // 142 characters
    auto* comment = Comment(editor);
    comment->moveCursor(QTextCursor::End);
    // insertPlainText adds exactly these five characters, 142 + 5 = 147. appendPlainText would
    // start a new paragraph and upset the count.
    comment->insertPlainText(QStringLiteral("12345"));  // 147
    editor.Timer1->Fire();
    EXPECT_FALSE(editor.bbtnOk->Enabled());
    comment->insertPlainText(QStringLiteral("6"));  // 148
    editor.Timer1->Fire();
    EXPECT_TRUE(editor.bbtnOk->Enabled());
    // Back to 147: the button must also go off again, not just come on once.
    comment->textCursor().deletePreviousChar();
    editor.Timer1->Fire();
    EXPECT_FALSE(editor.bbtnOk->Enabled());
    EXPECT_EQ(editor.Timer1->Interval(), 1000);
    EXPECT_TRUE(editor.Timer1->Enabled());
}

TEST_F(MessageEditor, SendMailsTheFieldsAsLeftAndClosesWithOk) {
    RecordingTransport transport;
    testsupport::ModalScript script;
    // ShowModal does not return until the form closes, so the user's actions are queued beforehand
    // and run while it is open.
    script.Then([&](vcl::TForm& form) {
        auto& editor = static_cast<TfrmMessageEditor&>(form);
        Comment(editor)->appendPlainText(QStringLiteral("The editor stopped."));
        editor.edtSubject->SetText(QString());  // a cleared subject is sent cleared
        // The Send button changes its state on a tick. Without this one the click would fall on a
        // button that is still disabled.
        editor.Timer1->Fire();
        Click(editor.bbtnOk);
    });
    TfrmMessageEditor editor(nullptr, QStringLiteral("anna"), folder);
    EXPECT_EQ(editor.ShowModal(), vcl::mrOk);
    ASSERT_EQ(transport.sends, 1);
    EXPECT_EQ(transport.settings.host, QStringLiteral("mail.example.org"));
    EXPECT_EQ(transport.settings.port, 587);
    EXPECT_EQ(transport.settings.user, QStringLiteral("u"));
    EXPECT_EQ(transport.passwordSeen, "13572468");
    EXPECT_EQ(transport.message.from, QStringLiteral("report@example.org"));
    EXPECT_EQ(transport.message.to, QStringList{QStringLiteral("report@example.org")});
    EXPECT_EQ(transport.message.subject, QString());
    // The appended sentence had no line end of its own; the text read back closes its last line
    // with CR LF.
    EXPECT_EQ(transport.message.body, InitialComment(QStringLiteral("anna")) + QStringLiteral("The editor stopped.\r\n"));
    ASSERT_EQ(transport.message.attachments.size(), 1u);
    EXPECT_EQ(transport.message.attachments[0].path, folder + QStringLiteral("report.log"));
}

TEST_F(MessageEditor, AFailedSendShowsOneErrorAndStillClosesWithOk) {
    RecordingTransport transport;
    transport.failWith = QStringLiteral("The report could not be mailed: refused");
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& form) {
        auto& editor = static_cast<TfrmMessageEditor&>(form);
        editor.Timer1->Fire();
        Click(editor.bbtnOk);
    });
    // The ten-character name brings the initial comment to 148 characters, so sending is allowed
    // without any typing.
    TfrmMessageEditor editor(nullptr, QStringLiteral("0123456789"), folder);
    // The result says that a send was tried, not that it worked. The failure shows only in the
    // message box.
    EXPECT_EQ(editor.ShowModal(), vcl::mrOk);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, transport.failWith);
    EXPECT_EQ(boxes.shown[0].Icon(), vcl::MB_ICONERROR);
}

TEST_F(MessageEditor, CancelEscapeAndADisabledSendSendNothing) {
    RecordingTransport transport;
    // Three ways to leave without sending: the Cancel button, the Escape key, and a click on Send
    // followed by Enter while Send is disabled.
    const std::function<void(TfrmMessageEditor&)> ways[] = {
        [](TfrmMessageEditor& e) { Click(e.bbtnCancel); },
        [](TfrmMessageEditor& e) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&e, &esc);
        },
        [](TfrmMessageEditor& e) {
            Click(e.bbtnOk);  // still disabled: a short comment
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(e.edtSubject->Widget(), &enter);
            // Neither the click nor Enter should have closed the form, so it is closed here to let
            // ShowModal return. The check avoids closing it twice if one of them did.
            if (e.Modal()) e.Close();
        },
    };
    // Each way gets its own script and editor, while the transport is shared, so the final count
    // of zero covers all three.
    for (const auto& way : ways) {
        testsupport::ModalScript script;
        script.Then([&](vcl::TForm& form) { way(static_cast<TfrmMessageEditor&>(form)); });
        TfrmMessageEditor editor(nullptr, QStringLiteral("anna"), folder);
        EXPECT_EQ(editor.ShowModal(), vcl::mrCancel);
    }
    EXPECT_EQ(transport.sends, 0);
}

TEST_F(MessageEditor, EnterOutsideTheCommentSendsInsideItStartsALine) {
    RecordingTransport transport;
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& form) {
        auto& editor = static_cast<TfrmMessageEditor&>(form);
        editor.Timer1->Fire();
        QKeyEvent inComment(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Comment(editor), &inComment);
        // Checked between the two keys, because the total of one at the end could not tell which
        // key caused the send.
        EXPECT_EQ(transport.sends, 0);
        QKeyEvent inSubject(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor.edtSubject->Widget(), &inSubject);
    });
    TfrmMessageEditor editor(nullptr, QStringLiteral("0123456789"), folder);
    EXPECT_EQ(editor.ShowModal(), vcl::mrOk);
    EXPECT_EQ(transport.sends, 1);
}

class ReportWindow : public MessageEditor {
protected:
    void SetUp() override {
        MessageEditor::SetUp();
        // The base class has just written a report.log. It is removed so that a file found later
        // must have come from the window.
        QFile::remove(folder + QStringLiteral("report.log"));
        TInfoSys::SetProbesForTesting(&probes);
    }
    // The probes are a member of the fixture and die with it, so the static pointer to them has to
    // be cleared after each test.
    void TearDown() override { TInfoSys::SetProbesForTesting(nullptr); }
    reporttest::FixedProbes probes;
};

TEST_F(ReportWindow, TextsComeFromTheLanguageFileOrTheBuiltInDefaults) {
    {
        TInfoSys window;
        EXPECT_EQ(window.Caption(), QStringLiteral("Отправить отчет об ошибке"));
        EXPECT_EQ(window.Label1->text(), QStringLiteral("Описание ошибки"));
        EXPECT_EQ(window.LngNotSent, QStringLiteral("Сообщение не было отправлено!"));
        EXPECT_EQ(window.Label2->text(), QStringLiteral("Создание отчета, подождите...."));
        EXPECT_EQ(window.Timer1->Interval(), 100);
        EXPECT_TRUE(window.Timer1->Enabled());
        EXPECT_EQ(window.ProgressBar1->maximum(), 100);
    }
    // The options file names the language file, in which entry 31 is the label and entry 32 the
    // caption.
    testsupport::WriteProgramFile(QStringLiteral("Options_Orvik.1.ini"), "[Chick]\nLangAll=English.lng\n");
    testsupport::WriteProgramFile(QStringLiteral("English.lng"), "[Menu]\n31=Error description\n32=Send error report\n");
    TInfoSys window;
    EXPECT_EQ(window.Caption(), QStringLiteral("Send error report"));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Error description"));
    // The language file has no entry for this text, so the built-in wording remains.
    EXPECT_EQ(window.LngNotSent, QStringLiteral("Сообщение не было отправлено!"));
}

TEST_F(ReportWindow, StartTimerSavesTheReportOpensTheEditorAndClosesAfterIt) {
    // An old report is already there. Any of its x characters left behind by the save would break
    // the comparison at the end.
    testsupport::WriteProgramFile(QStringLiteral("report.log"), QByteArray(5000, 'x'));
    if (QLocale::system().decimalPoint() != QStringLiteral(".")) GTEST_SKIP() << "the clock line uses the locale's separator";
    testsupport::ModalScript script;
    int progressSeen = -1;
    bool reportVisible = false;
    // Two modal forms are open at once here. The first step fires the report window's timer, which
    // opens the editor, and the second step then runs inside that editor.
    script.Then([&](vcl::TForm& form) { static_cast<TInfoSys&>(form).Timer1->Fire(); });
    script.Then([&](vcl::TForm& form) {
        auto& editor = static_cast<TfrmMessageEditor&>(form);
        // The report window is the editor's parent, so its state can be read while the editor
        // still covers it.
        auto* report = static_cast<TInfoSys*>(editor.parentWidget());
        progressSeen = report->ProgressBar1->value();
        reportVisible = report->isVisible();
        // The window has put its own subject in place of the one from SetUp, and in this test no
        // version follows the v.
        EXPECT_EQ(editor.edtSubject->Text(), QStringLiteral("Auto-Report Error Editor v"));
        // The name comes from the free function and not from the fixed probes, so it depends on
        // who runs the test.
        EXPECT_EQ(editor.Memo1->Lines().Text(), InitialComment(UserNameText()));
        Click(editor.bbtnCancel);
    });
    TInfoSys window;
    EXPECT_EQ(window.ShowModal(), vcl::mrCancel);
    EXPECT_EQ(vcl::ModalDriver::Pending(), 0) << "the editor was shown";
    EXPECT_EQ(progressSeen, 100);
    EXPECT_TRUE(reportVisible);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Timer1->Enabled());
    EXPECT_EQ(window.Memo2->Lines().Count(), 0) << "the copy is emptied";
    // The file is stored in code page 1251, so its bytes are converted back before they are
    // compared with a report built from the same probes.
    EXPECT_EQ(text::FromCp1251(testsupport::ReadProgramFile(QStringLiteral("report.log"))),
              ReportText(BuildSystemReport(probes)));
}

TEST_F(ReportWindow, AReportThatCannotBeSavedKeepsTheWindowOpenWithoutTheEditor) {
    // A directory of that name makes opening the file for writing fail.
    QDir(folder).mkdir(QStringLiteral("report.log"));
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ModalScript script;
    bool stillOpen = false, barHidden = false;
    script.Then([&](vcl::TForm& form) {
        auto& window = static_cast<TInfoSys&>(form);
        window.Timer1->Fire();
        // Read inside the script, because after ShowModal returns the window is closed in any
        // case.
        stillOpen = window.Modal() && window.isVisible();
        barHidden = window.ProgressBar1->isHidden() && window.ProgressBar1->value() == 0;
        // No editor was opened, so nothing else would close the window and end ShowModal.
        window.Close();
    });
    TInfoSys window;
    EXPECT_EQ(window.ShowModal(), vcl::mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(barHidden);
    // Nothing was saved, so the box that points to a saved report stays away.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Сообщение не было отправлено!"));
    EXPECT_EQ(boxes.shown[0].Icon(), vcl::MB_ICONERROR);
    EXPECT_EQ(boxes.shown[0].Buttons(), vcl::MB_OK);
    EXPECT_EQ(window.Memo2->Lines().Count(), 0);
}

TEST_F(ReportWindow, AFailedSendClosesTheEditorAndThenTheReportWindow) {
    RecordingTransport transport;
    transport.failWith = QStringLiteral("The report could not be mailed: timeout");
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& form) { static_cast<TInfoSys&>(form).Timer1->Fire(); });
    script.Then([&](vcl::TForm& form) {
        auto& editor = static_cast<TfrmMessageEditor&>(form);
        // These 39 characters on top of at least 138 exceed the limit of 147 whatever the user's
        // name is.
        Comment(editor)->appendPlainText(QStringLiteral("a longer comment than the initial lines"));
        editor.Timer1->Fire();
        Click(editor.bbtnOk);
    });
    TInfoSys window;
    EXPECT_EQ(window.ShowModal(), vcl::mrCancel);
    EXPECT_EQ(transport.sends, 1);
    // The one box comes from the editor; the report window must not add a second for the same
    // failure.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, transport.failWith);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("report.log"))) << "the report stays";
}

TEST_F(ReportWindow, AWindowClosedBeforeItsTimerNeverStartsTheReport) {
    testsupport::ModalScript script;
    script.Then([](vcl::TForm& form) { form.Close(); });
    TInfoSys window;
    EXPECT_EQ(window.ShowModal(), vcl::mrCancel);
    // A timer still running could start a report for a window that is already closed.
    EXPECT_FALSE(window.Timer1->Enabled());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("report.log")));
}

} // namespace
