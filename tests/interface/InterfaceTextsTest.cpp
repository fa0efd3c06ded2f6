/*
 * Starts the main window on generated language and option files and checks the captions, hints,
 * dialog filter and shortcuts that result. The marked language file gives each text its own
 * section and key as value, so a caption on screen tells which key reached it. InterfaceTexts
 * prepares the files and the window, and ShortCuts builds on it with restarts and a full language
 * change. Both work through the options file on disk, so a value has to be written before the
 * window that reads it is built or told to re-read. Three tests need no main window: the filter
 * builder, the print preview and the thesaurus file lookup.
 */
#include "TestEnvironment.h"
#include "editing/print/PrintWindows.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/interface/InterfaceTexts.h"
#include "main/language/MainFormTexts.h"
#include "main/options/OptionsFile.h"
#include "richview/Rulers.h"
#include "vcl/Menus.h"
#include "win/IniFile.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using testsupport::ProgramFolder;

namespace {

// A language file whose every text names its own section and key ("Menu.46"); hints get a
// long part too ("spelling.12h|spelling.12h long"). prefix marks a second language;
// keys in `leaveOut` ("Menu 2") are not written.
QByteArray markedLanguage(const QString& prefix, const QStringList& leaveOut = {}) {
    // Keys are gathered by section first, so that a section's header is written once even if its
    // keys lie apart in the key table.
    QMap<QString, QStringList> sections;
    for (const language::TextKey& k : language::MainFormTextKeys()) {
        const QString section = QString::fromLatin1(k.section), key = QString::fromLatin1(k.key);
        // An entry has to match section, one blank and key exactly: "Menu 2" leaves out key 2 of
        // Menu but not key 20.
        if (leaveOut.contains(section + QLatin1Char(' ') + key)) continue;
        QString value = prefix + section + QLatin1Char('.') + key;
        // A hint key starts with a digit and ends in a small h. "12h" in spelling becomes
        // "spelling.12h|spelling.12h long", while "H1" in Wab stays "Wab.H1" with no second part.
        // The endsWith test comes first, so front() is not reached for an empty key.
        if (key.endsWith(QLatin1Char('h')) && key.front().isDigit()) value += QLatin1Char('|') + value + QStringLiteral(" long");
        sections[section] << key + QLatin1Char('=') + value;
    }
    QByteArray out = "[General]\r\nLang=Marked\r\n";
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        out += "[" + it.key().toLatin1() + "]\r\n" + it.value().join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    return out;
}

// Fixture that hands a test a window already showing the marked language. The companion library
// and the language files are in place before the first window is built, and the window is
// destroyed before the library is freed.
struct InterfaceTexts : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        // A fatal failure here ends SetUp and skips the test body. TearDown still runs, with form
        // null, which reset() accepts.
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QString::fromLocal8Bit(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
        testsupport::WriteProgramFile(QStringLiteral("Marked.lng"), markedLanguage(QString()));
        // A first start writes the default options; the second one starts in the marked language.
        form = std::make_unique<TMainForm>();
        // The explicit reset ends the first window before the options file is edited. Assigning
        // the new window straight away would build it while the old one was still alive.
        form.reset();
        // The ini object is a temporary that ends with this statement, so it is gone before the
        // next window starts and reads the file.
        win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Chick"), QStringLiteral("LangAll"), QStringLiteral("Marked.lng"));
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override {
        form.reset();
        FreeCompanionLibrary();
    }
    // Looks the item up by object name in the whole tree below the form. A wrong name is recorded
    // as a failure and null is returned; the test itself goes on, so callers that use the result
    // directly rely on the name being there.
    vcl::TMenuItem* item(const char* name) const {
        auto* i = form->findChild<vcl::TMenuItem*>(QString::fromLatin1(name));
        EXPECT_TRUE(i) << name;
        return i;
    }
    vcl::TAction* action(const char* name) const {
        auto* a = form->findChild<vcl::TAction*>(QString::fromLatin1(name));
        EXPECT_TRUE(a) << name;
        return a;
    }
    QWidget* widget(const char* name) const {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Language change as far as the texts go: the new file's texts read and applied.
    void switchTexts(const QString& file, TMainForm::TextPass pass) {
        // The file name has to be set before the texts are read, and the texts read before the
        // table is applied. The options file is not touched, so a later restart would come up in
        // the marked language again.
        form->OptLangAll = file;
        form->ReadInterfaceTexts();
        form->ApplyTextTable(pass);
    }
};

// A sample of the table: menus of every kind, actions, joined texts, tabs, radio items.
struct CaptionCase {
    // Printed when a check fails, since the captions alone would not say which control was asked.
    const char* what;
    // Takes the form as an argument and reads the control at the moment of the call, so one sample
    // serves before and after a language change.
    std::function<QString(const TMainForm&)> shown;
    // The text under the marked language without prefix. The tests of a second language derive
    // their own expectation from it.
    const char* expected;
};

// Some entries carry fixed parts around the key, as in "Menu.43 (Unicode)" or "ZLIB (Menu.97)",
// which shows that the program joins the text and does not just copy it. One key may also serve
// several controls: Menu.43 reaches two items here.
std::vector<CaptionCase> captionSample() {
    return {
        {"File menu title", [](const TMainForm& f) { return f.FileMenu->Caption(); }, "Menu.9"},
        {"View menu title", [](const TMainForm& f) { return f.ViewMenu->Caption(); }, "Menu.169"},
        {"Text menu title", [](const TMainForm& f) { return f.TextMenu->Caption(); }, "Menu.12"},
        {"Open action", [](const TMainForm& f) { return f.FileOpenCmd->Caption(); }, "Menu.36"},
        {"Open recent", [](const TMainForm& f) { return f.CustomItem31->Caption(); }, "Menu.1"},
        {"Exit item", [](const TMainForm& f) { return f.findChild<vcl::TMenuItem*>("FileExitItem")->Caption(); }, "Menu.42"},
        {"New Unicode text", [](const TMainForm& f) { return f.CustomItem193->Caption(); }, "Menu.43 (Unicode)"},
        {"New pop-up Unicode", [](const TMainForm& f) { return f.CustomItem198->Caption(); }, "Menu.43 (Unicode)"},
        {"Encryption submenu", [](const TMainForm& f) { return f.CustomItem20->Caption(); }, "Another.12 TXT"},
        {"Cipher action", [](const TMainForm& f) { return f.ActionHotKey20->Caption(); }, "Another.14"},
        {"Find item", [](const TMainForm& f) { return f.FindItem->Caption(); }, "Menu.51"},
        {"Replace item", [](const TMainForm& f) { return f.ReplaceItem->Caption(); }, "Menu.52"},
        {"Program-code colouring", [](const TMainForm& f) { return f.CustomItem55->Caption(); }, "Menu.135"},
        {"Calendar action", [](const TMainForm& f) { return f.Action1->Caption(); }, "Another.1"},
        {"Word wrap", [](const TMainForm& f) { return f.pere->Caption(); }, "Another.4"},
        {"Protection: Office", [](const TMainForm& f) { return f.N19->Caption(); }, "Parameters.48"},
        {"Protection: check off", [](const TMainForm& f) { return f.N110->Caption(); }, "Parameters.52"},
        {"Numbers: English", [](const TMainForm& f) { return f.CustomItem92->Caption(); }, "Menu.140"},
        {">>> bold", [](const TMainForm& f) { return f.N111->Caption(); }, "Menu.107"},
        {"Palette tab Text", [](const TMainForm& f) { return f.SeSkinTabControl3->tabText(0); }, "Menu.19"},
        {"Palette tab Templates", [](const TMainForm& f) { return f.SeSkinTabControl3->tabText(8); }, "Wab.13"},
        {"Compression level 0", [](const TMainForm& f) { return f.SeSkinRadioGroup1->button(0)->text(); }, "ZLIB (Menu.97)"},
        {"Compression level 4", [](const TMainForm& f) { return f.SeSkinRadioGroup1->button(4)->text(); }, "    + Menu.98"},
        {"Compression level 8", [](const TMainForm& f) { return f.SeSkinRadioGroup1->button(8)->text(); }, "    + Menu.99"},
        {"Compression level 6", [](const TMainForm& f) { return f.SeSkinRadioGroup1->button(6)->text(); }, "PPM (Menu.101)"},
        {"Show password", [](const TMainForm& f) { return f.TeCheckBox2->Caption(); }, "Menu.143"},
        {"Close of the encryption page", [](const TMainForm& f) { return f.Button35->Caption(); }, "Symbols.Zakrit"},
    };
}

} // namespace

// Non-fatal checks let one run list all wrong captions of the sample.
TEST_F(InterfaceTexts, EveryDestinationOfTheSampleShowsItsText) {
    for (const CaptionCase& c : captionSample()) EXPECT_EQ(c.shown(*form), QString::fromLatin1(c.expected)) << c.what;
}

// The part before "|" is expected as the tool tip and the part after it as the status tip. For
// BoldButton "spelling.12h|spelling.12h long" gives "spelling.12h" and "spelling.12h long".
TEST_F(InterfaceTexts, HintsSplitIntoPopUpAndStatusParts) {
    struct Case {
        const char* widget;
        const char* shortPart;
        const char* longPart;
    } cases[] = {
        {"BoldButton", "spelling.12h", "spelling.12h long"},
        {"RightAlign", "spelling.16h", "spelling.16h long"},  // the button that centres
        {"SeSkinSpeedButton13", "Another.11h", "Another.11h long"},
        {"SeSkinSpeedButton9", "spelling.12h", "spelling.12h long"},  // palette bold
        // texts without "|" give both parts whole
        {"SubscriptBtn", "Menu.152", "Menu.152"},
        {"SeSkinSpeedButton22", "Wab.H1", "Wab.H1"},
        // two texts joined into one hint
        {"RzStatusPane3", "Another.4", "Menu.104"},
        {"RzStatusPane4", "spelling.28", "Menu.105"},
    };
    for (const Case& c : cases) {
        QWidget* w = widget(c.widget);
        // widget() has already recorded the missing name, so the loop only has to avoid the null
        // pointer and go on with the next case.
        if (!w) continue;
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(c.shortPart)) << c.widget;
        EXPECT_EQ(w->statusTip(), QString::fromLatin1(c.longPart)) << c.widget;
    }
}

