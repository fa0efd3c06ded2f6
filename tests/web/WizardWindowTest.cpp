// The HTML page wizard window: its page, the hand-over in options "WAB" "WabName", the
// colour rows and the texts.
#include "UserActions.h"
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"

#include "companion/Web.h"
#include "companion/web/WebPage.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"
#include "win/Registry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString OptionsPath() { return testsupport::ProgramFolder() + QStringLiteral("Options_Orvik.1.ini"); }
// Opens the ini file anew on each call, so it returns what the wizard has stored by then. The
// default "<unset>" tells an absent value from an empty one.
QString WabName() { return win::TIniFile(OptionsPath()).ReadString("WAB", "WabName", "<unset>"); }

// Creates the key if it is absent. The ASSERT ends only this helper, not the calling test, so
// after a failed open the test goes on without the value.
void SetDirOrvik2(const QString& folder) {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Orvik.1"), true));
    reg.WriteString(QStringLiteral("DirOrvik2"), folder);
}

// Returns a marker text when the file cannot be opened, so an absent page cannot be mistaken for
// an empty one.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// SetUp stores the folder before a test body runs, because the wizard builds its default file name
// from that registry value. Tests that need other options write them before calling Open.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override { SetDirOrvik2(testsupport::ProgramFolder()); }
    // The caller owns the window, and it is destroyed when the pointer goes out of scope. Tests
    // that open several windows one after another rely on this.
    std::unique_ptr<vaskel::TWeb> Open() {
        auto w = std::make_unique<vaskel::TWeb>();
        w->Show();
        return w;
    }
    // Folder and name are joined without a separator, so the folder text has to end in one.
    QString DefaultPage() const { return testsupport::ProgramFolder() + QStringLiteral("NewHtmlFile.html"); }
};

// An untouched wizard must give the same bytes as default WebPageFields, which ties the initial
// state of the controls to the defaults of the page builder. The hand-over is the full path of the
// page, not just its name.
TEST_F(Wizard, DoneWithDefaultsWritesTheNinelinePageAndHandsItsNameOver) {
    auto w = Open();
    EXPECT_EQ(w->Caption(), QStringLiteral("Мастер html - файла"));
    EXPECT_EQ(w->Namehtml->Text(), DefaultPage());
    EXPECT_TRUE(w->Button1->Enabled());
    testsupport::UserClick(w->Button1);
    EXPECT_EQ(ReadFile(DefaultPage()), vaskel::web::WebPageBytes({}));
    // Eight separators mean nine lines, as the last line has no line end.
    EXPECT_EQ(ReadFile(DefaultPage()).count("\r\n"), 8);
    EXPECT_EQ(WabName(), DefaultPage());
    EXPECT_TRUE(w->Done);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Wizard, TheFieldsOfBothPagesMakeThePage) {
    auto w = Open();
    w->Title->SetText(QStringLiteral("Заголовок"));
    w->Kluch->SetText(QStringLiteral("k1, k2"));
    w->Opisanie->SetText(QStringLiteral("Описание"));
    // Document type and language are chosen by position: 0 is HTML 3.2 and 1 is RU. The character
    // set below is looked up by its text, so that step does not depend on the order of its list.
    w->ComboBox1->SetItemIndex(0);
    w->SeSkinComboBox3->SetItemIndex(1);
    w->SeSkinComboBox1->SetItemIndex(w->SeSkinComboBox1->Items().IndexOf(QStringLiteral("koi8-r")));
    // Without this the body line with the colours would be left out and the background set below
    // would have no effect on the page.
    w->SeSkinCheckBox1->SetChecked(false);
    // This field supplies bgcolor. Its lower case survives into the page because only the colour
    // dialog rewrites a field in upper case.
    w->SeSkinEdit2->SetText(QStringLiteral("#abcdef"));
    testsupport::UserClick(w->Button1);
    const QByteArray expected = text::ToCp1251(QStringLiteral(
        "<!DOCTYPE html PUBLIC\"-//W3C//DTD HTML 3.2 //RU\">\r\n<html>\r\n<head>\r\n<title>Заголовок</title>\r\n"
        " <meta http-equiv=\"Content-Type\" content=\"text/html; Charset=koi8-r\">\r\n"
        " <meta name=\"KeyWords\" content=\"k1, k2\">\r\n <meta name=\"Description\" content=\"Описание\">\r\n"
        "<body text=\"#000000\" link=\"#0000FF\" alink=\"#FF0000\" vlink=\"#7F007F\" bgcolor=\"#abcdef\">\r\n"
        "</head>\r\n<body>\r\n\r\n</body>\r\n</html>"));
    EXPECT_EQ(ReadFile(DefaultPage()), expected);
}

