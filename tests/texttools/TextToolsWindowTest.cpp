// The Text menu's commands on the main window's surfaces.
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "editing/texttools/Statistics.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"
#include "main/options/OptionsFile.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ProgramFolder;

namespace {

struct TextToolsWindow : ::testing::Test {
    std::unique_ptr<testsupport::ScriptedMessageBoxes> boxes;
    std::unique_ptr<TMainForm> form;
    // The scripted boxes must exist before the form, because start-up itself shows messages. The
    // language files also have to be in place before the form is made.
    void SetUp() override {
        testsupport::InstallLanguageFiles();
        boxes = std::make_unique<testsupport::ScriptedMessageBoxes>();
        form = std::make_unique<TMainForm>();
        boxes->shown.clear();  // what start-up said (no companion library) is not ours
    }
    // The form goes first, while the companion library is still loaded and the scripted boxes can
    // still take a message shown on closing.
    void TearDown() override {
        form.reset();
        FreeCompanionLibrary();
        boxes.reset();
    }
    // Leaves nothing selected, so that the command under test works on the whole text.
    void setText(const QString& text) {
        form->RichDoc->Clear();
        form->RichDoc->InsertText(text);
        form->RichDoc->Deselect();
    }
    QString text() const { return form->RichDoc->GetPlainText(); }
    // Selects characters [from, to) of the document.
    void select(int from, int to) {
        QTextCursor c(form->RichDoc->Document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        form->RichDoc->SetTextCursor(c);
    }
};

TEST_F(TextToolsWindow, MenuHasTheCommandsAndThePopupMirrorsTheConvertSubmenu) {
    ASSERT_NE(form->TextMenu, nullptr);
    EXPECT_EQ(form->CustomItem35->Count(), 19);
    EXPECT_FALSE(form->MiscTextMenu->Visible());
    // Fatal on a mismatch, since the loop below uses one index for both menus.
    ASSERT_EQ(form->PM2->Count(), form->CustomItem35->Count());
    for (int i = 0; i < form->PM2->Count(); ++i) {
        EXPECT_EQ(form->PM2->Items(i)->Caption(), form->CustomItem35->Items(i)->Caption());
        // The Tag holds the item's place in the submenu, which ties a popup item to its
        // counterpart.
        EXPECT_EQ(form->PM2->Items(i)->Tag, i);
    }
    // a popup item runs the submenu's command
    setText(QStringLiteral("abc"));
    // Text without Cyrillic letters comes through transliteration unchanged; "Жук" below then
    // shows that the command really ran.
    testsupport::UserClick(form->PM2->Items(form->CustomItem35->IndexOf(form->CustomItem38)));
    EXPECT_EQ(text(), QStringLiteral("abc"));
    setText(QStringLiteral("Жук"));
    testsupport::UserClick(form->PM2->Items(form->CustomItem35->IndexOf(form->CustomItem38)));
    EXPECT_EQ(text(), QStringLiteral("Zhuk"));
}

TEST_F(TextToolsWindow, CodePageCommandsOnWholeTextAndOnSelection) {
    setText(QStringLiteral("Привет"));
    testsupport::UserClick(form->wintodos);
    // The DOS bytes are held in the document as the characters Windows-1251 gives them, so
    // encoding the text back yields the raw bytes to compare.
    EXPECT_EQ(text::ToCp1251(text()), QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2"));
    testsupport::UserClick(form->ActionHotKey35);  // DOS -> WIN by its hot key
    EXPECT_EQ(text(), QStringLiteral("Привет"));
    EXPECT_FALSE(form->Panel5->Visible());
    EXPECT_FALSE(form->ProgressBar3->isVisible());

    // only the selection changes; the rest stays byte for byte
    setText(QStringLiteral("ab Ж cd"));
    // Position 3 is the "Ж". It turns into its two UTF-8 bytes, shown as two characters, so the
    // way back has to select 3 to 5.
    select(3, 4);
    testsupport::UserClick(form->CustomItem194);
    EXPECT_EQ(text::ToCp1251(text()), QByteArray("ab \xD0\x96 cd"));
    select(3, 5);
    testsupport::UserClick(form->CustomItem195);
    EXPECT_EQ(text(), QStringLiteral("ab Ж cd"));
}

TEST_F(TextToolsWindow, CaseCommands) {
    // The commands run one after another on the previous result, so title case must also lower the
    // capitals that upper case left.
    setText(QStringLiteral("ёжик и їжак"));
    testsupport::UserClick(form->Action21);
    EXPECT_EQ(text(), QStringLiteral("ЁЖИК И ЇЖАК"));
    testsupport::UserClick(form->CustomItem182);
    EXPECT_EQ(text(), QStringLiteral("Ёжик И Їжак"));
    testsupport::UserClick(form->CustomItem183);
    EXPECT_EQ(text(), QStringLiteral("ёЖИК и їЖАК"));
    testsupport::UserClick(form->CustomItem25);
    EXPECT_EQ(text(), QStringLiteral("ёжик и їжак"));
}

TEST_F(TextToolsWindow, LayoutSwapAnsiToAsciiAndRtfSource) {
    setText(QStringLiteral("ghbdtn\tvbh"));
    testsupport::UserClick(form->RusEng);
    EXPECT_EQ(text(), QStringLiteral("привет\tмир"));
    setText(QStringLiteral("Ёж"));
    testsupport::UserClick(form->CustomItem181);
    EXPECT_EQ(text::ToCp1251(text()), QByteArray("\xF0\xA6"));
    // Source that begins with the RTF header is reduced to its text; the later sample has the same
    // header behind a word and stays as it is.
    setText(QStringLiteral("{\\rtf1\\ansi {\\b bold} text}"));
    testsupport::UserClick(form->konver);
    EXPECT_EQ(text(), QStringLiteral("bold text"));
    setText(QStringLiteral("plain {\\rtf1 x}"));
    testsupport::UserClick(form->konver);
    EXPECT_EQ(text(), QStringLiteral("plain {\\rtf1 x}"));
}

TEST_F(TextToolsWindow, NumbersAndRomanWithTheirRefusals) {
    const struct {
        // A pointer to member lets the table name a menu item of a form that is made anew for each
        // test.
        vcl::TMenuItem* TMainForm::*item;
        const char* in;
        const char* out;
        // How many messages are expected: a refusal shows one and leaves the text alone.
        // Unreadable Roman input is no refusal; "mmx" is replaced with "0" silently.
        int boxes;
    } cases[] = {
        {&TMainForm::CustomItem92, "21", "twenty one ", 0},
        {&TMainForm::CustomItem56, "2000", "две тысячи ", 0},
        {&TMainForm::CustomItem56, "12a", "12a", 1},
        {&TMainForm::CustomItem92, "-5", "-5", 1},
        {&TMainForm::CustomItem92, "1000000000", "1000000000", 1},
        {&TMainForm::CustomItem200, "1994", "MCMXCIV", 0},
        {&TMainForm::CustomItem200, "19 94", "19 94", 1},
        {&TMainForm::CustomItem201, "MCMXCIV", "1994", 0},
        {&TMainForm::CustomItem201, "mmx", "0", 0},
    };
    for (const auto& c : cases) {
        // Cleared per row so that a message from the previous row is not counted again.
        boxes->shown.clear();
        setText(QString::fromUtf8(c.in));
        testsupport::UserClick(form.get()->*c.item);
        EXPECT_EQ(text(), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(int(boxes->shown.size()), c.boxes) << c.in;
    }
    boxes->shown.clear();
    setText(QStringLiteral("x"));
    testsupport::UserClick(form->CustomItem56);
    // Fatal on a mismatch, since the next lines index the first box.
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, form->LngSecurity5);
    EXPECT_EQ(boxes->shown[0].caption, form->LngSecurity49);
}

TEST_F(TextToolsWindow, DuplicateLinesWordCountAndStatistics) {
    setText(QStringLiteral("a\r\nb\r\na\r\nc"));
    testsupport::UserClick(form->CustomItem213);
    EXPECT_EQ(text(), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_FALSE(form->Panel5->Visible());

    setText(QStringLiteral(" hello  world \r\nagain"));
    form->Button93->Click();
    EXPECT_EQ(form->RzStatusPane11->text(), form->LngSpellingWords + QStringLiteral(" 3"));

    testsupport::ModalScript script;
    QString words, chars, lines;
    // The step has to be queued before ShowTextStatistics, which does not return until the dialog
    // is closed. It copies the captions out while the dialog exists and then clicks Button1 to end
    // it.
    script.Then([&](vcl::TForm& f) {
        // The cast to a reference throws if a form other than the statistics one is on screen.
        auto& s = dynamic_cast<TForm7&>(f);
        words = s.Label1->Caption();
        chars = s.Label4->Caption();
        lines = s.Label3->Caption();
        EXPECT_EQ(s.Caption(), QStringLiteral("Статистика"));
        s.Button1->Click();
    });
    form->ShowTextStatistics();
    EXPECT_EQ(words, QStringLiteral("3 слов."));
    // The line break is not counted: 14 characters in the first line, blanks included, and 5 in
    // "again" make 19.
    EXPECT_EQ(chars, QStringLiteral("19 знаков."));
    EXPECT_EQ(lines, QStringLiteral("всего строк: 2"));
}

TEST_F(TextToolsWindow, CodePagePaneGuessAndAutomaticConversion) {
    QTemporaryDir dir;
    const QString name = dir.filePath("koi.txt");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4"));  // "Привет" in KOI8-R
    f.close();
    // The guess is made from the bytes of the named file, while the editor holds unrelated plain
    // text.
    form->filename->SetText(name);
    form->Editor->setPlainText(QStringLiteral("text"));
    form->Button79->Click();
    EXPECT_EQ(form->RzStatusPane10->text(), QStringLiteral("KOI8"));

    // Puts the same KOI8 bytes into the document read as Windows-1251, as if the file had been
    // loaded without conversion.
    setText(text::FromCp1251(QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4")));
    // Automatic conversion is switched on in the options file before the call that depends on it.
    win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Chick"), QStringLiteral("AutoConvert_to_win"), QStringLiteral("1"));
    form->ConvertLoadedFileToWin1251();
    EXPECT_EQ(text(), QStringLiteral("Привет"));
    EXPECT_EQ(form->RzStatusPane10->text(), QStringLiteral("KOI8"));  // the file on disk is unchanged

    // With no file to read the pane falls back to "DOS". RTF in the editor then decides the result
    // although the named file is still missing.
    form->filename->SetText(dir.filePath("missing.txt"));
    form->Button79->Click();
    EXPECT_EQ(form->RzStatusPane10->text(), QStringLiteral("DOS"));
    form->Editor->setPlainText(QStringLiteral("{\\rtf1 x}"));
    form->Button79->Click();
    EXPECT_EQ(form->RzStatusPane10->text(), QStringLiteral("RTF(ANSI)"));
    EXPECT_EQ(form->RzStatusPane10->width(), 65);
}

TEST_F(TextToolsWindow, HtmlExportLeavesTheDocumentAlone) {
    QTemporaryDir dir;
    const QString name = dir.filePath("page.html");
    // Stands in for the file dialog: it supplies the name, and returning true means that a file
    // was chosen.
    form->ChooseHtmlFileName = [&](QString& fileName) {
        fileName = name;
        return true;
    };
    setText(QStringLiteral("Export me"));
    testsupport::UserClick(form->CustomItem157);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Export me")));
    f.close();
    EXPECT_EQ(text(), QStringLiteral("Export me"));
    // an existing file is replaced only on Yes
    setText(QStringLiteral("Second"));
    // The answer is queued before the click because the question comes up during the export.
    boxes->Answer(vcl::IDNO);
    testsupport::UserClick(form->CustomItem157);
    // One box in total, so the first export, which had no file to replace, asked nothing.
    ASSERT_EQ(boxes->shown.size(), 1u);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After No the file must still hold the first export.
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Second")));
}

} // namespace
