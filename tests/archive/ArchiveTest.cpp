/*
 * Tests archives and text ciphering mostly by working the document window as a user would, with
 * two tests that call the archive functions directly. A window test sets a compression choice and
 * a text, puts a path in `chosen`, which the replaced save dialog returns, and clicks a control.
 * It then checks the text in the window, the mode stored in the file and the message boxes that
 * `boxes` recorded. Because boxes pile up over a test, the tests clear the record before a step
 * whose messages they count.
 */
#include "ScriptedMessageBoxes.h"
#include "DocumentWindowFixture.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "documents/DocumentGlobals.h"
#include "documents/archive/ArchiveFiles.h"
#include "documents/container/EclStream.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "richview/Rtf.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ProgramFolder;

namespace {

// The mode is read back from the opened file, not from the option, so comparing it with
// ModeForChoice shows what the save really stored.
int archiveMode(const QString& path) {
    container::TECLFileStream stream(QFile::encodeName(path).toStdString(), container::fmOpenRead, std::string(), 0, 0);
    return stream.Mode();
}

struct ArchiveWindow : testsupport::DocumentWindowFixture {
    // Records each message box in `shown` and gives back answers queued beforehand with Answer.
    std::unique_ptr<testsupport::ScriptedMessageBoxes> boxes;

    void SetUp() override {
        // These lists group file masks by kind: .ecl stands beside .rtf among the rich types,
        // while .tecl is in none of the three lists.
        MakeWindow(QStringLiteral(FAKE_VASKEL_FULL), {{"Bases/File_txt.dat", "*.txt\r\n"},
                                                      {"Bases/File_rich.dat", "*.rtf\r\n*.ecl\r\n"},
                                                      {"Bases/File_htm.dat", "*.html\r\n"}});
        // The lambda reads `chosen` at the moment of the click, so a test may set it any time
        // before. An empty `chosen` returns false, as a cancelled dialog would.
        form->ShowArchiveSaveDialog = [this](TMainForm::TFileDialogState& dialog) {
            dialog.FileName = chosen;
            return !chosen.isEmpty();
        };
        boxes = std::make_unique<testsupport::ScriptedMessageBoxes>();
    }
    void TearDown() override {
        // The boxes were created after the window, so they go first, before the base fixture takes
        // down the rest.
        boxes.reset();
        DocumentWindowFixture::TearDown();
    }
    void setText(const QString& text) {
        form->RichDoc->Clear();
        form->RichDoc->InsertText(text);
    }
    QString text() const { return form->RichDoc->GetPlainText(); }
    // Writes the choice both to the stored options and to the form's own field, so that code
    // reading either one sees the same value.
    void setChoice(int choice) {
        win::TIniFile ini = options::OpenOptions();
        options::WriteInt(ini, options::OptionId::PorametrSeSkinDBRadioGroup1ItemIndex, choice);
        form->OptPorametrSeSkinDBRadioGroup1ItemIndex = choice;
    }
    // Gives the texts in the order shown, so comparing the whole list also checks how many boxes
    // appeared and in what order.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& b : boxes->shown) texts << b.text;
        return texts;
    }
};

// Mixes Cyrillic, Latin, a CRLF line break and repeated words, so an exact comparison after a
// round trip also covers encoding and line ends.
const QString kText = QStringLiteral("Привет, архив\r\nsecond line with some words words words");

} // namespace

TEST(ArchiveRules, LevelTableAndRateFormat) {
    // Indexed by choice + 1, because choices start at -1: choice -1 gives mode 0, choice 2 reads
    // modes[3] and gives 5, choice 8 reads modes[9] and gives 4.
    const int modes[] = {0, 1, 2, 5, 7, 8, 9, 6, 3, 4};
    for (int choice = -1; choice <= 8; ++choice) EXPECT_EQ(archive::ModeForChoice(choice), modes[choice + 1]) << choice;
    // Choices outside -1 to 8 fall back to mode 1, the same as choice 0.
    EXPECT_EQ(archive::ModeForChoice(9), 1);
    EXPECT_EQ(archive::ModeForChoice(-7), 1);
    // The whole part is padded to three digits after the sign and two decimals follow the given
    // separator. The padding is a minimum width, so 1234.25 keeps its four digits.
    EXPECT_EQ(archive::FormatRate(-15.2, QLatin1Char('.')), QStringLiteral("-015.20"));
    EXPECT_EQ(archive::FormatRate(3.5, QLatin1Char(',')), QStringLiteral("003,50"));
    EXPECT_EQ(archive::FormatRate(1234.25, QLatin1Char('.')), QStringLiteral("1234.25"));
}

