/*
 * Moves the main window's options between the options file and plain structs, without touching a
 * window. ReadViewOptions fills a TViewOptions that the caller keeps between passes, so a value
 * that a pass skips holds what it had before. WriteExitStore goes the other way from a separate
 * TExitState and shares some keys with the reader, such as the port, the status bar and the
 * autosave interval. NewDefaultFrom yields a number that fits TExitState::newDefault, and
 * AnimationChoice reduces the eight animation flags to one index.
 */
#include "main/viewoptions/ViewOptionsCore.h"

#include "main/options/OptionsFile.h"

namespace viewoptions {

using options::OptionId;
using options::OptionReader;

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// order has no effect, because the codes land in a map keyed by option. No key here is also in
// FullReadShortCuts.
const std::vector<OptionId>& EveryPassShortCuts() {
    static const std::vector<OptionId> keys = {
        OptionId::HotKeyHelp,    OptionId::HotKeyText1,  OptionId::HotKeyRtf1,   OptionId::HotKey2Open1,
        OptionId::HotKey2Save1,  OptionId::HotKey2Print1, OptionId::HotKey2Exit1, OptionId::HotKeyRuseng,
        OptionId::HotKeyTra,     OptionId::HotKeyKon,    OptionId::HotKey2Rep1,  OptionId::HotKey2Peror1,
        OptionId::HotKeyTolcht,  OptionId::HotKeyPerenosposlov, OptionId::HotKeyNastr,
        OptionId::HotKeyHot44,   OptionId::HotKeyHot45,  OptionId::HotKeyHot46,  OptionId::HotKeyHot47,
        OptionId::HotKeyHot48,   OptionId::HotKeyHot49,  OptionId::HotKeyHot50,  OptionId::HotKeyHot51,
        OptionId::HotKeyHot52,   OptionId::HotKeyHot53,
    };
    return keys;
}

// ReadViewOptions walks this list only when fullRead is set. A key moved from here to
// EveryPassShortCuts would be reread after a language change too, replacing the code held in
// memory.
const std::vector<OptionId>& FullReadShortCuts() {
    static const std::vector<OptionId> keys = {
        OptionId::HotKeyHot20,     OptionId::HotKeyHot21,    OptionId::HotKeyHot32,   OptionId::HotKeyHot33,
        OptionId::HotKeyHot34,     OptionId::HotKeyHot35,    OptionId::HotKeyHot36,   OptionId::HotKeyHot37,
        OptionId::HotKeyHot38,     OptionId::HotKeyHot39,    OptionId::HotKeyHot40,   OptionId::HotKeyHot41,
        OptionId::HotKeyHot42,     OptionId::HotKeyHot43,    OptionId::HotKeySavecompr, OptionId::HotKeyNewhtml,
        OptionId::HotKeyTethar,    OptionId::HotKeyVerhreg,  OptionId::HotKeyNejreg,  OptionId::HotKeyTimest,
        OptionId::HotKeyDatast,    OptionId::HotKeyTimadatst, OptionId::HotKeyTablsimb, OptionId::HotKeySvethtml,
    };
    return keys;
}

// Runs through all the flags without stopping, so a later one replaces an earlier one. With flags
// 1 and 4 set the result is 4, which is ChickVisNew1 in kAnimationKeys.
int TViewOptions::AnimationChoice() const {
    int choice = -1;
    for (int i = 0; i < int(animation.size()); ++i)
        if (animation[i]) choice = i;
    return choice;
}

// pass and fullRead are independent here: pass picks the reader and decides on the margins,
// fullRead decides on the port, status bar, compression level, caption buttons and the second
// shortcut list. The caller has to pass the same struct again for the skipped values to survive.
void ReadViewOptions(const win::TIniFile& ini, ReaderPass pass, bool fullRead, TViewOptions& o) {
    const OptionReader reader =
        pass == ReaderPass::LanguageChange ? OptionReader::LanguageChange : OptionReader::MainWindow;
    // These three bind the file and the reader of this pass, so that no read below can pick the
    // wrong reader by accident. The port is the one value read without them.
    const auto b = [&](OptionId id) { return options::ReadBool(ini, id, reader); };
    const auto i = [&](OptionId id) { return options::ReadInt(ini, id, reader); };
    const auto t = [&](OptionId id) { return options::ReadText(ini, id, reader); };

    o.dopsymbol = t(OptionId::SymbolsDopsymbol);
    o.fileDirOpen = b(OptionId::ChickFileDirOpen);
    o.desSekFile = b(OptionId::ChickDesSekFile);
    o.bringToFront = b(OptionId::PorametrBringToFront);
    o.desSekFileMSOF = b(OptionId::ChickDesSekFileMSOF);
    o.desSekFileGRF = b(OptionId::ChickDesSekFileGRF);
    o.desSekFileMED = b(OptionId::ChickDesSekFileMED);
    o.desSekFileSYS = b(OptionId::ChickDesSekFileSYS);

    o.deltaHue = i(OptionId::ChickDeltaHue);
    o.brightness = i(OptionId::ChickBrightness);
    o.skinMeny1 = b(OptionId::ChickSkinMeny1);
    o.skinMeny2 = b(OptionId::ChickSkinMeny2);
    o.skinMeny3 = i(OptionId::ChickSkinMeny3);
    o.menuSadow = i(OptionId::ChickMenuSadow);

    o.openfile1 = b(OptionId::ChickOpenfile1);
    o.recentFiles = b(OptionId::ChickRecentFiles);
    o.saundInfoCompress = b(OptionId::ChickSaundInfoCompress);
    o.saveErrorTxt = b(OptionId::ChickSaveErrorTxt);
    o.docSaveWhat = b(OptionId::ChickDOCSaveWhat);
    o.unicodeSaveWhat = b(OptionId::ChickUnicodeSaveWhat);
    o.eclShowMesSave = b(OptionId::ChickEclShowMesSave);
    o.teclShowMesSave = b(OptionId::ChickTeclShowMesSave);
    o.autorep = b(OptionId::ChickAutorep);
    o.offSkin = b(OptionId::ChickOffSkin);

    o.editorHeight = i(OptionId::EditorHeight);

    o.magnitpix = i(OptionId::ChickMagnitpix);
    o.magnit = b(OptionId::ChickMagnit);
    o.tolktxt = b(OptionId::ChickTolktxt);
    o.printSearch = b(OptionId::ChickPrintSearch);
    o.showProgrBAutosave = b(OptionId::ChickShowProgrBAutosave);
    o.extendedConMeny = b(OptionId::ChickExtendedConMeny);
    o.deleteTempFile = b(OptionId::ChickDeleteTempFile);
    o.autoConvertToWin = b(OptionId::ChickAutoConvertToWin);
    o.saveReadOnlyExit = b(OptionId::ChickSaveReadOnlyExit);
    o.autoReadOnlyFile = b(OptionId::ChickAutoReadOnlyFile);
    o.loadedMenuCompressStartFile = b(OptionId::ChickLoadedMenuCompressStartFile);
    o.restartMenuNewLoad = b(OptionId::ChickRestartMenuNewLoad);
    o.loadTextNewEngine = b(OptionId::ChickLoadTextNEWEngine);
    o.loadTextNewEngine2 = b(OptionId::ChickLoadTextNEWEngine2);

    // After a language change the margins are not reread, so o keeps those from start-up.
    if (pass == ReaderPass::Startup) {
        o.marginsBottom = i(OptionId::LangSpillingMarginsBottom);
        o.marginsLeft = i(OptionId::LangSpillingMarginsLeft);
        o.marginsRight = i(OptionId::LangSpillingMarginsRight);
        o.marginsTop = i(OptionId::LangSpillingMarginsTop);
    }

    o.listStyleFonts = b(OptionId::ChickListStyleFonts);
    o.visClock = b(OptionId::ChickVisClock);
    o.saveResFil = b(OptionId::ChickSaveResFil);
    o.dragMode = i(OptionId::TMainFormDragMode);
    o.langAll = t(OptionId::ChickLangAll);

    o.useSSL2 = b(OptionId::ChickUseSSL2);
    o.snd1 = b(OptionId::ChickSnd1);
    o.snd2 = b(OptionId::ChickSnd2);
    o.snd3 = b(OptionId::ChickSnd3);
    o.sndSyle = i(OptionId::ChickSndSyle);
    o.useSSL4 = b(OptionId::ChickUseSSL4);
    o.passWSh = b(OptionId::ChickPassWSh);
    o.useSSL6 = b(OptionId::ChickUseSSL6);
    o.useSSL99 = b(OptionId::ChickUseSSL99);

    // Values that may have changed in memory since start-up. Rereading them on a pass without the
    // full read would put the file's older state over the current one.
    if (fullRead) {
        // The current port is its own fallback: if o.serverPort is 8080 and the file has no entry,
        // it stays 8080.
        o.serverPort = options::ReadInt(ini, OptionId::ServerPort, o.serverPort);
        o.useSSL9 = b(OptionId::ChickUseSSL9);
        o.compressionLevel = i(OptionId::PorametrSeSkinDBRadioGroup1ItemIndex);
        o.butTry = b(OptionId::ChickButTry);
        o.butRoll = b(OptionId::ChickButRoll);
        for (OptionId id : FullReadShortCuts()) o.shortCuts[id] = i(id);
    }
    // Assigning through the map's index adds a key on the first pass and overwrites its code
    // later. Keys that were never read are absent, and ShortCut gives 0 for them.
    for (OptionId id : EveryPassShortCuts()) o.shortCuts[id] = i(id);
    o.timesave = i(OptionId::ChickTimesave);
    o.seSkinEdit16 = i(OptionId::PorametrSeSkinEdit16Text);

    o.useSSL32 = b(OptionId::ChickUseSSL32);
    o.useSim1 = b(OptionId::ChickUseSim1);
    o.poupme = b(OptionId::ChickPoupme);
    o.standHint = b(OptionId::ChickStandHint);
    // The flags share their index with kAnimationKeys, and AnimationChoice returns that same
    // index, so reordering the keys changes which animation wins.
    for (std::size_t k = 0; k < kAnimationKeys.size(); ++k) o.animation[k] = b(kAnimationKeys[k]);

    o.useSim2 = t(OptionId::ChickUseSim2);
    // Slot k holds the text of ChickUseSim(k + 4), so slot 0 is ChickUseSim4 and slot 6 is
    // ChickUseSim10. The loop runs to the size of the destination array, so this list must have at
    // least as many entries.
    const OptionId sim4To10[] = {OptionId::ChickUseSim4, OptionId::ChickUseSim5, OptionId::ChickUseSim6,
                                 OptionId::ChickUseSim7, OptionId::ChickUseSim8, OptionId::ChickUseSim9,
                                 OptionId::ChickUseSim10};
    for (std::size_t k = 0; k < o.useSim4To10.size(); ++k) o.useSim4To10[k] = t(sim4To10[k]);
    // Same scheme with an offset of 11: slot 2 is ChickUseSim13.
    const OptionId sim11To13[] = {OptionId::ChickUseSim11, OptionId::ChickUseSim12, OptionId::ChickUseSim13};
    for (std::size_t k = 0; k < o.useSim11To13.size(); ++k) o.useSim11To13[k] = t(sim11To13[k]);
    o.nemfon = i(OptionId::ChickNemfon);
    o.svetstatbar = i(OptionId::ColorSvetstatbar);

    o.avto = b(OptionId::ChickAvto);
    o.tolkochten = b(OptionId::ChickTolkochten);
    o.svetlin = i(OptionId::ColorSvetlin);

    o.seSkinEdit13 = i(OptionId::PorametrSeSkinEdit13Text);
    o.seSkinEdit14 = t(OptionId::PorametrSeSkinEdit14Text);
    o.fontindText = t(OptionId::PorametrFontindText);
    o.timeAutoReadNedFile = i(OptionId::PorametrTimeAutoReadNedFile);
}

// The loop stops at the first hit among 0 to 2, then 3 overrides it. {false, true, true, false}
// gives 1, and {true, false, false, true} gives 3.
int NewDefaultFrom(const std::array<bool, 4>& checked) {
    int kind = -1;
    for (int k = 0; k < 3 && kind < 0; ++k)
        if (checked[k]) kind = k;
    if (checked[3]) kind = 3;
    return kind;
}

// Works purely from the snapshot in s, so the caller must fill it while the window still has its
// final state. Two keys are written only under a condition and otherwise keep their earlier entry
// in the file.
int WriteExitStore(win::TIniFile& ini, const TExitState& s) {
    options::WriteInt(ini, OptionId::TMainFormLeft, s.frame.left());
    options::WriteInt(ini, OptionId::TMainFormTop, s.frame.top());
    options::WriteInt(ini, OptionId::TMainFormWidth, s.frame.width());
    options::WriteInt(ini, OptionId::TMainFormHeight, s.frame.height());

    options::WriteBool(ini, OptionId::ChickUseSSL, s.keySoundsBox);
    options::WriteBool(ini, OptionId::ChickUseSSL2, s.useSSL2);
    options::WriteBool(ini, OptionId::ChickUseSSL3, s.sidePanelBox);
    options::WriteBool(ini, OptionId::ChickPassWSh, s.passWSh);
    // With -1 nothing is written, so the kind stored earlier remains the default.
    if (s.newDefault >= 0) options::WriteInt(ini, OptionId::ChickNewDef, s.newDefault);
    // While the section is hidden the stored value is left alone. When it is shown, the option
    // counts as on only if the side panel is visible too: optUseSSL4 true with a hidden panel
    // stores false.
    if (s.encryptionSectionVisible)
        options::WriteBool(ini, OptionId::ChickUseSSL4, s.optUseSSL4 && s.sidePanelVisible);

    options::WriteBool(ini, OptionId::ChickUseSSL8, s.statusBarBox);
    options::WriteBool(ini, OptionId::ChickUseSSL9, s.statusBarVisible);
    options::WriteInt(ini, OptionId::ServerPort, s.serverPort);

    options::WriteBool(ini, OptionId::ChickMenGlSkr, s.mainSectionRolled);
    options::WriteBool(ini, OptionId::ChickMenGlSkr3, s.internetSectionRolled);
    options::WriteBool(ini, OptionId::ChickPerenosposlov, s.wordWrap);
    options::WriteText(ini, OptionId::ChickProba, s.openingFile);

    // This is the client height, not the outer height stored from frame above. ReadViewOptions
    // takes it back as editorHeight.
    options::WriteInt(ini, OptionId::EditorHeight, s.clientHeight);
    options::WriteInt(ini, OptionId::EditorWidth, s.clientWidth);

    options::WriteInt(ini, OptionId::ChickTimesave, s.autosaveInterval);
    // The caller gets the value as the file now yields it, not s.autosaveInterval directly.
    return options::ReadInt(ini, OptionId::ChickTimesave);
}

} // namespace viewoptions