TEST_F(InterfaceTexts, AMenuItemBoundToAnActionKeepsItsTextWhenTheActionChanges) {
    vcl::TMenuItem* open = item("OpenFileItem");
    // Both pointers are used below, so the test stops here if the item is missing or has no
    // action.
    ASSERT_TRUE(open && open->LinkedAction());
    // Switching off and on again leaves the action as it was but makes the item take over its
    // state twice. A caption stored on the item alone would be lost on the way, so the text has to
    // be on the action too.
    open->LinkedAction()->SetEnabled(false);  // the item re-reads its action
    open->LinkedAction()->SetEnabled(true);
    EXPECT_EQ(open->Caption(), QStringLiteral("Menu.36"));
}

TEST_F(InterfaceTexts, OpenDialogFilterHasFourEntriesWithTheSupportedExtensions) {
    const QStringList parts = form->OpenDialog.Filter.split(QLatin1Char('|'));
    // Four entries of label and pattern, all separated by "|", make eight parts: even indexes are
    // labels, odd ones patterns. The check is fatal because the lines below index up to 7.
    ASSERT_EQ(parts.size(), 8) << form->OpenDialog.Filter.toStdString();
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("spelling.59 (*.rtf; ")));
    // The text of Edit39 follows "*.tbl" directly, so it has to bring its own leading "; " when it
    // names further extensions.
    EXPECT_TRUE(parts[1].endsWith(QStringLiteral("*.sql; *.tbl") + form->Edit39->Text()));
    EXPECT_TRUE(parts[2].startsWith(QStringLiteral("spelling.60 (*.txt; ")));
    // The entries do not follow the key numbers: 62, the RTF entry, comes before 61, which stays
    // last with "*.*".
    EXPECT_EQ(parts[4], QStringLiteral("spelling.62 (*.rtf)"));
    EXPECT_EQ(parts[5], QStringLiteral("*.rtf"));
    EXPECT_EQ(parts[6], QStringLiteral("spelling.61 (*.*)"));
    EXPECT_EQ(parts[7], QStringLiteral("*.*"));
}