TEST(ArchiveRules, FailedWriteLeavesTheOldFileAndNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ecl"));
    archive::WriteArchive(path, QByteArray("first content"), 1);
    EXPECT_EQ(archive::ReadArchive(path, std::string()), QByteArray("first content"));
    // A target that is a folder cannot be replaced: the write raises, nothing else changes.
    const QString folder = dir.filePath(QStringLiteral("b.ecl"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // The subfolder makes the target non-empty, so it cannot be removed as an empty folder to make
    // room for the file.
    QDir(folder).mkdir(QStringLiteral("x"));
    EXPECT_THROW(archive::WriteArchive(folder, QByteArray("second"), 1), std::exception);
    // Only plain files are listed, so the folder b.ecl does not count and a leftover temporary
    // file would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.ecl")});
}

TEST_F(ArchiveWindow, RichArchiveRoundTripsAtEveryCompressionChoice) {
    for (int choice = -1; choice <= 8; ++choice) {
        SCOPED_TRACE(choice);
        // Each pass gets its own file, doc0.ecl to doc9.ecl, so no replace question adds a second
        // box to the one expected below.
        const QString path = doc(qPrintable(QStringLiteral("doc%1.ecl").arg(choice + 1)));
        setChoice(choice);
        setText(kText);
        QTextCursor bold(form->RichDoc->Document());
        // Selects only the start of the text up to the next word, so the archive has to carry
        // formatting that differs within one paragraph.
        bold.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        bold.mergeCharFormat(f);
        chosen = path;
        boxes->shown.clear();
        testsupport::UserClick(form->Button8);
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_EQ(archiveMode(path), archive::ModeForChoice(choice));
        // The single box is the save result, whose text begins with two of the form's language
        // strings joined by a line break.
        ASSERT_EQ(boxes->shown.size(), 1u);
        EXPECT_TRUE(boxes->shown[0].text.startsWith(form->LngMenu71 + QLatin1Char('\n') + form->LngMenu69 + QStringLiteral(" = ")));
        EXPECT_TRUE(form->lbRate->Caption().endsWith(QStringLiteral(" %")));
        EXPECT_FALSE(form->DocumentModified());
        EXPECT_EQ(QDir(docs.path()).entryList({QStringLiteral("*_temp*")}, QDir::Files), QStringList());

        // The window is emptied first, so the text compared below can only come from the file.
        form->RichDoc->Clear();
        open(path);
        EXPECT_EQ(text(), kText);
        EXPECT_TRUE(richview::WriteRtf(*form->RichDoc).contains("\\b"));  // the formatting survives
        EXPECT_TRUE(form->RzStatusPane6->Enabled());
        EXPECT_FALSE(form->DocumentModified());
    }
}

TEST_F(ArchiveWindow, ResavingAnOpenRichArchiveKeepsItsNameAndShowsTheResult) {
    const QString path = doc("again.ecl");
    setChoice(0);
    setText(QStringLiteral("one"));
    chosen = path;
    testsupport::UserClick(form->Button8);
    open(path);
    // With everything selected, the insert replaces "one"; without it the final text would hold
    // both words.
    form->RichDoc->SelectAll();
    form->RichDoc->InsertText(QStringLiteral("two"));
    boxes->shown.clear();
    // No answer is queued, and the one box counted is the result, so saving an already open
    // archive asks nothing about replacing it.
    testsupport::UserClick(form->FileSaveCmd);
    EXPECT_EQ(boxes->shown.size(), 1u);
    open(path);
    EXPECT_EQ(text(), QStringLiteral("two"));
}

TEST_F(ArchiveWindow, PlainTextArchiveRoundTripsAndSavesInPlace) {
    const QString path = doc("plain.tecl");
    // These choices stand for modes 0, 1, 7 and 4 in the level table.
    for (const int choice : {-1, 0, 3, 8}) {
        SCOPED_TRACE(choice);
        setChoice(choice);
        setText(kText);
        chosen = path;
        // All passes write the same path, so from the second one on the save asks before
        // replacing. The answer must be queued before the click, since the box appears while the
        // click is being handled.
        if (QFile::exists(path)) boxes->Answer(vcl::IDYES);  // replace question
        testsupport::UserClick(form->Save_txt_compress_demo);
        EXPECT_EQ(text(), kText);  // the surface holds the plain text again
        EXPECT_EQ(archiveMode(path), archive::ModeForChoice(choice));
        // The archive holds the ciphered text as hexadecimal characters, not the plain text, so
        // reading it back still leaves a deciphering step.
        const QByteArray content = archive::ReadArchive(path, std::string());
        EXPECT_FALSE(content.isEmpty());
        EXPECT_EQ(content, content.toUpper());  // upper-case hexadecimal

        form->RichDoc->Clear();
        open(path);
        EXPECT_EQ(text(), kText);
        EXPECT_TRUE(form->RzStatusPane5->Enabled());
    }
    // Saving the open ".tecl" again goes through the in-place save without a dialog.
    form->RichDoc->SelectAll();
    form->RichDoc->InsertText(QStringLiteral("changed"));
    // With `chosen` empty the save dialog would return false, so the save can succeed only by
    // taking its path from SaveDialog1.FileName while TeclSaveInPlace is 1.
    chosen.clear();
    form->SaveDialog1.FileName = path;
    TeclSaveInPlace = 1;
    testsupport::UserClick(form->Save_txt_compress_demo);
    // The flag serves one save: it is back to 0 afterwards and has to be set again for the next
    // in-place save.
    EXPECT_EQ(TeclSaveInPlace, 0);
    EXPECT_EQ(text(), QStringLiteral("changed"));
    QString plain;
    EXPECT_TRUE(archive::DecipherText(QString::fromLatin1(archive::ReadArchive(path, std::string())), std::string(), plain));
    EXPECT_EQ(plain, QStringLiteral("changed"));
}

TEST_F(ArchiveWindow, DamagedOrForeignArchiveIsRefused) {
    const QString path = doc("broken.ecl");
    archive::WriteArchive(path, QByteArray(4000, 'x') + QByteArray("{\\rtf1 tail}"), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The first 150 bytes stay as written and the length does not change. XOR with a non-zero
    // value alters each byte it touches.
    for (int i = 150; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ 0x5A);  // the packed block
    // readAll left the position at the end, so without going back to the start the changed bytes
    // would be appended after the intact ones.
    f.seek(0);
    f.write(bytes);
    f.close();
    open(path);
    ASSERT_FALSE(boxes->shown.empty());
    EXPECT_EQ(boxes->shown.back().text, form->LngMenu76);
}

TEST_F(ArchiveWindow, MenuCipherAndDecodeRoundTrip) {
    setText(kText);
    testsupport::UserClick(form->CustomItem21);
    const QString ciphered = text();
    EXPECT_NE(ciphered, kText);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(ciphered).hasMatch());
    testsupport::UserClick(form->CustomItem22);
    EXPECT_EQ(text(), kText);
    EXPECT_TRUE(boxes->shown.empty());

    // Ordinary words: nothing changes and nothing is shown.
    setText(QStringLiteral("just words"));
    testsupport::UserClick(form->CustomItem22);
    EXPECT_EQ(text(), QStringLiteral("just words"));
    EXPECT_TRUE(boxes->shown.empty());

    // Hexadecimal that is no packed buffer, and an empty text to cipher.
    setText(QStringLiteral("ABCDEF0123"));
    testsupport::UserClick(form->CustomItem22);
    setText(QString());
    testsupport::UserClick(form->CustomItem21);
    // No box had been shown before these two steps, so the list holds exactly one failure of
    // decoding followed by one failure of ciphering.
    EXPECT_EQ(shownTexts(), (QStringList{form->LngShifrNotDeshifrov, form->LngShifrNotShifrov}));
    EXPECT_EQ(text(), QString());
}

TEST_F(ArchiveWindow, PasswordPageCiphersAndDecodesWithTheSamePasswordOnly) {
    testsupport::UserClick(form->CustomItem26);
    EXPECT_TRUE(form->SeSkinPanel1->Visible());
    EXPECT_TRUE(form->CustomItem26->Checked());
    testsupport::UserCheck(form->TeCheckBox2, false);  // masked, with the repeat field

    setText(kText);
    form->Edit26->SetText(QStringLiteral("пароль1"));
    form->Edit27->SetText(QStringLiteral("пароль1"));
    testsupport::UserClick(form->Button36);
    const QString ciphered = text();
    EXPECT_NE(ciphered, kText);
    // Edit26 is emptied once the text has been ciphered, so each later step has to type its
    // passwords again.
    EXPECT_TRUE(form->Edit26->Text().isEmpty());
    EXPECT_FALSE(form->Button36->Enabled());

    // The menu's Decode has no password: it fails.
    testsupport::UserClick(form->CustomItem22);
    EXPECT_EQ(text(), ciphered);
    EXPECT_EQ(shownTexts(), QStringList{form->LngShifrNotDeshifrov});
    boxes->shown.clear();

    // Differing fields: nothing changes.
    form->Edit26->SetText(QStringLiteral("a"));
    form->Edit27->SetText(QStringLiteral("b"));
    testsupport::UserClick(form->Button37);
    EXPECT_EQ(shownTexts(), QStringList{form->LngMenu62});
    EXPECT_EQ(text(), ciphered);
    boxes->shown.clear();

    // A wrong password.
    form->Edit26->SetText(QStringLiteral("other"));
    form->Edit27->SetText(QStringLiteral("other"));
    testsupport::UserClick(form->Button37);
    EXPECT_EQ(shownTexts(), QStringList{form->LngMenu65});
    EXPECT_EQ(text(), ciphered);
    boxes->shown.clear();

    form->Edit26->SetText(QStringLiteral("пароль1"));
    form->Edit27->SetText(QStringLiteral("пароль1"));
    testsupport::UserClick(form->Button37);
    // The earlier failed attempts left the ciphered text as it was, which is why the right
    // password can still bring back the original.
    EXPECT_EQ(text(), kText);
    EXPECT_TRUE(boxes->shown.empty());

    // Both fields empty: the cipher asks for a password twice and changes nothing.
    testsupport::UserClick(form->Button36);
    EXPECT_EQ(shownTexts(), (QStringList{form->LngMenu63, form->LngMenu63}));
    EXPECT_EQ(text(), kText);

    testsupport::UserClick(form->Button35);
    EXPECT_FALSE(form->SeSkinPanel1->Visible());
    EXPECT_FALSE(form->CustomItem26->Checked());
}

TEST_F(ArchiveWindow, CompressionPageAppliesTheChoiceForTheNextArchive) {
    // The page takes its checked button from the current choice when it opens, so the choice has
    // to be set before the click.
    setChoice(0);
    testsupport::UserClick(form->CustomItem33);
    EXPECT_TRUE(form->SeSkinPanel4->Visible());
    EXPECT_EQ(form->SeSkinRadioGroup1->checkedId(), 0);
    // Checking a button changes nothing by itself; SeSkinButton3 carries the choice into both the
    // form's field and the stored options, and leaves the page open.
    form->SeSkinRadioGroup1->button(6)->setChecked(true);
    testsupport::UserClick(form->SeSkinButton3);
    EXPECT_EQ(form->OptPorametrSeSkinDBRadioGroup1ItemIndex, 6);
    EXPECT_EQ(options::ReadInt(options::OpenOptions(), options::OptionId::PorametrSeSkinDBRadioGroup1ItemIndex), 6);
    EXPECT_TRUE(form->SeSkinPanel4->Visible());

    setText(kText);
    chosen = doc("ppm.ecl");
    testsupport::UserClick(form->Button8);
    EXPECT_EQ(archiveMode(chosen), 6);

    // A choice not applied is not stored.
    form->SeSkinRadioGroup1->button(2)->setChecked(true);
    testsupport::UserClick(form->SeSkinButton4);
    EXPECT_FALSE(form->SeSkinPanel4->Visible());
    testsupport::UserClick(form->CustomItem33);
    // The page went away with button 2 checked, yet shows 6 again, because opening it reloads the
    // applied choice.
    EXPECT_EQ(form->SeSkinRadioGroup1->checkedId(), 6);
    // The password page and the compression page replace each other: opening one hides the other.
    testsupport::UserClick(form->CustomItem26);
    EXPECT_FALSE(form->SeSkinPanel4->Visible());
    EXPECT_TRUE(form->SeSkinPanel1->Visible());
}
