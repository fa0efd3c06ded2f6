/*
 * Drives the save-as window and its neighbours, the converter information and file properties
 * dialogs, through a real main window and checks the files, fields and timers they leave behind. A
 * modal dialog blocks the call that opens it, so each test first queues a step in the modal script
 * and then triggers the command; the step works on the open dialog and closes it. Saved files go
 * to a temporary folder, and message boxes and the shell are replaced by recorders where a test
 * would meet them.
 */
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "documents/DocumentGlobals.h"
#include "documents/saveas/ConverterInfoDialog.h"
#include "documents/saveas/FilePropertiesDialog.h"
#include "documents/saveas/OfficeConverters.h"
#include "documents/saveas/SaveAsDialog.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "win/RecordingShell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ProgramFolder;

namespace {

// Sends press and release straight to the widget, whatever has the focus. Events on the stack are
// fine here because sendEvent delivers before it returns and takes no ownership; postEvent would
// need heap objects.
void pressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A main window over a stand-in library with the type lists the save roads dispatch on.
struct SaveAsWindow : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    QTemporaryDir docs;
    testsupport::ModalScript script;

    // The library and the type lists are put in place before the main window is created, so they
    // exist by the time it can look for them.
    void SetUp() override {
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
        testsupport::WriteProgramFile(QStringLiteral("Bases/File_txt.dat"), "*.txt\r\n*.log\r\n");
        testsupport::WriteProgramFile(QStringLiteral("Bases/File_rich.dat"), "*.rtf\r\n");
        testsupport::WriteProgramFile(QStringLiteral("Bases/File_htm.dat"), "*.html\r\n*.htm\r\n");
        form = std::make_unique<TMainForm>();
    }
    // The window goes first, so that it never outlives the library it was built over.
    void TearDown() override {
        form.reset();
        FreeCompanionLibrary();
    }
    QString doc(const char* name) const { return docs.filePath(QString::fromUtf8(name)); }
    // Appends at the end of the document without key events. A second call on the same document
    // adds to the earlier text, so tests that compare whole files start with a new document.
    void type(const QString& text) {
        QTextCursor cursor(form->RichDoc->Document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    // The user works in the save-as window: folder, name, type (-1 leaves it), encoding
    // (-1 leaves it), then Save.
    void saveAsThrough(const QString& folder, const QString& name, int type, int encoding,
                       std::function<void(Tsave_as_txt2&)> check = {}) {
        // Queued before the click below, since that click returns only after the window has
        // closed. Values are captured by copy, and a failing ASSERT leaves just this step, not the
        // calling test.
        script.Then([=](vcl::TForm& f) {
            auto& d = dynamic_cast<Tsave_as_txt2&>(f);
            if (check) check(d);
            ASSERT_TRUE(d.ShellListView1->SetFolder(folder));
            d.File_save->SetText(name);
            if (type >= 0) {
                d.Filer_file->SetItemIndex(type);
                d.Filer_fileChange();
                // The type change has just rewritten the box: "kept.log" with type 1 would now
                // read "kept.txt". Setting the name again puts back what the user typed, so that
                // Save sees it.
                d.File_save->SetText(name);
            }
            // The index follows the list: 0 is ANSI, 1 Unicode, 2 UTF-8.
            if (encoding >= 0) d.TeSComboBox1->SetItemIndex(encoding);
            testsupport::UserClick(d.TeButton1);
        });
        testsupport::UserClick(form->FileSaveAsCmd);
    }
};

const QString kRussian = QStringLiteral("Привет, мир");

} // namespace

TEST_F(SaveAsWindow, ChoicesOfTheDialogMakeTheSavedFile) {
    struct Case { const char* name; int type; int encoding; const char* file; QByteArray bytes; } cases[] = {
        {"ansi", 1, 0, "ansi.txt", text::ToCp1251(kRussian)},
        {"utf8", 1, 2, "utf8.txt", kRussian.toUtf8()},
        {"wide", 1, 1, "wide.txt", richview::EncodeText(kRussian, richview::kUtf16LE, true)},
        {"kept.log", 1, 0, "kept.log", text::ToCp1251(kRussian)},  // a typed extension stays
    };
    for (const auto& c : cases) {
        // A fresh document for each round; otherwise the second file would hold the text twice.
        form->FileNew2(nullptr);
        type(kRussian);
        saveAsThrough(docs.path(), QString::fromUtf8(c.name), c.type, c.encoding);
        const QString target = doc(c.file);
        EXPECT_EQ(testsupport::ReadFile(target), c.bytes) << c.file;
        EXPECT_EQ(form->CurrentFileName, target);
        EXPECT_EQ(form->SaveDialog.InitialDir, docs.path());
        EXPECT_EQ(SaveAsConfirmed, 0);  // the save road took it
    }
}

TEST_F(SaveAsWindow, RichDocumentGoesToRtfWithTheTypeExtension) {
    form->FileNew(nullptr);
    type(kRussian);
    // Both -1 arguments leave type and encoding as the window preselected them, so the .rtf ending
    // in the saved name can only come from the format pane.
    saveAsThrough(docs.path(), QStringLiteral("notes"), -1, -1, [](Tsave_as_txt2& d) {
        EXPECT_EQ(d.Filer_file->ItemIndex(), 0);  // preselected from the format pane
        EXPECT_EQ(d.FilterExtension(), QStringLiteral(".rtf"));
        EXPECT_TRUE(d.Caption().endsWith(QStringLiteral(" (Testing Dialog v3.7)")));
    });
    EXPECT_TRUE(testsupport::ReadFile(doc("notes.rtf")).startsWith("{\\rtf"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("notes.rtf - Orvik.1"));
}

TEST_F(SaveAsWindow, OpensWithTheDocumentsNameFolderAndUnicodeState) {
    const QString path = doc("wide.txt");
    testsupport::WriteFile(path, richview::EncodeText(kRussian, richview::kUtf16LE, true));
    // The fields that describe an open document are filled by hand and the file is not loaded. The
    // pane text "TxT-(Uni)" is what leads to index 1 in both the type and the encoding list.
    form->filename->SetText(path);
    form->Edit45->SetText(path);
    form->SaveDialog.FileName = path;
    form->SaveDialog.InitialDir = docs.path();
    form->RzStatusPane7->setText(QStringLiteral("TxT-(Uni)"));
    // Capturing by reference is fine, because the step runs inside RunSaveAsDialog while path and
    // the fixture are still alive.
    script.Then([&](vcl::TForm& f) {
        auto& d = dynamic_cast<Tsave_as_txt2&>(f);
        EXPECT_EQ(d.File_save->Text(), QStringLiteral("wide.txt"));
        EXPECT_EQ(d.ShellListView1->Folder(), docs.path());
        EXPECT_EQ(d.Filer_file->ItemIndex(), 1);
        EXPECT_EQ(d.TeSComboBox1->ItemIndex(), 1);
        EXPECT_FALSE(form->Timer18->Enabled());  // autosave waits while the window is open
        testsupport::UserClick(d.TeButton2);
    });
    // Autosave and its timer are switched on beforehand; otherwise the stop seen inside the window
    // and the restart after it would prove nothing.
    form->avt->SetChecked(true);
    form->Timer18->SetEnabled(true);
    form->RunSaveAsDialog();
    EXPECT_EQ(SaveAsConfirmed, 0);
    EXPECT_EQ(form->SaveDialog.FileName, path);
    EXPECT_TRUE(form->Timer18->Enabled());
}

TEST_F(SaveAsWindow, EmptyNameIsRefusedAndEscLeavesWithoutSaving) {
    form->FileNew2(nullptr);
    type(kRussian);
    script.Then([&](vcl::TForm& f) {
        auto& d = dynamic_cast<Tsave_as_txt2&>(f);
        d.ShellListView1->SetFolder(docs.path());
        // Neither text names a file: one is empty, the other ends at the slash. A refused Save
        // leaves ModalResult at 0 and the window open, which is why the loop can try a second text
        // and Escape still has a window to close.
        for (const char* text : {"", "folder/"}) {
            d.File_save->SetText(QString::fromUtf8(text));
            testsupport::UserClick(d.TeButton1);
            EXPECT_FALSE(d.Confirmed) << text;
            EXPECT_EQ(d.ModalResult(), 0) << text;
        }
        pressKey(d.File_save->Widget(), Qt::Key_Escape);
    });
    testsupport::UserClick(form->FileSaveAsCmd);
    EXPECT_EQ(SaveAsConfirmed, 0);
    EXPECT_TRUE(QDir(docs.path()).entryList(QDir::Files).isEmpty());
    // Leaving without a save must keep the typed text marked as unsaved.
    EXPECT_TRUE(form->DocumentModified());
}

TEST_F(SaveAsWindow, OverwriteQuestionKeepsOrReplacesTheFile) {
    const QString target = doc("there.txt");
    for (const int answer : {vcl::IDNO, vcl::IDYES}) {
        testsupport::WriteFile(target, "old");
        // The round answered with No leaves its text unsaved. Clearing the flag gives FileNew2 no
        // pending changes to deal with.
        form->SetDocumentModified(false);
        form->FileNew2(nullptr);
        type(kRussian);
        testsupport::ScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        // The typed name has no extension; type 1 makes it "there.txt", so the question is about
        // the completed path and not about what stands in the box.
        saveAsThrough(docs.path(), QStringLiteral("there"), 1, 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].text.contains(target));
        EXPECT_EQ(testsupport::ReadFile(target), answer == vcl::IDYES ? text::ToCp1251(kRussian) : QByteArray("old"));
    }
}

TEST_F(SaveAsWindow, ListChoiceGivesTheNameAndEnterSaves) {
    testsupport::WriteFile(doc("picked.txt"), "old");
    QDir(docs.path()).mkdir(QStringLiteral("sub"));
    form->FileNew2(nullptr);
    type(kRussian);
    testsupport::ScriptedMessageBoxes boxes;
    // picked.txt already exists, so Save will ask before replacing it, and the answer has to be
    // ready before the window opens.
    boxes.Answer(vcl::IDYES);
    script.Then([&](vcl::TForm& f) {
        auto& d = dynamic_cast<Tsave_as_txt2&>(f);
        d.ShellListView1->SetFolder(docs.path());
        d.File_save->SetText(QStringLiteral("typed"));
        ASSERT_TRUE(d.ShellListView1->SelectItem(QStringLiteral("sub")));
        // Selecting in code and then calling the handler together stand for one mouse click on the
        // item.
        d.ShellListView1Click();
        EXPECT_EQ(d.File_save->Text(), QStringLiteral("typed"));  // a folder leaves the box
        ASSERT_TRUE(d.ShellListView1->SelectItem(QStringLiteral("picked.txt")));
        d.ShellListView1Click();
        EXPECT_EQ(d.File_save->Text(), QStringLiteral("picked.txt"));
        pressKey(d.File_save->Widget(), Qt::Key_Return);
    });
    testsupport::UserClick(form->FileSaveAsCmd);
    EXPECT_EQ(testsupport::ReadFile(doc("picked.txt")), text::ToCp1251(kRussian));
}

TEST_F(SaveAsWindow, EncodingListFollowsTheTypeAndKeepsItsChoice) {
    Tsave_as_txt2::Setup setup;
    setup.formatPane = QStringLiteral("TxT");
    setup.proposedFileName = QStringLiteral("notes.txt");
    setup.initialFolder = docs.path();
    // Built directly from a Setup, without main window command or modal loop, so the handlers can
    // be called one by one and the result fields read afterwards.
    Tsave_as_txt2 d(nullptr, setup);
    d.TeSComboBox1->SetItemIndex(2);
    for (int type = 0; type < 8; ++type) {
        d.Filer_file->SetItemIndex(type);
        d.Filer_fileChange();
        // The timer handler is called by hand, which spares the test from waiting for a real tick
        // before it looks at the list.
        d.Timer1Timer();
        // Types 0 and 2 are .rtf and .doc, the two for which no encoding can be chosen.
        EXPECT_EQ(d.TeSComboBox1->Enabled(), type != 0 && type != 2) << type;
    }
    EXPECT_EQ(d.File_save->Text(), QStringLiteral("notes"));  // all files: no extension
    d.Filer_file->SetItemIndex(2);
    d.Filer_fileChange();
    // The loop ended on type 7, which stripped the name to "notes"; with no extension left to
    // swap, ".doc" is simply added.
    EXPECT_EQ(d.File_save->Text(), QStringLiteral("notes.doc"));
    d.TeButton1Click();
    // Index 2 was set before the loop and has survived each type change, including those that
    // disabled the list.
    EXPECT_EQ(d.SaveAsEncoding, 2);  // a disabled list still counts
    EXPECT_EQ(d.FileName, docs.path() + QStringLiteral("/notes.doc"));
}

TEST_F(SaveAsWindow, NoConvertersShowTheWarningGlyphAndTheInformationDialog) {
    // Detection has to run first, because the options checked below are expected to reflect its
    // result: -1 where no converter was found.
    documents::RunConverterDetection();
    form->Button84Click(form->Button84);
    EXPECT_EQ(OptCodingTextOfficeImportAllTextOpen, -1);
    EXPECT_EQ(OptCodingTextOfficeImportDocNormal, -1);
    script.Then([this](vcl::TForm& f) {
        auto& d = dynamic_cast<TForm4&>(f);
        // Each row owns two neighbouring pictures, the even one for missing and the odd one for
        // found. Row 3, for example, uses Images[6] and Images[7].
        for (int row = 0; row < TForm4::kRows; ++row) {
            EXPECT_FALSE(d.RowFound(row));
            EXPECT_FALSE(d.Images[2 * row]->isHidden()) << row;
            EXPECT_TRUE(d.Images[2 * row + 1]->isHidden()) << row;
        }
        EXPECT_TRUE(d.Label7->text().contains(QLatin1Char('\n')));
        EXPECT_TRUE(d.Warning_panel_tupe->Visible());
        EXPECT_EQ(d.Label21->text(), form->LngSecurity69);
        EXPECT_EQ(d.Label7->text(), form->LngSpelling86 + QLatin1Char('\n') + form->LngSpelling87);
        EXPECT_EQ(d.Rows[3]->text(), form->LngSpelling89 + QLatin1Char(' ') + QString(192, QLatin1Char('.')));
        EXPECT_EQ(d.Rows[0]->text(), form->LngSpelling88 + QStringLiteral(" Word 97 - 2003") + QString(192, QLatin1Char('.')));
        EXPECT_EQ(d.Caption(), form->LngSpelling91);
        d.AHMCommandLabel10Click();
        EXPECT_FALSE(d.Warning_panel_tupe->Visible());
        d.Button3Click();  // a re-check finds the same
        EXPECT_FALSE(d.Warning_panel_tupe->Visible() && d.RowFound(3));
        testsupport::UserClick(d.tefxButton2);
    });
    form->ShowConverterWarningIfMissing();
    // Nothing pending means that the dialog really opened. Without this check a dialog that never
    // appeared would skip the expectations inside the step unnoticed.
    EXPECT_EQ(vcl::ModalDriver::Pending(), 0);
    EXPECT_TRUE(form->RzGlyphStatus4->Visible());
    EXPECT_TRUE(form->Timer24->Enabled());
    // Compared with the state before the tick rather than with a fixed value, so the test does not
    // depend on which picture the blinking starts with.
    const bool shown = form->ConverterGlyphPictureShown;
    form->Timer24->Fire();
    EXPECT_NE(form->ConverterGlyphPictureShown, shown);

    // Clicking the glyph opens the dialog a second time, so it needs a step of its own; afterwards
    // both glyph and blinking must be off.
    script.Then([](vcl::TForm& f) { f.Close(); });
    testsupport::UserClick(form->RzGlyphStatus4);
    EXPECT_FALSE(form->RzGlyphStatus4->Visible());
    EXPECT_FALSE(form->Timer24->Enabled());
}

TEST_F(SaveAsWindow, InformationDialogMarksWhatTheConvertersOpen) {
    // Stands in for the installed converters by returning a filter text, a chain of descriptions
    // and patterns separated by bars.
    struct Converters : documents::IOfficeConverters {
        QString text;
        QString ImportFilterText() const override { return text; }
    } office;
    // The "Any" entry decides the warning: the second text lists the Word and Write formats but
    // lacks it, and warns. The third has only that entry and does not warn, yet still gets the
    // second sentence.
    struct Case { const char* text; bool warning; bool secondSentence; } cases[] = {
        {"Any|*.*|Word 97|*.doc|Word 6|*.doc|Write|*.wri|Word 2007|*.docx;*.docm", false, false},
        {"Word 97|*.doc|Word 6|*.doc|Write|*.wri|Word 2007|*.docx;*.docm", true, true},
        {"Any|*.*", false, true},
    };
    for (const auto& c : cases) {
        office.text = QString::fromUtf8(c.text);
        // Set before the dialog is built, and a new dialog is built for each text, so that no
        // result carries over.
        documents::SetOfficeConvertersForTesting(&office);
        TForm4 d(nullptr, ProgramFolder() + QStringLiteral("English.lng"));
        EXPECT_EQ(d.Warning_panel_tupe->Visible(), c.warning) << c.text;
        EXPECT_EQ(d.Label7->text().contains(QLatin1Char('\n')), c.secondSentence) << c.text;
        for (int row = 0; row < TForm4::kRows; ++row)
            EXPECT_EQ(d.Images[2 * row + 1]->isHidden(), !d.RowFound(row)) << c.text << row;
    }
    documents::SetOfficeConvertersForTesting(nullptr);
}

TEST_F(SaveAsWindow, FilePropertiesOfASavedFile) {
    form->FileNew2(nullptr);
    type(kRussian);
    saveAsThrough(docs.path(), QStringLiteral("props"), 1, 0);
    const QString path = doc("props.txt");
    ASSERT_TRUE(QFile::exists(path));
    for (const bool readOnly : {false, true}) {
        QFile::setPermissions(path, readOnly ? QFileDevice::ReadOwner : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool expected = readOnly;  // whoever runs the test, a file without write permission is read-only
        // Cleared in each round, so that the path found after the command was set by this round
        // and not left from the last one.
        form->OpenFileName.clear();
        script.Then([&](vcl::TForm& f) {
            auto& d = dynamic_cast<TProp_file&>(f);
            EXPECT_EQ(d.Caption(), path);
            EXPECT_EQ(d.ReadOnlyBox->Checked(), expected);
            EXPECT_FALSE(d.HiddenBox->Checked());
            // The attributes are for viewing only, hence the disabled group.
            EXPECT_FALSE(d.Attributes->Enabled());
            EXPECT_EQ(d.TypeEdit->Text(), QStringLiteral("none"));
            testsupport::UserClick(d.Button1);
        });
        form->CustomItem168Click(form->CustomItem168);
        EXPECT_EQ(form->OpenFileName, path);
    }
    // The last round left the file read-only. Windows refuses to delete such a file, which would
    // keep the temporary folder from being removed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(SaveAsWindow, FilePropertiesOfTheProgramItselfAndOfAnUntitledDocument) {
    // Two cases without attributes to show: the running program gives the caption "Prop_file", an
    // empty name gives an empty caption, and the boxes stay unchecked in both.
    for (const QString& name : {QCoreApplication::applicationFilePath(), QString()}) {
        form->filename->SetText(name);
        script.Then([&](vcl::TForm& f) {
            auto& d = dynamic_cast<TProp_file&>(f);
            EXPECT_EQ(d.Caption(), name.isEmpty() ? QString() : QStringLiteral("Prop_file"));
            for (vcl::TCheckBox* box : {d.ReadOnlyBox, d.HiddenBox, d.ArchiveBox, d.SystemBox}) EXPECT_FALSE(box->Checked());
            f.Close();
        });
        form->CustomItem168Click(form->CustomItem168);
    }
}

TEST_F(SaveAsWindow, RunOpensTheSavedFileButNotAnUntitledDocument) {
    // Records what would be opened, so no other program starts during the test.
    win::TRecordingShell shell;
    form->FileNew2(nullptr);
    testsupport::UserClick(form->CustomItem152);
    EXPECT_TRUE(shell.calls.isEmpty());
    type(kRussian);
    saveAsThrough(docs.path(), QStringLiteral("run"), 1, 0);
    testsupport::UserClick(form->CustomItem152);
    // Exactly one call after two clicks: the click on the untitled document added none.
    ASSERT_EQ(shell.calls.size(), 1);
    EXPECT_EQ(shell.calls[0].what, QStringLiteral("open"));
    EXPECT_EQ(shell.calls[0].target, doc("run.txt"));
}

TEST_F(SaveAsWindow, EscInTheListOrOnTheWindowClosesWithoutSaving) {
    for (const bool onList : {true, false}) {
        script.Then([&](vcl::TForm& f) {
            auto& d = dynamic_cast<Tsave_as_txt2&>(f);
            // A usable name is in the box, so it is Escape that prevents the save and not a
            // missing name.
            d.File_save->SetText(QStringLiteral("never"));
            // The list view and the form each get the key directly, since Escape must work from
            // either.
            pressKey(onList ? static_cast<QWidget*>(d.ShellListView1->CurrentView()) : &d, Qt::Key_Escape);
        });
        form->RunSaveAsDialog();
        EXPECT_EQ(vcl::ModalDriver::Pending(), 0);
        EXPECT_EQ(SaveAsConfirmed, 0) << onList;
    }
}