TEST(OpenDialogFilter, SupportedExtensionsFollowTheFixedListsOfTheFirstEntry) {
    language::TMainFormTexts t;
    t.LngSpelling59 = QStringLiteral("All");
    t.LngSpelling60 = QStringLiteral("Text");
    t.LngSpelling61 = QStringLiteral("Any");
    t.LngSpelling62 = QStringLiteral("Rich");
    // Calls the builder with hand-made texts, so the result depends on neither a language file nor
    // a window. The extra extensions start with "; " because they are appended as they are.
    const QStringList parts = uitexts::OpenDialogFilter(t, QStringLiteral("; *.abc; *.xyz")).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 8);
    EXPECT_TRUE(parts[1].startsWith(QStringLiteral("*.rtf; *.doc; *.wri; *.txt; ")));
    EXPECT_TRUE(parts[1].contains(QStringLiteral("*.rus; *.log; *.eml; ")));
    EXPECT_TRUE(parts[1].endsWith(QStringLiteral("*.tbl; *.abc; *.xyz")));
    // Compared whole, where the first entry is checked in pieces: this proves that "*.abc" and
    // "*.xyz" do not get into the plain text entry.
    EXPECT_EQ(parts[3], QStringLiteral("*.txt; *.log; *.diz; *.dic; *.exc; *.scp; *.tha; *.nld; *.enu; *.nt; *.mof; *.lng; "
                                       "*.InstallLog; *.tmp; *.sql; *.tbl"));
}

