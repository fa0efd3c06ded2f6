// Where each interface text goes: one row per text, naming the controls, menu items,
// actions and tabs that show it. A name the window does not have (yet) is passed over.
#include "main/MainForm.h"

#include "main/NamedObjects.h"
#include "main/interface/InterfaceTexts.h"
#include "main/language/LanguageFile.h"
#include "vcl/Menus.h"

#ifdef ORVIK_MARKUP_AREA
#include "editing/markup/MarkupCore.h"
#endif
#ifdef ORVIK_PRINT_AREA
#include "editing/print/PrintWindows.h"
#endif

#include <QButtonGroup>
#include <QTabWidget>

#include <vector>

using uitexts::Property;

namespace {

using TextOf = QString (*)(const TMainForm&);
using MemberOf = QObject* (*)(TMainForm&);

// A destination: a control by name (every component of that name), or a member of the
// window where names are not unique.
struct Target {
    // Name to look up in the window, or null when the target is given by member; each target has
    // one of the two set.
    const char* name = nullptr;
    // Called anew each time the table is applied, so it yields the pointer the window holds at
    // that moment. A null pointer is allowed, since SetText returns false for it.
    MemberOf member = nullptr;
    // Which text of the object is written. One object can stand in several rows with different
    // properties, as AHMCommandLabel7 does with its caption from one row and its hint from
    // another.
    Property property = Property::Caption;
};

// Holds a function that fetches the text and not the text itself, so the table stays valid when
// the language changes.
struct TextRow {
    TextOf text;
    std::vector<Target> targets;
    // Belongs to the row and not to the text: LngSpelling32 is held back for CustomItem48 but
    // written in both passes as the hint of SeSkinSpeedButton6. After Button4Click alone, rows
    // marked true still show what they showed before.
    bool fullOnly = false;  // set by the creation handler and the second pass only
};

// The lambda captures nothing, so it converts to the plain function pointer TextOf. It reads the
// field when called, which is why a table built once still gives the texts that ReadInterfaceTexts
// loaded last.
#define TEXT(m) [](const TMainForm& f) -> QString { return f.m; }
// The return type is spelled out so that members of different pointer types all convert to
// QObject* and fit the one MemberOf type.
#define MEMBER(m) [](TMainForm& f) -> QObject* { return f.m; }

// For names; every component found under the name gets the caption, so a name shared by two
// components changes both.
Target cap(const char* name) { return {name, nullptr, Property::Caption}; }
// Overload for members: a string literal selects the version above, a MEMBER lambda this one. It
// serves items such as FindItem, whose names are not unique and would reach other objects too.
Target cap(MemberOf member) { return {nullptr, member, Property::Caption}; }
// Takes names only. A hint on a member is written out as a full Target in the table, as for
// Button7.
Target hint(const char* name) { return {name, nullptr, Property::Hint}; }
// Uses one text for both properties. SetText writes the caption first and goes on to the hint only
// if the object took the caption.
Target capHint(const char* name) { return {name, nullptr, Property::CaptionAndHint}; }

// To add a text, add a row, or add a target to the row that already has the text. Rows are applied
// from top to bottom, so if two rows set the same property of the same object, the lower one
// stays. A misspelt name raises no error; it just finds nothing.
const std::vector<TextRow>& textRows() {
    // Built on the first call and shared by ApplyTextTable and TextDestinationNames. Texts joined
    // from several fields have their own lambda instead of TEXT, so they too are joined afresh on
    // each pass.
    static const std::vector<TextRow> rows = {
        // ---- titles of the main menus
        {TEXT(LngMenu9), {cap("File1"), cap("pasteFile"), cap("pasteFileCmd")}},
        {TEXT(LngMenu2), {cap("Edit1")}},
        {TEXT(LngMenu3), {cap("Format1")}},
        {TEXT(LngMenu169), {cap("View1")}},
        {TEXT(LngMenu4), {cap("Insert1")}},
        {TEXT(LngMenu12), {cap("TextMenu")}},
        {TEXT(LngMenu10), {cap("Service1")}},
        {TEXT(LngMenu11), {cap("Help1")}},
        // ---- File menu
        {TEXT(LngMenu35), {cap("NewMenu")}},
        {TEXT(LngMenu36), {cap("OpenFileItem"), cap("FileOpenCmd")}},
        {TEXT(LngMenu1), {cap("CustomItem31")}, true},
        {TEXT(LngMenu37), {cap("Save11fil"), cap("FileSaveCmd")}},
        {TEXT(LngMenu38), {cap("SaveAs11fil"), cap("FileSaveAsCmd")}},
        {TEXT(LngMenu39), {cap("tttttt"), cap("MarginsCmd")}},
        {TEXT(LngMenu40), {cap("pred"), cap("PreviewCmd")}},
        {TEXT(LngMenu41), {cap("PrintItem"), cap("FilePrintCmd")}},
        {TEXT(LngMenu42), {cap("FileExitItem"), cap("FileExitCmd")}},
        {TEXT(LngSpelling31), {cap("CustomItem27"), cap("Action18")}, true},
        {TEXT(LngMenu160), {cap("CustomItem179")}, true},
        // ---- File > New and the New pop-up menu
        {TEXT(LngMenu43), {cap("TxtSaveFile1"), cap("Filen2"), cap("CustomItem113")}},
        {TEXT(LngMenu44), {cap("RTFNEWFIL"), cap("FileNewCmd"), cap("CustomItem114")}},
        {TEXT(LngSpelling32), {cap("CustomItem48"), cap("Action19"), cap("CustomItem115")}, true},
        {[](const TMainForm& f) { return f.LngMenu43 + QStringLiteral(" (Unicode)"); },
         {cap("CustomItem193"), cap("CustomItem198")}},
        // ---- Edit menu and the context menus
        {TEXT(LngMenu46), {cap("CustomItem69"), cap("MenuItem1")}},
        {TEXT(LngMenu47), {cap("CustomItem70"), cap("MenuItem2"), cap("TeItem2")}},
        {TEXT(LngMenu48), {cap("CustomItem71"), cap("MenuItem3"), cap("TeItem3")}},
        {TEXT(LngMenu49), {cap("N1_OLD_OLD")}},
        {TEXT(LngMenu50), {cap("CustomItem75"), cap("CustomItem3"), cap("TeItem7")}},
        {TEXT(LngMenu51), {cap(MEMBER(FindItem)), cap("rvActionFind1")}},
        {TEXT(LngMenu89), {cap(MEMBER(FindNextItem)), cap("rvActionFindNext1")}},
        {TEXT(LngMenu52), {cap(MEMBER(ReplaceItem)), cap("rvActionReplace1")}},
        {TEXT(LngMenu86), {cap("per"), cap("perCmd")}},
        {TEXT(LngMenu73), {cap("instbook"), cap("Action28")}},
        {TEXT(LngMenu74), {cap("perebook"), cap("Action29")}},
        {TEXT(LngMenu53), {cap("prover")}},
        {TEXT(LngMenu54), {cap("paror")}},
        {TEXT(LngSpelling35), {cap("Action20"), cap("CustomItem44"), cap("CustomItem42"), capHint("Label4")}},
        // ---- Format and View menus
        {TEXT(LngSpelling28), {cap("CustomItem4"), cap("tolchten")}},
        {TEXT(LngAnother4), {cap("pere"), cap("perenos")}},
        {TEXT(LngAnother5), {cap("CustomItem111")}},
        {TEXT(LngMenu149), {cap("CustomItem159")}},
        {TEXT(LngParamLinA), {cap("CustomItem210")}},
        {TEXT(LngParamStrokSost), {cap("CustomItem209")}},
        // ---- Insert menu
        {TEXT(LngMenu5), {cap("CustomItem6"), cap("Action24")}},
        {TEXT(LngMenu6), {cap("CustomItem7"), cap("Action25")}},
        {TEXT(LngMenu7), {cap("CustomItem8"), cap("Action23")}},
        {TEXT(LngMenu8), {cap("CustomItem9")}},
        {TEXT(LngMenu15), {cap("CustomItem34"), cap("Action26")}, true},
        {TEXT(LngMenu141), {cap("CustomItem116")}},
        {TEXT(LngMenu162), {cap("CustomItem165")}, true},
        // ---- Text menu ("Another" 12 is kept joined with " TXT" already)
        {TEXT(LngAnother12), {cap("CustomItem20")}},
        {TEXT(LngAnother14), {cap("CustomItem21"), cap("ActionHotKey20")}},
        {TEXT(LngAnother15), {cap("CustomItem22"), cap("ActionHotKey21")}},
        {TEXT(LngMenu58), {cap("mastershif")}},
        {TEXT(LngAnother13), {cap("RegisterMenu")}},
        {TEXT(LngAnother16), {cap("CustomItem24"), cap("Action21")}},
        {TEXT(LngAnother17), {cap("CustomItem25"), cap("Action22")}},
        {TEXT(LngMenu164), {cap("CustomItem182")}},
        {TEXT(LngMenu165), {cap("CustomItem183")}},
        {TEXT(LngMenu16), {cap("CustomItem35")}, true},
        {TEXT(LngMenu103), {cap("NumberWordsMenu")}, true},
        {TEXT(LngMenu166), {cap("NumbersMenu")}, true},
        {TEXT(LngMenu139), {cap("CustomItem56")}, true},
        {TEXT(LngMenu140), {cap("CustomItem92")}, true},
        {TEXT(LngMenu167), {cap("CustomItem200")}, true},
        {TEXT(LngMenu168), {cap("CustomItem201")}, true},
        {TEXT(LngSpelling34), {cap("CustomItem46")}},
        {TEXT(LngSpelling33), {cap("CustomItem47"), cap("Action27")}},
        {TEXT(LngMenu131), {cap("CustomItem43")}},
        {TEXT(LngMenu135), {cap(MEMBER(CustomItem55))}},
        {TEXT(LngMenu170), {cap("MiscTextMenu")}},
        {TEXT(LngMenu171), {cap("CustomItem213")}},
        // ---- Service menu
        {TEXT(LngAnother1), {cap("Action1")}},
        {TEXT(LngAnother2), {cap("N17"), cap("Action2")}},
        {TEXT(LngMenu59), {cap("toemail")}},
        {TEXT(LngMenu132), {cap("CustomItem93"), cap("CustomItem93Cmd")}},
        {TEXT(LngMenu142), {cap("CustomItem152")}},
        {TEXT(LngSpelling91), {cap("CustomItem180")}},
        {TEXT(LngAnother3), {cap("CustomItem512"), cap("param1")}},
        {TEXT(LngMenu134), {cap("CustomItem57")}},
        {TEXT(LngMenu133), {cap("AdditionalMenuItem")}},
        {[](const TMainForm& f) { return f.LngSpelling26 + QStringLiteral(" + ") + f.LngSpelling27; },
         {cap("CustomItem18"), cap("CustomItem189")}},
        {TEXT(LngMenu72), {cap("CustomItem26"), cap("CustomItem190")}},
        {TEXT(LngMenu96), {cap("CustomItem33"), cap("CustomItem191")}},
        // ---- Help menu, tray menu, protection menu
        {TEXT(LngMenu55), {cap("N20"), cap("Spr")}},
        {TEXT(LngMenu56), {cap("gcg1")}},
        {TEXT(LngMenu57), {cap("N22"), cap("TrayAboutItem")}},
        {TEXT(LngMenu29), {cap("Otchet"), cap("otch")}},
        {TEXT(LngMenu106), {cap("N5")}},
        {TEXT(LngSymbolsZakrit), {cap("TrayCloseItem"), cap("Button35")}},
        {TEXT(LngParameters48), {cap("N19")}},
        {TEXT(LngParameters49), {cap("N21")}},
        {TEXT(LngParameters50), {cap("N31")}},
        {TEXT(LngParameters51), {cap("N41")}},
        {TEXT(LngParameters52), {cap("N110")}},
        // ---- the ">>>" menu
        {TEXT(LngMenu107), {cap("N111")}},
        {TEXT(LngMenu108), {cap("N22Italic")}},
        {TEXT(LngMenu109), {cap("N32")}},
        {TEXT(LngMenu110), {cap("N42")}},
        {TEXT(LngMenu111), {cap("N51")}},
        {TEXT(LngMenu112), {cap("N61")}},
        {TEXT(LngMenu113), {cap("N71")}},
        {TEXT(LngMenu114), {cap("N112")}},
        {TEXT(LngMenu115), {cap("N25")}},
        {TEXT(LngMenu116), {cap("N33")}},
        // ---- tool-bar hints (the button named RightAlign centres, CenterAlign aligns right)
        {TEXT(LngSpelling12h), {hint("BoldButton"), hint("SeSkinSpeedButton9")}},
        {TEXT(LngSpelling13h), {hint("ItalicButton"), hint("SeSkinSpeedButton10")}},
        {TEXT(LngSpelling14h), {hint("UnderlineButton"), hint("SeSkinSpeedButton14")}},
        {TEXT(LngSpelling15h), {hint("LeftAlign")}},
        {TEXT(LngSpelling16h), {hint("RightAlign")}},
        {TEXT(LngSpelling17h), {hint("CenterAlign")}},
        {TEXT(LngSpelling18h), {hint("BulletsButton")}},
        {TEXT(LngSpelling19h), {hint("SeSkinSpeedButton7")}},
        {TEXT(LngSpelling2h), {hint("ToolButton24"), hint("AHMCommandLabel7")}},
        {TEXT(LngSpelling4h), {hint("ToolButton22"), hint("AHMCommandLabel3")}},
        {TEXT(LngSpelling6h), {hint("SeSkinSpeedButton1"), hint("AHMCommandLabel6")}},
        {TEXT(LngSpelling7h), {hint("ToolButton23")}},
        {TEXT(LngSpelling8h), {hint("SeSkinSpeedButton2"), hint("AHMCommandLabel5")}},
        {TEXT(LngAnother6h), {hint("SeSkinSpeedButton4")}},
        {TEXT(LngAnother7h), {hint("SeSkinSpeedButton3")}},
        {TEXT(LngAnother8h), {hint("SeSkinSpeedButton5")}},
        {TEXT(LngAnother9h), {hint("SeSkinSpeedButton11")}},
        {TEXT(LngAnother10h), {hint("SeSkinSpeedButton12")}},
        {TEXT(LngAnother11h), {hint("SeSkinSpeedButton13")}},
        {TEXT(LngMenu148), {hint("RedoBtn")}},
        {TEXT(LngMenu27), {hint("SeSkinSpeedButton62")}},
        {TEXT(LngMenu28), {hint("SeSkinSpeedButton61")}},
        {TEXT(LngMenu144), {hint("TeEffectSpeedButton7")}},
        {TEXT(LngMenu145), {hint("TeEffectSpeedButton8")}},
        {TEXT(LngMenu150), {hint("TeEffectSpeedButton9")}},
        {TEXT(LngMenu151), {hint("SuperscriptBtn")}},
        {TEXT(LngMenu152), {hint("SubscriptBtn")}},
        {TEXT(LngSpelling108), {hint("TeEffectSpeedButton6")}},
        {TEXT(LngSpelling32), {hint("SeSkinSpeedButton6")}},
        {TEXT(LngSpelling107), {hint("TeEffectSpeedButton11"), hint("TeEffectSpeedButton10"), cap("CustomItem148")}, true},
        // ---- side panel
        {TEXT(LngSpelling26), {cap("SeSkinPanel2Title")}},
        {TEXT(LngSpelling27), {cap("SeSkinPanel3Title")}},
        {TEXT(LngSpelling1), {cap("AHMCommandLabel8")}},
        {TEXT(LngSpelling1h), {hint("AHMCommandLabel8")}},
        {TEXT(LngSpelling2), {cap("AHMCommandLabel7")}},
        {TEXT(LngSpelling4), {cap("AHMCommandLabel3")}},
        {TEXT(LngSpelling5), {cap("AHMCommandLabel4")}},
        {TEXT(LngSpelling5h), {hint("AHMCommandLabel4")}},
        {TEXT(LngSpelling6), {cap("AHMCommandLabel6")}},
        {TEXT(LngSpelling8), {cap("AHMCommandLabel5")}},
        {TEXT(LngSpelling31), {cap("AHMCommandLabel9")}},
        {TEXT(LngSpelling31h), {hint("AHMCommandLabel9")}},
        {TEXT(LngSpelling30), {cap(MEMBER(Button7))}, true},
        {TEXT(LngSpelling30h), {{nullptr, MEMBER(Button7), Property::Hint}}, true},
        {TEXT(LngMenu38), {cap("AHMCommandLabel2")}},
        {TEXT(LngSpelling7h), {hint("AHMCommandLabel2")}},
        {[](const TMainForm& f) { return f.LngSpelling5 + QStringLiteral(" (Unicode)"); }, {capHint("TeLabel3")}},
        {TEXT(LngMenu160), {cap("TeLabel2")}},
        {TEXT(LngMenu161), {hint("TeLabel2")}},
        {TEXT(LngSpelling32), {capHint("AHMIEButton1")}},
        {TEXT(LngSpelling10h), {hint("AHMClock3")}},
        {TEXT(LngMenu90), {hint("ProgressBar2")}},
        {TEXT(LngMenu87), {cap("SeSkinButton1")}},
        {TEXT(LngMenu88), {cap("Button56")}},
        {TEXT(LngSpelling25), {cap("InternetNoteLabel")}},
        {TEXT(LngMenu60), {cap("Label5")}},
        {TEXT(LngMenu61), {cap("Label6")}},
        {TEXT(LngMenu143), {cap("TeCheckBox2")}},
        {TEXT(LngAnother14), {cap("Button36")}},
        {TEXT(LngAnother15), {cap("Button37")}},
        {TEXT(LngAnother18), {cap("Button43")}},
        {TEXT(LngSpelling47), {cap("SeSkinRadioGroup1")}},
        {TEXT(LngMenu102), {cap("SeSkinButton3")}},
        {TEXT(LngMenu95), {cap("SeSkinButton4")}},
        // ---- progress panel and the screen-tuning notice
        {TEXT(LngMenu18), {cap("Panel5"), cap("Panel5Text")}, true},
        {TEXT(LngMenu75), {cap("Label7")}},
        // ---- status-bar panes: the command's name, then the double-click instruction
        {[](const TMainForm& f) { return f.LngAnother4 + QLatin1Char('|') + f.LngMenu104; }, {hint("RzStatusPane3")}},
        {[](const TMainForm& f) { return f.LngSpelling28 + QLatin1Char('|') + f.LngMenu105; }, {hint("RzStatusPane4")}},
    };
    // The table is static, so callers may keep the reference; it is const and no pass alters it.
    return rows;
}

#ifdef ORVIK_MARKUP_AREA
// Tabs of the markup palette, in order.
QString language::TMainFormTexts::* const kPaletteTabs[] = {
    &TMainForm::LngMenu19, &TMainForm::LngMenu20, &TMainForm::LngMenu21, &TMainForm::LngMenu22, &TMainForm::LngMenu23,
    &TMainForm::LngMenu24, &TMainForm::LngMenu25, &TMainForm::LngMenu26, &TMainForm::LngWab13,
};
#endif

// Every component of the name; a widget of that name only when no component has it (a
// control and its widget share the name).
QList<QObject*> namedTargets(TMainForm& form, const TNamedObjects& named, const char* name) {
    // The table's names are plain ASCII identifiers, so Latin-1 conversion gives them unchanged.
    const QString n = QString::fromLatin1(name);
    // May mix components with plain Qt objects, and may be empty when nothing has the name at this
    // moment.
    const QList<QObject*> all = named.Named(n);
    QList<QObject*> found;
    for (QObject* o : all)
        if (qobject_cast<vcl::TComponent*>(o)) found << o;
    // Reached with an empty result only when no component has the name. A control and its widget
    // therefore give one target, the control, and the text goes through its SetCaption or SetHint.
    // Two components of one name give two targets, but three bare widgets give just one.
    if (found.isEmpty() && !all.isEmpty()) {
        // of several widgets of the name, the one the window's own search finds first
        if (all.size() == 1) found << all.front();
        else if (QObject* o = form.findChild<QObject*>(n)) found << o;
    }
    // An empty list is a normal result: the callers loop over it and so do nothing.
    return found;
}

} // namespace