// Leaving by the button or by the close box has the same result: "No" is handed over, the window
// is hidden and no page is made.
TEST_F(Wizard, CancelAndTheCloseBoxWriteNo) {
    for (bool closeBox : {false, true}) {
        // Reset in each round, so that the "No" found afterwards comes from this round and not
        // from the one before.
        win::TIniFile(OptionsPath()).WriteString("WAB", "WabName", "before");
        auto w = Open();
        if (closeBox) w->close();
        else testsupport::UserClick(w->Button2);
        EXPECT_EQ(WabName(), QStringLiteral("No")) << closeBox;
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(QFile::exists(DefaultPage()));
    }
}

// The order inside the Done button matters: the page is written first, and the name is handed over
// only if that worked. A failure shows one message and leaves the user in the window, free to
// choose another name.
TEST_F(Wizard, APageThatCannotBeWrittenKeepsTheWindowOpenAndTheHandOverUntouched) {
    testsupport::ScriptedMessageBoxes boxes;
    win::TIniFile(OptionsPath()).WriteString("WAB", "WabName", "before");
    auto w = Open();
    const QString bad = testsupport::ProgramFolder() + QStringLiteral("no/such/folder/p.html");
    w->Namehtml->SetText(bad);
    testsupport::UserClick(w->Button1);
    // Fatal, because the next line reads the first recorded box and must not run on an empty list.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Cannot create file"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(WabName(), QStringLiteral("before"));
    EXPECT_FALSE(w->Done);
    EXPECT_TRUE(w->isVisible());
    // After the failed attempt the window still counts as not done, so closing it hands over "No"
    // like any other cancel.
    w->close();
    EXPECT_EQ(WabName(), QStringLiteral("No"));
}