TEST_F(InterfaceTexts, ANewLanguageReplacesEveryText) {
    testsupport::WriteProgramFile(QStringLiteral("Second.lng"), markedLanguage(QStringLiteral("2:")));
    switchTexts(QStringLiteral("Second.lng"), TMainForm::TextPass::Full);
    for (const CaptionCase& c : captionSample()) {
        // Puts the prefix before the key inside the expected text, wherever it stands: "Menu.9"
        // becomes "2:Menu.9" and "ZLIB (Menu.97)" becomes "ZLIB (2:Menu.97)".
        QString expected = QString::fromLatin1(c.expected);
        // the joined texts keep their fixed parts
        expected.replace(QRegularExpression(QStringLiteral("([A-Za-z]+\\.[0-9A-Za-z]+)")), QStringLiteral("2:\\1"));
        EXPECT_EQ(c.shown(*form), expected) << c.what;
    }
    // The value in the file is "2:spelling.12h|2:spelling.12h long", so this also shows that hints
    // are split again after a language change.
    EXPECT_EQ(widget("BoldButton")->toolTip(), QStringLiteral("2:spelling.12h"));
}

TEST_F(InterfaceTexts, AKeyMissingFromTheNewLanguageGivesTheBuiltInDefault) {
    testsupport::WriteProgramFile(QStringLiteral("Second.lng"), markedLanguage(QStringLiteral("2:"), {QStringLiteral("Menu 2"), QStringLiteral("Another 13")}));
    switchTexts(QStringLiteral("Second.lng"), TMainForm::TextPass::Full);
    // The window showed the marked language until now. The built-in word proves that a missing key
    // falls back to the default and does not keep the text of the language before.
    EXPECT_EQ(form->EditMenu->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(item("RegisterMenu")->Caption(), QStringLiteral("Case"));
    EXPECT_EQ(form->FileMenu->Caption(), QStringLiteral("2:Menu.9"));
}

TEST_F(InterfaceTexts, TheFirstPassLeavesTheRowsOfTheSecondPass) {
    testsupport::WriteProgramFile(QStringLiteral("Second.lng"), markedLanguage(QStringLiteral("2:")));
    // All texts of the second language are read here, and only the applying is limited to the
    // first pass. The old captions expected below are therefore rows that the pass skipped, not
    // texts that were not loaded.
    switchTexts(QStringLiteral("Second.lng"), TMainForm::TextPass::First);
    EXPECT_EQ(form->FileMenu->Caption(), QStringLiteral("2:Menu.9"));
    EXPECT_EQ(form->CustomItem31->Caption(), QStringLiteral("Menu.1"));        // Open recent
    EXPECT_EQ(item("CustomItem34")->Caption(), QStringLiteral("Menu.15"));     // Symbol table
    EXPECT_EQ(form->CustomItem92->Caption(), QStringLiteral("Menu.140"));      // numbers submenu
    // Applied without reading again: the texts from the call above are still held by the form.
    form->ApplyTextTable(TMainForm::TextPass::Full);
    EXPECT_EQ(form->CustomItem31->Caption(), QStringLiteral("2:Menu.1"));
    EXPECT_EQ(item("CustomItem34")->Caption(), QStringLiteral("2:Menu.15"));
}

// The shipped files give each text of the print preview the role its window uses it for.
TEST(PreviewTexts, ShippedLanguagesNameEachButtonByItsRole) {
    // This test has no fixture, so it puts the language files into the program folder itself.
    testsupport::InstallLanguageFiles();
    struct Case {
        const char* file;
        const char* first;
        const char* last;
        const char* caption;
        const char* of;
        const char* pageWidth;
    } cases[] = {
        {"Russian (default).lng", "Первая страница", "Последняя страница", "Предварительный просмотр", "из", "По ширине страницы"},
        {"English.lng", "First page", "Last page", "Print Preview", "of", "Page width"},
    };
    for (const Case& c : cases) {
        language::TMainFormTexts texts;
        // Reads the file straight into a text set and hands that to the preview window, so no main
        // form and no options file are involved.
        language::ReadConfiguration(ProgramFolder() + QString::fromUtf8(c.file), texts);
        TfrmPreview preview;
        preview.ApplyTexts(texts);
        EXPECT_EQ(preview.Button1->Caption(), QString::fromUtf8(c.first)) << c.file;
        EXPECT_EQ(preview.Button4->Caption(), QString::fromUtf8(c.last)) << c.file;
        EXPECT_EQ(preview.windowTitle(), QString::fromUtf8(c.caption)) << c.file;
        EXPECT_EQ(preview.WordOf, QString::fromUtf8(c.of)) << c.file;
        EXPECT_EQ(preview.PageWidthText, QString::fromUtf8(c.pageWidth)) << c.file;
    }
}

namespace {

// The window after a start with these options ([section, key, value]).
struct ShortCuts : InterfaceTexts {
    // Closes the window, stores the values and opens a new one, so the codes take the same way as
    // at a real start. Each value is a shortcut code in decimal, written as text.
    void restartWith(std::initializer_list<std::array<const char*, 3>> values) {
        form.reset();
        win::TIniFile ini(options::OptionsFilePath());
        for (const auto& [section, key, value] : values)
            ini.WriteString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(value));
        form = std::make_unique<TMainForm>();
    }
    // Changes the file only. The running window is not told, so a test calls this before
    // restartWith.
    void removeKey(const char* section, const char* key) {
        win::TIniFile(options::OptionsFilePath()).DeleteKey(QString::fromLatin1(section), QString::fromLatin1(key));
    }
    // The language change as the settings dialog runs it.
    void changeLanguage(const char* file) {
        // Unlike switchTexts, this passes the file name through the options file and leaves the
        // form's own OptLangAll alone. Button3Click has to pick the name up from there, which the
        // language change test checks.
        win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Chick"), QStringLiteral("LangAll"), QString::fromLatin1(file));
        form->LoadViewOptions = 0;
        form->Button3Click(nullptr);
        form->LoadViewOptions = 1000;
    }
};

// A shortcut code is the key code plus these flags. 16463 is 0x4000 + 79, Ctrl and O; 49227 is
// 0x4000 + 0x8000 + 75, Ctrl, Alt and K; 24625 is 0x4000 + 0x2000 + 49, Ctrl, Shift and 1.
constexpr int kCtrl = 0x4000, kAlt = 0x8000, kShift = 0x2000;

} // namespace