// Lists the names in textRows() alone. The palette buttons and the hidden compression group, which
// ApplyTextTable handles after the rows, are not added here.
QStringList uitexts::TextDestinationNames() {
    QStringList names;
    // Targets given by member carry no name and are left out, so FindItem does not appear while
    // rvActionFind1 from the same row does.
    for (const TextRow& row : textRows())
        for (const Target& t : row.targets)
            if (t.name) names << QString::fromLatin1(t.name);
    // Needed because a control with separate caption and hint rows is collected twice, for example
    // AHMCommandLabel8. The first occurrence keeps its place.
    names.removeDuplicates();
    return names;
}

// Writes the Lng fields as they are now, so ReadInterfaceTexts has to run first. Results of
// SetText are ignored on purpose of the table's design: an object that cannot take the text is
// passed over and the remaining targets are still served.
void TMainForm::ApplyTextTable(TextPass pass) {
    // Made once per call and used for every lookup below, in place of a new one for each name.
    const TNamedObjects named(*this);
    for (const TextRow& row : textRows()) {
        // Any pass other than Full skips the marked rows. In Button3Click the first pass, run
        // through Button4Click, leaves them out and the Full pass that follows fills them in.
        if (row.fullOnly && pass != TextPass::Full) continue;
        // Fetched once per row, so all its targets get the same string even when it is joined from
        // several fields.
        const QString text = row.text(*this);
        for (const Target& t : row.targets) {
            if (t.member) uitexts::SetText(t.member(*this), t.property, text);
            else
                for (QObject* o : namedTargets(*this, named, t.name)) uitexts::SetText(o, t.property, text);
        }
    }
#ifdef ORVIK_MARKUP_AREA
    // Texts and tabs are paired by position: i = 0 takes LngMenu19 and i = 8 takes LngWab13.
    // Moving a tab means moving its entry in kPaletteTabs. If the control has fewer than nine
    // tabs, SetText refuses the surplus indexes and nothing else changes.
    if (SeSkinTabControl3)
        for (int i = 0; i < static_cast<int>(std::size(kPaletteTabs)); ++i)
            uitexts::SetText(SeSkinTabControl3, Property::Tab, this->*kPaletteTabs[i], i);
    // The tag buttons' hints, by the palette's own table.
    for (const markup::TagCommand& c : markup::TagCommands())
        if (c.hint)
            for (QObject* o : namedTargets(*this, named, c.button)) uitexts::SetText(o, Property::Hint, this->*c.hint);
    // Runs after the tag table's loop, so these two hints are the ones that stay if that table
    // names the buttons as well. Both pairs must have the same type, or the braced list could not
    // be looped over.
    for (const auto& [button, text] : {std::pair{"SeSkinSpeedButton56", &TMainForm::LngWabColor3},
                                       std::pair{"SeSkinSpeedButton57", &TMainForm::LngWabColor4}})
        for (QObject* o : namedTargets(*this, named, button)) uitexts::SetText(o, Property::Hint, this->*text);
#endif
#ifdef ORVIK_ARCHIVE_AREA
    // The compression level groups: the side panel's and the hidden one.
    const QStringList levels = uitexts::CompressionLevelTexts(*this);
    // i serves both as the position in the list and as the button id in the group, so the buttons
    // need the ids 0 to 8. With i = 3 the button of id 3 gets the BZIP heading.
    for (int i = 0; i < levels.size(); ++i) {
        // ApplyOptionSettings checks the stored level's button by the same id, so changing the
        // order of the texts would change what a stored level appears to mean.
        uitexts::SetText(SeSkinRadioGroup1, Property::GroupItem, levels[i], i);
        // Reached by name, unlike the side panel's group, which is a member. It takes the same
        // texts at the same ids, so both groups stay in step.
        for (QObject* o : namedTargets(*this, named, "SeSkinDBRadioGroup1")) uitexts::SetText(o, Property::GroupItem, levels[i], i);
    }
#endif
}