TEST_F(Wizard, AnExistingPageIsReplacedOnlyWhenTheUserSaysYes) {
    // Content that differs from any page the wizard would write, so an overwrite cannot go
    // unnoticed.
    const QByteArray own(411, 'x');
    testsupport::WriteFile(DefaultPage(), own);
    win::TIniFile(OptionsPath()).WriteString("WAB", "WabName", "before");
    testsupport::ScriptedMessageBoxes boxes;
    // Answers are used up in the order given: the first click on Done gets No, the second gets
    // Yes.
    boxes.Answer(vcl::IDNO);
    boxes.Answer(vcl::IDYES);
    auto w = Open();

    testsupport::UserClick(w->Button1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Buttons(), unsigned(vcl::MB_YESNO));
    EXPECT_TRUE(boxes.shown[0].text.contains(DefaultPage())) << boxes.shown[0].text.toStdString();
    // After No nothing has changed: the file, the stored name, the open window and the Done flag
    // are all as before the click.
    EXPECT_EQ(ReadFile(DefaultPage()), own);
    EXPECT_EQ(WabName(), QStringLiteral("before"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Done);

    // The refusal is not remembered. The same click asks again, and only the Yes replaces the
    // page, hands over its name and hides the window.
    testsupport::UserClick(w->Button1);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(ReadFile(DefaultPage()), vaskel::web::WebPageBytes({}));
    EXPECT_EQ(WabName(), DefaultPage());
    EXPECT_FALSE(w->isVisible());
}

// Each stage changes the options and then opens a new window, so the theme is checked as it is set
// up for a freshly opened wizard. A named built-in theme takes precedence over the skin file in
// "Certificate", which is already set in the first stage.
TEST_F(Wizard, TheThemeComesFromTheOptions) {
    win::TIniFile options(OptionsPath());
    options.WriteString("Chick", "ThemeBuilding", "Flat");
    options.WriteString("Chick", "Certificate", "Skins\\cool 21.xskn");
    options.WriteInteger("Chick", "DeltaHue", 40);
    {
        auto w = Open();
        EXPECT_EQ(w->TeThemeEngine1.ThemeBuilding(), QStringLiteral("Flat"));
        EXPECT_EQ(w->TeThemeEngine1.ThemeName(), QStringLiteral("Flat"));
        EXPECT_EQ(w->TeThemeEngine1.DeltaHue(), 40);
        EXPECT_TRUE(w->TeThemeEngine1.Skins(w.get()));
        EXPECT_TRUE(w->TeThemeEngine1.ThemeFile().isEmpty());  // a built-in theme needs no skin file
    }
    // "No theme": the skin file named by "Certificate".
    QDir().mkpath(testsupport::ProgramFolder() + "Skins");
    // QFile::copy does not create folders, so the Skins folder is made first. The copy lies at a
    // path with "/", while the option names it with a backslash; the wizard has to find it all the
    // same.
    ASSERT_TRUE(QFile::copy(testsupport::BuiltProgramFolder() + "Skins/cool 21.xskn",
                            testsupport::ProgramFolder() + "Skins/cool 21.xskn"));
    options.WriteString("Chick", "ThemeBuilding", "No theme");
    {
        auto w = Open();
        // The name is reported as the option spells it, backslash included; the palette checked
        // next shows that the file was really loaded.
        EXPECT_EQ(w->TeThemeEngine1.ThemeFile(), QStringLiteral("Skins\\cool 21.xskn"));
        EXPECT_TRUE(w->TeThemeEngine1.Palette().has_value());
    }
    // A skin that is not there leaves the wizard plain and working.
    options.WriteString("Chick", "Certificate", "Skins\\missing.xskn");
    options.WriteString("Chick", "ThemeBuilding", "Unknown theme");
    auto w = Open();
    EXPECT_TRUE(w->TeThemeEngine1.ThemeFile().isEmpty());
    EXPECT_FALSE(w->TeThemeEngine1.Palette().has_value());
    EXPECT_EQ(w->Namehtml->Text(), DefaultPage());
}

// The key made by SetUp is removed again, so no folder is known and the default is the file name
// alone. Opening the wizard creates the key anew, which the last check looks for.
TEST_F(Wizard, WithoutTheFolderValueTheDefaultNameIsBare) {
    win::TRegistry reg;
    // No RootKey is set here, so the test depends on the default being the CurrentUser root under
    // which SetDirOrvik2 writes.
    ASSERT_TRUE(reg.DeleteKey(QStringLiteral("\\Software\\Orvik.1")));
    auto w = Open();
    EXPECT_EQ(w->Namehtml->Text(), QStringLiteral("NewHtmlFile.html"));
    win::TRegistry check;
    EXPECT_TRUE(check.KeyExists(QStringLiteral("\\Software\\Orvik.1")));
}

// The button follows the text of the name field as it changes. The last step fills in the title
// while the name is empty, to show that other fields do not enable it.
TEST_F(Wizard, DoneIsEnabledExactlyWhileThereIsAFileName) {
    auto w = Open();
    w->Namehtml->SetText(QString());
    EXPECT_FALSE(w->Button1->Enabled());
    w->Namehtml->SetText(QStringLiteral("a"));
    EXPECT_TRUE(w->Button1->Enabled());
    w->Namehtml->SetText(QString());
    w->Title->SetText(QStringLiteral("t"));
    EXPECT_FALSE(w->Button1->Enabled());
}

TEST_F(Wizard, TheSaveDialogReplacesTheNameOnlyWhenConfirmed) {
    auto w = Open();
    QString preset;
    // Stands in for the real dialog. The name is passed in as the preset and out as the choice,
    // and the return value says whether the user confirmed.
    w->ExecuteSaveDialog = [&](QString& name) {
        preset = name;
        return false;
    };
    testsupport::UserClick(w->TeButton1);
    EXPECT_EQ(preset, DefaultPage());
    EXPECT_EQ(w->Namehtml->Text(), DefaultPage());
    w->ExecuteSaveDialog = [](QString& name) {
        // The confirmed name is taken as given; no extension is added to it.
        name = QStringLiteral("/x/chosen");
        return true;
    };
    testsupport::UserClick(w->TeButton1);
    EXPECT_EQ(w->Namehtml->Text(), QStringLiteral("/x/chosen"));
}

// The box is ticked at the start, so all five fields and five buttons begin disabled. It is
// switched off and on again to show that the rows follow it in both directions.
TEST_F(Wizard, ColourRowsFollowTheStandardColoursBox) {
    auto w = Open();
    vcl::TControl* rowControls[] = {w->SeSkinEdit1, w->SeSkinEdit2, w->SeSkinEdit3, w->SeSkinEdit4, w->SeSkinEdit5,
                                    w->SeSkinButton1, w->SeSkinButton2, w->SeSkinButton3, w->SeSkinButton4,
                                    w->SeSkinButton5};
    EXPECT_TRUE(w->SeSkinCheckBox1->Checked());
    for (auto* c : rowControls) EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    w->SeSkinCheckBox1->SetChecked(false);
    for (auto* c : rowControls) EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
    w->SeSkinCheckBox1->SetChecked(true);
    for (auto* c : rowControls) EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
}

// The dialog callback has no result, so a cancel simply leaves the colour as it was. The window
// writes the colour back either way, which turns "#ff0000" into "#FF0000" and updates the preview.
TEST_F(Wizard, ACancelledColourDialogRewritesTheFieldInCanonicalForm) {
    auto w = Open();
    w->SeSkinCheckBox1->SetChecked(false);
    // A start value that no field text converts to, so the check below also proves that the dialog
    // was called.
    vcl::TColor preset = -1;
    w->ExecuteColorDialog = [&](vcl::TColor& c) { preset = c; };
    w->SeSkinEdit5->SetText(QStringLiteral("#ff0000"));
    testsupport::UserClick(w->SeSkinButton5);
    EXPECT_EQ(preset, vcl::clRed);
    EXPECT_EQ(w->SeSkinEdit5->Text(), QStringLiteral("#FF0000"));
    EXPECT_EQ(w->PreviewColor(5), QColor(255, 0, 0));

    // Red is the lowest byte, so 0x563412 has red 0x12, green 0x34 and blue 0x56 and is shown as
    // "#123456".
    w->ExecuteColorDialog = [](vcl::TColor& c) { c = 0x563412; };
    testsupport::UserClick(w->SeSkinButton2);
    EXPECT_EQ(w->SeSkinEdit2->Text(), QStringLiteral("#123456"));
    EXPECT_EQ(w->PreviewColor(2), QColor(0x12, 0x34, 0x56));
}

// The field is converted before the dialog opens. "12" is too short and gives black, which is then
// written back as "#000000"; "#zz0000" raises the conversion error, so a message appears instead
// of the dialog and the field keeps its text.
TEST_F(Wizard, AFieldWithFewerThanSixDigitsOpensTheDialogAtBlackAndBadDigitsDoNotOpenIt) {
    testsupport::ScriptedMessageBoxes boxes;
    auto w = Open();
    w->SeSkinCheckBox1->SetChecked(false);
    int opened = 0;
    vcl::TColor preset = -1;
    w->ExecuteColorDialog = [&](vcl::TColor& c) {
        ++opened;
        preset = c;
    };
    w->SeSkinEdit3->SetText(QStringLiteral("12"));
    testsupport::UserClick(w->SeSkinButton3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(preset, vcl::clBlack);
    EXPECT_EQ(w->SeSkinEdit3->Text(), QStringLiteral("#000000"));

    w->SeSkinEdit4->SetText(QStringLiteral("#zz0000"));
    testsupport::UserClick(w->SeSkinButton4);
    // Still one call, the one from the row before: the failed conversion never reached the dialog.
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("is not a valid integer value")));
    EXPECT_EQ(w->SeSkinEdit4->Text(), QStringLiteral("#zz0000"));
}