TEST_F(ShortCuts, StoredCodesReachActionsAndTheirMenuItems) {
    // The key names do not describe the commands they feed: "cut3" belongs to the calendar action
    // and "undo1" to the Find item. Go by the checks below, not by the names, when adding a code.
    restartWith({{"hot_key_2", "open1", "16463"}, {"hot_key_2", "cut3", "49227"}, {"hot_key", "Hot33", "24625"},
                 {"hot_key_2", "undo1", "16454"}, {"hot_key", "Hot40", "32884"}});
    EXPECT_EQ(form->FileOpenCmd->ShortCut(), kCtrl + 'O');
    EXPECT_EQ(item("OpenFileItem")->ShortCut(), kCtrl + 'O');
    // The code has to arrive at the Qt action as well, because Qt matches key presses against that
    // sequence and knows nothing of the numeric code.
    EXPECT_EQ(form->FileOpenCmd->Qt()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    // the calendar's action and the Service menu item bound to it
    EXPECT_EQ(form->Action1->ShortCut(), kCtrl + kAlt + 'K');
    for (vcl::TMenuItem* i : form->findChildren<vcl::TMenuItem*>()) {
        if (i->LinkedAction() == form->Action1) {
            EXPECT_EQ(i->ShortCut(), kCtrl + kAlt + 'K');
        }
    }
    EXPECT_EQ(form->ActionHotKey33->ShortCut(), kCtrl + kShift + '1');
    // This item is not bound to ActionHotKey33, so the code has to be given to it separately.
    EXPECT_EQ(item("wintodos")->ShortCut(), kCtrl + kShift + '1');
    EXPECT_EQ(form->FindItem->ShortCut(), kCtrl + 'F');
    EXPECT_EQ(form->CustomItem55->ShortCut(), kAlt + 0x74);  // program code: Alt+F5
    // names are the commands' own: the Internet symbols keep no shortcut
    for (vcl::TMenuItem* i : form->findChildren<vcl::TMenuItem*>(QRegularExpression(QStringLiteral("^InternetSymbol")))) {
        EXPECT_EQ(i->ShortCut(), 0);
    }
}

TEST_F(ShortCuts, AMissingOrInvalidCodeLeavesTheCommandWithoutAShortcut) {
    removeKey("hot_key_2", "open1");
    // Two kinds of bad value: "junk" is no number, and 16639 is 0x4000 + 255, a number whose key
    // part has no key. The first has to end as code 0, the second as an empty key sequence.
    restartWith({{"hot_key", "tra", "junk"}, {"hot_key", "text1", "16639"}});
    EXPECT_EQ(form->FileOpenCmd->ShortCut(), 0);  // the built-in Ctrl+O is replaced by none
    EXPECT_TRUE(form->FileOpenCmd->Qt()->shortcut().isEmpty());
    EXPECT_EQ(form->translit->ShortCut(), 0);
    // Ctrl with a key code that names no key: no key sequence, nothing breaks
    EXPECT_TRUE(action("Filen2")->Qt()->shortcut().isEmpty());
}

TEST_F(ShortCuts, LanguageChangeReplacesTextsAndKeepsTheCodesTheReaderKeeps) {
    // Four codes are followed through the change: 112 for help, 24625 for Hot33, 16466 for ruseng
    // and 16468 for tra. Each gets a different value in the file later, so the code found at the
    // end tells whether it was read again.
    restartWith({{"hot_key", "help", "112"}, {"hot_key", "Hot33", "24625"}, {"hot_key", "ruseng", "16466"}, {"hot_key", "tra", "16468"}});
    // The start-up reader as the splash runs it when it closes.
    form->Button28Click(nullptr);
    // The first codes have to be on the commands before the file changes. Otherwise a code that
    // was kept could not be told from one that was never applied.
    form->ApplyShortCuts(TMainForm::ShortCutPass::Startup);
    testsupport::WriteProgramFile(QStringLiteral("Second.lng"), markedLanguage(QStringLiteral("2:")));
    {
        // The block ends the ini object before changeLanguage opens the same file.
        win::TIniFile ini(options::OptionsFilePath());
        ini.WriteString(QStringLiteral("hot_key"), QStringLiteral("help"), QStringLiteral("113"));
        ini.WriteString(QStringLiteral("hot_key"), QStringLiteral("Hot33"), QStringLiteral("24626"));
        ini.WriteString(QStringLiteral("hot_key"), QStringLiteral("ruseng"), QStringLiteral("16469"));
        ini.WriteString(QStringLiteral("hot_key"), QStringLiteral("tra"), QStringLiteral("16470"));
    }
    changeLanguage("Second.lng");
    EXPECT_EQ(form->OptLangAll, QStringLiteral("Second.lng"));
    EXPECT_EQ(form->Edit9->Text(), QStringLiteral("Second.lng"));
    for (const CaptionCase& c : captionSample()) {
        QString expected = QString::fromLatin1(c.expected);
        expected.replace(QRegularExpression(QStringLiteral("([A-Za-z]+\\.[0-9A-Za-z]+)")), QStringLiteral("2:\\1"));
        EXPECT_EQ(c.shown(*form), expected) << c.what;
    }
    // Of the new values only 113 and 16469 arrive. Hot33 stays at 24625 although the file says
    // 24626, and translit stays at 16468 although it says 16470.
    EXPECT_EQ(form->Spr->ShortCut(), 113);                   // read on every pass
    EXPECT_EQ(form->ActionHotKey33->ShortCut(), 24625);      // kept during a language change
    EXPECT_EQ(form->RusEng->ShortCut(), 16469);              // the layout swap is re-applied
    EXPECT_EQ(form->translit->ShortCut(), 16468);            // translit is not
}

TEST_F(ShortCuts, LanguageChangeHidesTheRulerStripWhileThePaletteShows) {
    form->SeSkinCheckBox3->SetChecked(true);
    form->Panel6->SetVisible(true);
    testsupport::WriteProgramFile(QStringLiteral("Second.lng"), markedLanguage(QStringLiteral("2:")));
    // Stored in the file and not set on the form, because the language change reads its options
    // from there.
    win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Chick"), QStringLiteral("Use_SSL6"), QStringLiteral("1"));
    changeLanguage("Second.lng");
    EXPECT_FALSE(form->Panel3->Visible());
    // The window is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo(form) tells whether the ruler would show if the form did.
    EXPECT_FALSE(form->rulVertical_s->isVisibleTo(form.get()));
    form->Panel6->SetVisible(false);
    // The same language once more: the strip is worked out from the palette's present state on
    // each change, even when the file name stays the same.
    changeLanguage("Second.lng");
    EXPECT_TRUE(form->Panel3->Visible());
    EXPECT_TRUE(form->rulVertical_s->isVisibleTo(form.get()));
}

// A key given to a command's action and to its menu items runs the command once.
TEST_F(ShortCuts, TheKeyRunsTheCommandWhenItsActionAndMenuItemsBothCarryIt) {
    restartWith({{"hot_key", "timest", "16458"}, {"hot_key_2", "open1", "16463"}, {"hot_key", "Hot33", "41041"}});  // Ctrl+J, Ctrl+O, Alt+Shift+Q
    // Qt delivers shortcuts only in the active window, so the form has to be shown and activated
    // before a key is sent.
    form->show();
    QApplication::setActiveWindow(form.get());
    int runs = 0;
    // Replaces the real command by a counter. The counters are locals of this test while the form
    // lives until TearDown, so these commands must not run after the body ends.
    form->Action23->OnExecute = [&](QObject*) { ++runs; };
    EXPECT_EQ(item("CustomItem8")->ShortCut(), kCtrl + 'J');
    QTest::keyClick(form.get(), Qt::Key_J, Qt::ControlModifier);
    // Both wrong outcomes are caught: two if action and item each ran the command, and none if Qt
    // found two shortcuts for one key, called them ambiguous and ran neither.
    EXPECT_EQ(runs, 1);
    int opens = 0;
    form->FileOpenCmd->OnExecute = [&](QObject*) { ++opens; };
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opens, 1);
    // a conversion: its action, its menu item (not bound to the action) and no context twin
    int conversions = 0;
    form->ActionHotKey33->OnExecute = [&](QObject*) { ++conversions; };
    // Action and item add to the same counter, so it does not matter which of them answers the
    // key, only that one alone does. The key is 41041, or 0x8000 + 0x2000 + 81.
    item("wintodos")->OnClick = [&](QObject*) { ++conversions; };
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(conversions, 1);
}