// Joins Lng fields, so it belongs after ReadInterfaceTexts; Button4Click also runs it after the
// options are read. Without the documents area it does nothing, and callers need no condition of
// their own.
void TMainForm::ApplyOpenDialogFilter() {
#ifdef ORVIK_DOCUMENTS_AREA
    // The window itself is passed as the set of texts. The content of Edit39 is taken at this
    // moment, so a later change to it reaches the dialog only with another call.
    OpenDialog.Filter = uitexts::OpenDialogFilter(*this, Edit39->Text());
#endif
}

// Loads the texts into the window's fields without putting them on the controls; that takes
// ApplyTextTable afterwards. Button4Click calls it on both sides of ReadOptionsFile, so the last
// read uses the language name in force after the options were read.
void TMainForm::ReadInterfaceTexts() {
    // OptLangAll is turned into a path on each call, so a new value takes effect with the next
    // call and not before.
    language::ReadConfiguration(language::LanguageFilePath(OptLangAll), *this);
#ifdef ORVIK_PRINT_AREA
    // A standard exception from the preview window ends here, so the language change goes on; the
    // fields have already been read by then. Exceptions of other types still reach the caller.
    try {
        // The preview window may not exist, hence the test. The click comes after the read, so a
        // handler that uses the window's texts finds the new ones.
        if (frmPreview) frmPreview->Button7->Click();
    } catch (const std::exception&) {
    }
#endif
}
