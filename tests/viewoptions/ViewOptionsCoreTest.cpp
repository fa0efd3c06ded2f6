// The options readers' values and the exit store, without a window.
#include "TestEnvironment.h"
#include "main/options/OptionsFile.h"
#include "main/viewoptions/ViewOptionsCore.h"

#include <gtest/gtest.h>

using options::OptionId;
using viewoptions::ReaderPass;
using viewoptions::TViewOptions;

namespace {

// Writes the text as the program's options file and opens it, so each call replaces the options of
// the call before.
win::TIniFile optionsWith(const QByteArray& text) {
    testsupport::WriteProgramFile(QString::fromLatin1(options::kOptionsFileName), text);
    return options::OpenOptions();
}

// Reads into a fresh struct, so a field that the pass leaves alone shows the struct's own initial
// value. Tests that need earlier values to survive call ReadViewOptions themselves.
TViewOptions read(const win::TIniFile& ini, ReaderPass pass = ReaderPass::Startup, bool full = true) {
    TViewOptions o;
    viewoptions::ReadViewOptions(ini, pass, full, o);
    return o;
}

} // namespace

// One file feeds flags, numbers, texts and shortcuts from several sections, so a reader that looks
// in the wrong section or under the wrong key shows up here.
TEST(ViewOptionsReader, StoredValuesReachEveryKindOfValue) {
    const win::TIniFile ini = optionsWith(
        "[Chick]\r\nmagnit=0\r\nMagnitpix=7\r\nTolktxt=0\r\nUse_SSL6=0\r\nUse_SSL4=0\r\nautorep=0\r\nOffSkin=1\r\n"
        "LangAll=English.lng\r\nUse_sim2=@\r\nUse_sim11=x\r\nUse_sim13=z\r\ntimesave=600000\r\ntolkochten=0\r\n"
        "avto=0\r\nRecent_files=0\r\nPassWSh=0\r\nUse_SSL9=0\r\nButTry=1\r\nVis_Clock=0\r\n"
        "[TMainForm]\r\nDragMode=1\r\n[Server]\r\nPort=4321\r\n[hot_key]\r\nHot20=32817\r\nhelp=112\r\n"
        "[hot_key_2]\r\nexit1=32856\r\n[porametr]\r\nSeSkinDBRadioGroup1.ItemIndex=5\r\nfontind.Text=Courier New\r\n"
        "[Color]\r\nsvetlin=255\r\n[Editor]\r\nHeight=480\r\n[LangSpilling]\r\nAHMPageSetupDialog1.MarginsLeft=25\r\n");
    const TViewOptions o = read(ini);
    EXPECT_FALSE(o.magnit);
    EXPECT_EQ(o.magnitpix, 7);
    EXPECT_FALSE(o.tolktxt);
    EXPECT_FALSE(o.useSSL6);
    EXPECT_FALSE(o.useSSL4);
    EXPECT_FALSE(o.autorep);
    EXPECT_TRUE(o.offSkin);
    EXPECT_EQ(o.langAll, QStringLiteral("English.lng"));
    EXPECT_EQ(o.useSim2, QStringLiteral("@"));
    EXPECT_EQ(o.useSim11To13[0], QStringLiteral("x"));
    // The file has Use_sim11 and Use_sim13 but no Use_sim12. The middle slot gets the default
    // text, and the neighbours keep their places.
    EXPECT_EQ(o.useSim11To13[1], QStringLiteral("Нет символа"));
    EXPECT_EQ(o.useSim11To13[2], QStringLiteral("z"));
    EXPECT_EQ(o.timesave, 600000);
    EXPECT_FALSE(o.tolkochten);
    EXPECT_FALSE(o.avto);
    EXPECT_FALSE(o.recentFiles);
    EXPECT_FALSE(o.passWSh);
    EXPECT_FALSE(o.useSSL9);
    EXPECT_TRUE(o.butTry);
    EXPECT_FALSE(o.visClock);
    EXPECT_EQ(o.dragMode, 1);
    EXPECT_EQ(o.serverPort, 4321);
    // 32817 is 0x8031, Alt with the key 1; the reader passes the number on without decoding it.
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyHot20), 32817);
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyHelp), 112);
    EXPECT_EQ(o.ShortCut(OptionId::HotKey2Exit1), 32856);
    // This shortcut has no line in the file, so it reads as 0, which means no key.
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyNastr), 0);
    // The compression level comes from the radio group's ItemIndex key in the [porametr] section.
    EXPECT_EQ(o.compressionLevel, 5);
    EXPECT_EQ(o.fontindText, QStringLiteral("Courier New"));
    EXPECT_EQ(o.svetlin, 255);
    EXPECT_EQ(o.editorHeight, 480);
    EXPECT_EQ(o.marginsLeft, 25);
}

