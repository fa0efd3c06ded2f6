#pragma once
// The main window's options as plain values: what the two options readers take from the
// options file, and what the exit store writes back. No window here, so the rules can be
// driven on their own.
#include "main/options/OptionsCatalogue.h"
#include "win/IniFile.h"

#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <vector>

namespace viewoptions {

// Which reader runs: the start-up one or the one after a language change.
enum class ReaderPass { Startup, LanguageChange };

// The menu-animation keys in the order the reader applies them (the last one set wins).
inline constexpr std::array<options::OptionId, 8> kAnimationKeys = {
    options::OptionId::ChickMenyFade, options::OptionId::ChickMenyNone, options::OptionId::ChickMenySlide,
    options::OptionId::ChickMenyRect, options::OptionId::ChickVisNew1,  options::OptionId::ChickVisNew2,
    options::OptionId::ChickVisNew3,  options::OptionId::ChickVisNew4,
};

// Shortcut keys read on every pass, and those read only while the full read is on.
const std::vector<options::OptionId>& EveryPassShortCuts();
const std::vector<options::OptionId>& FullReadShortCuts();

struct TViewOptions {
    // protection and file roads
    bool fileDirOpen = true, desSekFile = false, bringToFront = true;
    bool desSekFileMSOF = false, desSekFileGRF = false, desSekFileMED = false, desSekFileSYS = false;
    // skin values, applied by the theme
    int deltaHue = 0, brightness = 0, skinMeny3 = 0, menuSadow = 0;
    bool skinMeny1 = false, skinMeny2 = false;
    // state boxes and copies
    bool openfile1 = false, recentFiles = true, saundInfoCompress = true, saveErrorTxt = true;
    bool docSaveWhat = true, unicodeSaveWhat = true, eclShowMesSave = true, teclShowMesSave = true;
    bool autorep = true, offSkin = false;
    int editorHeight = 0;
    int magnitpix = 20;
    bool magnit = true, tolktxt = true, printSearch = false, showProgrBAutosave = false, extendedConMeny = false;
    bool deleteTempFile = true, autoConvertToWin = false, saveReadOnlyExit = false, autoReadOnlyFile = false;
    bool loadedMenuCompressStartFile = false, restartMenuNewLoad = true, loadTextNewEngine = false,
         loadTextNewEngine2 = true;
    int marginsBottom = 0, marginsLeft = 0, marginsRight = 0, marginsTop = 0;  // start-up pass only
    bool listStyleFonts = true, visClock = true, saveResFil = true;
    int dragMode = 2;
    QString langAll;
    bool useSSL2 = true, snd1 = true, snd2 = true, snd3 = true;
    int sndSyle = 0;
    bool useSSL4 = true, passWSh = true, useSSL6 = true, useSSL99 = true;
    // kept from the earlier pass unless the full read is on
    int serverPort = 0;
    bool useSSL9 = true;
    int compressionLevel = 0;
    bool butTry = false, butRoll = false;
    // shortcut codes by key; keys of the full read keep their earlier codes otherwise
    std::map<options::OptionId, int> shortCuts;
    int timesave = 6, seSkinEdit16 = 6;
    bool useSSL32 = true, useSim1 = false, poupme = true, standHint = false;
    std::array<bool, 8> animation{};  // in the order of kAnimationKeys
    QString useSim2;
    std::array<QString, 7> useSim4To10;
    std::array<QString, 3> useSim11To13;
    int nemfon = 0, svetstatbar = 0, svetlin = 0;
    QString dopsymbol;
    bool avto = true, tolkochten = true;
    int seSkinEdit13 = 10;
    QString seSkinEdit14, fontindText;
    int timeAutoReadNedFile = 30000;

    int ShortCut(options::OptionId id) const {
        const auto it = shortCuts.find(id);
        return it == shortCuts.end() ? 0 : it->second;
    }
    // The animation radio button that ends up on: the last key that is set; -1 when none.
    int AnimationChoice() const;
};

// Reads every value the reader of that pass reads. While fullRead is off (a language
// change), the port, the status bar, the full-read shortcuts, the compression level and the
// caption buttons keep what `into` held. The port's default is `into.serverPort`.
void ReadViewOptions(const win::TIniFile& ini, ReaderPass pass, bool fullRead, TViewOptions& into);

// What the exit store writes, as the window has it at that moment.
struct TExitState {
    QRect frame;                   // position and outer size
    bool keySoundsBox = true;      // SeSkinCheckBox1
    bool useSSL2 = true;           // OptUseSSL2
    bool sidePanelBox = true;      // SeSkinCheckBox2
    bool passWSh = true;           // TeCheckBox2
    int newDefault = -1;           // 0..3, -1 when no kind of the New menu is checked
    bool encryptionSectionVisible = false;
    bool optUseSSL4 = true;
    bool sidePanelVisible = true;
    bool statusBarBox = true;      // SeSkinCheckBox4
    bool statusBarVisible = true;
    int serverPort = 0;
    bool mainSectionRolled = false, internetSectionRolled = false;
    bool wordWrap = true;
    QString openingFile;           // Edit14
    int clientHeight = 0, clientWidth = 0;
    int autosaveInterval = 6;
};

// Writes the exit store's keys in their order and returns "timesave" as read back
// (default 6), which becomes the autosave interval.
int WriteExitStore(win::TIniFile& ini, const TExitState& state);

// The New menu's kind to store: the first of the first three that is checked, then the
// fourth written over it; -1 when none is checked.
int NewDefaultFrom(const std::array<bool, 4>& checked);

} // namespace viewoptions
