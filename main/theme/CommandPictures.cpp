// Pictures of the tool buttons and menu commands, by freedesktop icon name, drawn in the
// text colour of the current skin; drawn again whenever a skin or theme is applied.
#include "main/MainForm.h"
#include "main/NamedObjects.h"

#include "theme/CommandIcons.h"
#include "vcl/Controls.h"
#include "win/Paths.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>

namespace {

// Both names are plain string literals, turned into QString at lookup, so the table can be
// constexpr and costs nothing to build at start.
struct Picture {
    const char* object;  // a tool button, menu item or action of the window
    const char* icon;
};

// The entries are applied from top to bottom, so if an object were listed twice the later icon
// would stay. Several objects may share one icon, as a command can have a tool button, a menu item
// and an action. The names must match the objects' names exactly; a misspelt one raises no error
// here, its picture just stays unset.
constexpr Picture kPictures[] = {
    // file tool bar
    {"TeEffectSpeedButton6", "document-new"},
    {"SeSkinSpeedButton1", "x-office-document"},
    {"SeSkinSpeedButton3", "text-x-generic"},
    {"ToolButton22", "document-open"},
    {"ToolButton23", "document-save"},
    {"PrintToolButton", "document-print"},
    {"SeSkinSpeedButton4", "document-print-preview"},
    {"ToolButton24", "tools-check-spelling"},
    {"TeEffectSpeedButton11", "insert-text"},
    {"TeEffectSpeedButton10", "insert-text"},
    {"SeSkinSpeedButton6", "insert-link"},
    // formatting bars
    {"SeSkinSpeedButton5", "edit-cut"},
    {"SeSkinSpeedButton11", "edit-copy"},
    {"SeSkinSpeedButton12", "edit-paste"},
    {"SeSkinSpeedButton13", "edit-undo"},
    {"RedoBtn", "edit-redo"},
    {"BoldButton", "format-text-bold"},
    {"ItalicButton", "format-text-italic"},
    {"UnderlineButton", "format-text-underline"},
    {"SeSkinSpeedButton7", "format-text-strikethrough"},
    {"LeftAlign", "format-justify-left"},
    {"RightAlign", "format-justify-center"},  // the button named RightAlign centres
    {"CenterAlign", "format-justify-right"},
    {"TeEffectSpeedButton13", "format-justify-fill"},
    {"BulletsButton", "view-list-bullet"},
    {"SeSkinSpeedButton62", "format-indent-less"},
    {"SeSkinSpeedButton61", "format-indent-more"},
    {"TeEffectSpeedButton7", "value-increase"},
    {"TeEffectSpeedButton8", "value-decrease"},
    {"OvcColorComboBox1", "color-select"},
    {"TeEffectSpeedButton9", "edit-select"},
    {"TeEffectSpeedButton15", "format-text-plaintext"},
    {"TeEffectSpeedButton12", "view-grid"},
    {"SeSkinSpeedButton66", "view-reveal"},
    {"SeSkinSpeedButton8", "go-jump"},
    // menu commands
    {"FileOpenCmd", "document-open"},
    {"OpenFileItem", "document-open"},
    {"CustomItem31", "document-open-recent"},
    {"FileSaveCmd", "document-save"},
    {"Save11fil", "document-save"},
    {"FileSaveAsCmd", "document-save-as"},
    {"SaveAs11fil", "document-save-as"},
    {"MarginsCmd", "document-page-setup"},
    {"tttttt", "document-page-setup"},
    {"PreviewCmd", "document-print-preview"},
    {"pred", "document-print-preview"},
    {"FilePrintCmd", "document-print"},
    {"PrintItem", "document-print"},
    {"FileExitCmd", "application-exit"},
    {"FileExitItem", "application-exit"},
    {"Filen2", "text-x-generic"},
    {"TxtSaveFile1", "text-x-generic"},
    {"FileNewCmd", "x-office-document"},
    {"RTFNEWFIL", "x-office-document"},
    {"CustomItem67", "edit-undo"},
    {"EditRedoItem", "edit-redo"},
    {"CustomItem69", "edit-cut"},
    {"MenuItem1", "edit-cut"},
    {"TeItem1", "edit-cut"},
    {"CustomItem70", "edit-copy"},
    {"MenuItem2", "edit-copy"},
    {"TeItem2", "edit-copy"},
    {"CustomItem71", "edit-paste"},
    {"MenuItem3", "edit-paste"},
    {"TeItem3", "edit-paste"},
    {"N1_OLD_OLD", "edit-delete"},
    {"rvActionSelectAll1", "edit-select-all"},
    {"CustomItem75", "edit-select-all"},
    {"rvActionFind1", "edit-find"},
    {"rvActionReplace1", "edit-find-replace"},
    {"prover", "tools-check-spelling"},
    {"CustomItem111", "font-select"},
    {"CustomItem165", "insert-image"},
    {"CustomItem9", "accessories-character-map"},
    {"CustomItem34", "accessories-character-map"},
    {"toemail", "mail-send"},
    {"param1", "preferences-system"},
    {"CustomItem512", "preferences-system"},
    {"Action1", "x-office-calendar"},
    {"Spr", "help-contents"},
    {"N20", "help-contents"},
    {"N22", "help-about"},
    {"CustomItem148", "insert-text"},
};

// Puts the icon on whatever kind of object the name led to, trying the vcl wrappers before the
// bare Qt classes. The first cast that fits decides, and an object of no listed kind is left alone
// without a message.
void setIcon(QObject* o, const QIcon& icon) {
    if (auto* control = qobject_cast<vcl::TControl*>(o)) {
        // The wrapper is no button itself, so its widget is asked. A control with no widget or
        // with a widget of another kind gets no icon, and the later branches are not tried for it.
        if (auto* button = qobject_cast<QAbstractButton*>(control->Widget())) button->setIcon(icon);
    } else if (auto* item = qobject_cast<vcl::TMenuItem*>(o)) {
        // A menu item shows its picture through its QAction, so the icon is set there and not on
        // the wrapper.
        item->Action()->setIcon(icon);
    } else if (auto* action = qobject_cast<vcl::TAction*>(o)) {
        action->Qt()->setIcon(icon);
    } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        button->setIcon(icon);
    } else if (auto* qaction = qobject_cast<QAction*>(o)) {
        qaction->setIcon(icon);
    }
}

} // namespace

// Safe to repeat in the sense that each run sets every found icon afresh: nothing is remembered
// between runs. It reads the form's palette, so a caller that changes the skin has to do so before
// calling.
void TMainForm::ApplyCommandIcons() {
    // Comes before the loop because the CommandIcon calls there draw from what is set up here.
    theme::InitCommandIcons(win::ProgramFolder());
    const QColor buttonText = palette().color(QPalette::ButtonText);
    const QColor menuText = palette().color(QPalette::WindowText);
    // One lookup object serves the whole table, and it is made anew on each run so that controls
    // created since the last run can be found.
    const TNamedObjects named(*this);
    for (const Picture& p : kPictures) {
        // One name can lead to several objects, and each of them gets the icon.
        for (QObject* o : named.Named(QString::fromLatin1(p.object))) {
            // Decides the colour only. Filen2, for example, is a vcl::TAction, so its
            // "text-x-generic" picture is drawn in menuText and set through the action branch of
            // setIcon; controls, bare buttons and bare QActions get buttonText.
            const bool inMenu = qobject_cast<vcl::TMenuItem*>(o) || qobject_cast<vcl::TAction*>(o);
            setIcon(o, theme::CommandIcon(QString::fromLatin1(p.icon), inMenu ? menuText : buttonText));
        }
    }
}