TEST(ThesaurusFiles, AStoredNameFindsTheIndexAndDataPair) {
    testsupport::WriteProgramFile(QStringLiteral("Dictionary/th_test.idx"), "utf-8\n");
    testsupport::WriteProgramFile(QStringLiteral("Dictionary/th_test.dat"), "utf-8\n");
    testsupport::WriteProgramFile(QStringLiteral("Dictionary/lonely.idx"), "utf-8\n");
    const QString folder = ProgramFolder() + QStringLiteral("Dictionary/");
    // The result is a full path with forward slashes, index first and data second, although the
    // stored names are relative and use a backslash.
    const std::pair<QString, QString> pair{folder + QStringLiteral("th_test.idx"), folder + QStringLiteral("th_test.dat")};
    struct Case {
        const char* stored;
        bool found;
    } cases[] = {
        {"Dictionary\\th_test.idx", true},  // as the settings dialog stores it
        {"Dictionary\\th_test.dat", true},
        {"Dictionary\\th_test", true},
        {"Dictionary\\EngThesaurus.adt", false},  // a file of another kind
        {"Dictionary\\lonely.idx", false},        // no data beside the index
        {"", false},
    };
    for (const Case& c : cases) {
        const auto files = uitexts::ThesaurusFilesFor(QString::fromLatin1(c.stored));
        EXPECT_EQ(files.has_value(), c.found) << c.stored;
        // A file found against expectation was already reported by the line above. Testing files
        // as well keeps the empty optional from being read.
        if (files && c.found) {
            EXPECT_EQ(*files, pair) << c.stored;
        }
    }
}