TEST(ViewOptionsReader, MissingKeysGiveTheMainWindowDefaults) {
    const TViewOptions o = read(optionsWith("[Chick]\r\nNewCreate=10220044\r\n"));
    // Used below for the port, whose fallback is the value already in the struct and not a
    // constant of the reader.
    const TViewOptions design;  // the struct starts with the documented defaults
    EXPECT_TRUE(o.useSSL4);
    EXPECT_TRUE(o.useSSL6);
    EXPECT_TRUE(o.useSSL9);
    EXPECT_TRUE(o.visClock);
    EXPECT_TRUE(o.useSSL2);
    EXPECT_TRUE(o.tolkochten);
    EXPECT_TRUE(o.tolktxt);
    EXPECT_EQ(o.timesave, 6);
    EXPECT_EQ(o.magnitpix, 20);
    EXPECT_EQ(o.dragMode, 2);
    EXPECT_EQ(o.timeAutoReadNedFile, 30000);
    EXPECT_EQ(o.fontindText, QStringLiteral("Arial"));
    EXPECT_EQ(o.seSkinEdit14, QStringLiteral("Dictionary\\EngThesaurus.adt"));
    EXPECT_TRUE(o.langAll.isEmpty());  // a default of one blank reads as empty
    EXPECT_EQ(o.AnimationChoice(), 0);  // "MenyFade" defaults to 1
    // Both lists are walked, so a shortcut added to either of them is covered without a change
    // here.
    for (OptionId id : viewoptions::EveryPassShortCuts()) EXPECT_EQ(o.ShortCut(id), 0);
    for (OptionId id : viewoptions::FullReadShortCuts()) EXPECT_EQ(o.ShortCut(id), 0);
    EXPECT_EQ(o.serverPort, design.serverPort);  // the track bar's own position
}

TEST(ViewOptionsReader, DamagedNumbersFallBackToTheirDefaults) {
    // Each row sets exactly one of the two member pointers, and the loop picks the comparison by
    // the one that is not null. For a flag, expected is 1 or 0 and is turned into a bool.
    struct Case { const char* line; int TViewOptions::*intField; bool TViewOptions::*boolField; int expected; } cases[] = {
        {"[Chick]\r\nMagnitpix=abc\r\n", &TViewOptions::magnitpix, nullptr, 20},
        {"[Chick]\r\ntimesave=6oo\r\n", &TViewOptions::timesave, nullptr, 6},
        {"[Chick]\r\ntolkochten=yes\r\n", nullptr, &TViewOptions::tolkochten, 1},
        {"[Chick]\r\nUse_SSL6=\r\n", nullptr, &TViewOptions::useSSL6, 1},
        {"[Chick]\r\nPrintSearch=on\r\n", nullptr, &TViewOptions::printSearch, 0},
        {"[TMainForm]\r\nDragMode=1.5\r\n", &TViewOptions::dragMode, nullptr, 2},
        {"[Color]\r\nsvetlin=#ff\r\n", &TViewOptions::svetlin, nullptr, 0},
    };
    for (const auto& c : cases) {
        // A value that is not entirely a number counts as missing. "6oo" gives the default 6 for
        // that reason and not because of its first digit, and "1.5" gives 2, not 1.
        const TViewOptions o = read(optionsWith(c.line));
        if (c.intField) EXPECT_EQ(o.*c.intField, c.expected) << c.line;
        else EXPECT_EQ(o.*c.boolField, c.expected != 0) << c.line;
    }
    // A damaged shortcut is no shortcut, not a stray key.
    EXPECT_EQ(read(optionsWith("[hot_key]\r\nHot44=F5\r\n")).ShortCut(OptionId::HotKeyHot44), 0);
    // The port keeps the track bar's position.
    TViewOptions o;
    // Any value other than the struct's initial one would do: the damaged "x" must leave what the
    // caller put in, here 12.
    o.serverPort = 12;
    viewoptions::ReadViewOptions(optionsWith("[Server]\r\nPort=x\r\n"), ReaderPass::Startup, true, o);
    EXPECT_EQ(o.serverPort, 12);
}