// Clicking a preview acts like the button of its colour row. While the standard colours are ticked
// the rows are disabled and the clicks do nothing; afterwards the five previews open the dialog
// once each.
TEST_F(Wizard, PreviewClicksRunTheirRowOnlyWhileItIsEnabled) {
    auto w = Open();
    int opened = 0;
    w->ExecuteColorDialog = [&](vcl::TColor&) { ++opened; };
    testsupport::UserClick(w->LinkLabel);
    testsupport::UserClick(w->PreviewPanel);
    EXPECT_EQ(opened, 0);
    w->SeSkinCheckBox1->SetChecked(false);
    vcl::TControl* previews[] = {w->LinkLabel, w->VisitedLabel, w->ActiveLabel, w->BodyTextLabel, w->PreviewPanel};
    for (auto* p : previews) testsupport::UserClick(p);
    EXPECT_EQ(opened, 5);
}

TEST_F(Wizard, PickOnlyListsHoldTheirDefaults) {
    auto w = Open();
    EXPECT_EQ(w->ComboBox1->Text(), QStringLiteral("-//W3C//DTD HTML 4.01 Transitional//"));
    EXPECT_EQ(w->SeSkinComboBox3->Text(), QStringLiteral("EN"));
    EXPECT_EQ(w->SeSkinComboBox1->Text(), QStringLiteral("windows-1251"));
    // None of the lists accepts typed text, so document type, language and character set can only
    // be entries of the offered lists.
    for (vcl::TComboBox* box : {w->ComboBox1, w->SeSkinComboBox3, w->SeSkinComboBox1})
        EXPECT_FALSE(qobject_cast<QComboBox*>(box->Widget())->isEditable());
}

// The option names the file relative to the program folder, and the texts are looked up in its
// "Wab" section. Keys that are absent fall back one by one to the built-in Russian text, so a
// partly translated file gives a mixed window.
TEST_F(Wizard, TextsComeFromTheLanguageFileNamedInTheOptions) {
    testsupport::WriteProgramFile(QStringLiteral("English.lng"),
                                  "[Wab]\r\nforeman=HTML file wizard\r\nredy=Done\r\nStandardcolours=Standard colours\r\n");
    win::TIniFile(OptionsPath()).WriteString("Chick", "LangAll", "English.lng");
    auto w = Open();
    EXPECT_EQ(w->Caption(), QStringLiteral("HTML file wizard"));
    EXPECT_EQ(w->Button1->Caption(), QStringLiteral("Done"));
    EXPECT_EQ(w->SeSkinCheckBox1->Caption(), QStringLiteral("Standard colours"));
    EXPECT_EQ(w->Button2->Caption(), QStringLiteral("Отмена"));  // missing key: built-in text
    EXPECT_EQ(w->SeSkinButton1->Hint(), QStringLiteral("Смена цвета"));
}

} // namespace