TEST(ViewOptionsReader, LanguageChangeKeepsTheValuesOfTheFullRead) {
    const win::TIniFile ini = optionsWith(
        "[Chick]\r\nUse_SSL9=0\r\nButTry=1\r\nButRoll=1\r\n[Server]\r\nPort=99\r\n"
        "[porametr]\r\nSeSkinDBRadioGroup1.ItemIndex=7\r\n"
        "[hot_key]\r\nHot20=100\r\nHot43=101\r\nsavecompr=102\r\nsvethtml=103\r\nHot44=104\r\nHot53=105\r\ntra=106\r\n");
    // These values stand for an earlier full read. They differ from the file on purpose, so each
    // check below can tell a kept value from a re-read one.
    TViewOptions earlier;
    earlier.serverPort = 5;
    earlier.useSSL9 = true;
    earlier.compressionLevel = 2;
    earlier.shortCuts[OptionId::HotKeyHot20] = 1;
    earlier.shortCuts[OptionId::HotKeySvethtml] = 3;
    TViewOptions o = earlier;
    // With full set to false the reader skips the values that belong to the full read, and o keeps
    // what it was copied from.
    viewoptions::ReadViewOptions(ini, ReaderPass::LanguageChange, false, o);
    EXPECT_EQ(o.serverPort, 5);
    EXPECT_TRUE(o.useSSL9);
    EXPECT_EQ(o.compressionLevel, 2);
    // The file says ButTry=1, but the flag belongs to the full read, so it stays as it was in
    // earlier.
    EXPECT_FALSE(o.butTry);
    EXPECT_FALSE(o.butRoll);
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyHot20), 1);
    EXPECT_EQ(o.ShortCut(OptionId::HotKeySvethtml), 3);
    // The file holds 101 here; 0 shows that the key was not read, because earlier had no entry for
    // it.
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyHot43), 0);
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyHot44), 104);  // re-read on every pass
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyHot53), 105);
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyTra), 106);

    // The same start values and the same file again; only the pass and the full flag differ, and
    // now the file wins.
    o = earlier;
    viewoptions::ReadViewOptions(ini, ReaderPass::Startup, true, o);
    EXPECT_EQ(o.serverPort, 99);
    EXPECT_FALSE(o.useSSL9);
    EXPECT_EQ(o.compressionLevel, 7);
    EXPECT_EQ(o.ShortCut(OptionId::HotKeyHot43), 101);
    EXPECT_EQ(o.ShortCut(OptionId::HotKeySavecompr), 102);
}

TEST(ViewOptionsReader, PassesDifferWhereTheirDefaultsAndStepsDiffer) {
    const win::TIniFile ini = optionsWith("[LangSpilling]\r\nAHMPageSetupDialog1.MarginsTop=30\r\n");
    // The key is not in the file, so each pass shows its own default: false at start-up, true on a
    // language change.
    EXPECT_FALSE(read(ini, ReaderPass::Startup).loadedMenuCompressStartFile);
    EXPECT_TRUE(read(ini, ReaderPass::LanguageChange).loadedMenuCompressStartFile);
    EXPECT_EQ(read(ini, ReaderPass::Startup).marginsTop, 30);
    EXPECT_EQ(read(ini, ReaderPass::LanguageChange).marginsTop, 0);  // margins only at start-up
}

TEST(ViewOptionsReader, TheLastAnimationKeySetDecides) {
    // The choices are tried in a fixed row and a later one overrides an earlier one: with MenyFade
    // and Vis_new2 both set, choice 0 gives way to 5. MenyFade counts as 1 when missing, so the
    // rows that need it off write 0. With nothing set the result is -1.
    struct Case { const char* keys; int choice; } cases[] = {
        {"MenyFade=1\r\nVis_new2=1\r\n", 5},
        {"MenyFade=0\r\nMenyNone=1\r\n", 1},
        {"MenyFade=0\r\n", -1},
        {"MenyFade=1\r\nMenyRect=1\r\nVis_new4=1\r\n", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(optionsWith(QByteArray("[Chick]\r\n") + c.keys)).AnimationChoice(), c.choice) << c.keys;
}

TEST(ExitStore, WritesBackWhatTheReadersRead) {
    optionsWith("[Chick]\r\nNewCreate=10220044\r\n");
    // Most values here are the opposite of what a reader gives for a missing key, so a key that is
    // not written would show up as its default.
    viewoptions::TExitState s;
    s.frame = QRect(15, 25, 700, 500);
    s.useSSL2 = false;
    s.passWSh = false;
    s.encryptionSectionVisible = true;
    s.optUseSSL4 = true;
    s.sidePanelVisible = false;
    s.statusBarVisible = false;
    s.serverPort = 8080;
    s.clientHeight = 333;
    s.clientWidth = 444;
    s.autosaveInterval = 600000;
    s.wordWrap = false;
    s.openingFile = QStringLiteral("/tmp/a b.txt");
    win::TIniFile ini = options::OpenOptions();
    // The store hands back the autosave interval that it wrote.
    EXPECT_EQ(viewoptions::WriteExitStore(ini, s), 600000);

    const TViewOptions o = read(ini);
    EXPECT_FALSE(o.useSSL2);
    EXPECT_FALSE(o.passWSh);
    // Use_SSL4 is written because the encryption section is shown, and it is 0 because the side
    // panel is hidden.
    EXPECT_FALSE(o.useSSL4);
    // This flag follows statusBarVisible, which was set to false above.
    EXPECT_FALSE(o.useSSL9);
    EXPECT_EQ(o.serverPort, 8080);
    EXPECT_EQ(o.editorHeight, 333);
    EXPECT_EQ(o.timesave, 600000);
    // Keys the reader leaves to others, read as those readers read them.
    struct Key { OptionId id; int expected; } keys[] = {
        {OptionId::TMainFormLeft, 15}, {OptionId::TMainFormTop, 25},  {OptionId::TMainFormWidth, 700},
        {OptionId::TMainFormHeight, 500}, {OptionId::EditorWidth, 444}, {OptionId::ChickPerenosposlov, 0},
        {OptionId::ChickUseSSL, 1},   {OptionId::ChickUseSSL3, 1},   {OptionId::ChickUseSSL8, 1},
    };
    // The fallback -1 is not among the expected values, so a missing key cannot pass for a stored
    // 0.
    for (const auto& k : keys) EXPECT_EQ(options::ReadInt(ini, k.id, -1), k.expected) << options::Option(k.id).key;
    EXPECT_EQ(options::ReadText(ini, OptionId::ChickProba), QStringLiteral("/tmp/a b.txt"));
}

TEST(ExitStore, SidePanelKeyOnlyWhileTheEncryptionSectionIsShown) {
    // The key gets optUseSSL4 and panel combined, both needed for a 1, but only while the
    // encryption section is shown. In the first row it is hidden, so the old text must survive.
    struct Case { bool encryption; bool optUseSSL4; bool panel; const char* expected; } cases[] = {
        {false, true, false, "<kept>"},
        {true, true, true, "1"},
        {true, true, false, "0"},
        {true, false, true, "0"},
    };
    for (const auto& c : cases) {
        // A text that the store would not write itself makes an untouched key easy to tell from a
        // rewritten one.
        win::TIniFile ini = optionsWith("[Chick]\r\nUse_SSL4=<kept>\r\n");
        viewoptions::TExitState s;
        s.encryptionSectionVisible = c.encryption;
        s.optUseSSL4 = c.optUseSSL4;
        s.sidePanelVisible = c.panel;
        viewoptions::WriteExitStore(ini, s);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Chick"), QStringLiteral("Use_SSL4"), {}), QString::fromLatin1(c.expected));
    }
}

TEST(ExitStore, NewDefaultIsTheFirstCheckedKindOrTheFourth) {
    // The fourth kind wins over the others: first and fourth checked give 3. Otherwise the lowest
    // checked index counts, so second and third give 1, and nothing checked gives -1.
    struct Case { std::array<bool, 4> checked; int expected; } cases[] = {
        {{false, false, false, false}, -1}, {{true, false, false, false}, 0}, {{false, true, true, false}, 1},
        {{false, false, true, false}, 2},   {{true, false, false, true}, 3},  {{false, false, false, true}, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(viewoptions::NewDefaultFrom(c.checked), c.expected);
    win::TIniFile ini = optionsWith("[Chick]\r\nNew_Def=2\r\n");
    viewoptions::TExitState none;
    viewoptions::WriteExitStore(ini, none);
    EXPECT_EQ(options::ReadInt(ini, OptionId::ChickNewDef), 2);  // nothing checked: left alone
}
