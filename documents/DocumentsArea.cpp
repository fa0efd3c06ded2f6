// The documents area of the main window: its controls, the File menu commands and the
// shared state of the documents roads.
#include "richview/PageEditor.h"
#include "DocumentGlobals.h"
#include "StatusGlyph.h"
#include "main/MainForm.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"
#include "win/Paths.h"

#include <QDropEvent>
#include "vcl/CommonDialogs.h"
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include "vcl/Application.h"
#include <QWidget>

#include "core/Autosave.h"

// Builds the document buttons, status bar panes, protection popup and File menu of the main window
// and wires their events to TMainForm handlers. The globals carry state between the opening and
// saving roads, which read and reset them as a file moves through. Dropped files come in through
// an event filter that passes local paths to WMDropFiles. Controls built elsewhere are reached by
// object name through namedObject, and the helpers around it do nothing, or give an empty answer,
// for a name that is not found. createDocumentsArea must run after the controls it merely wires,
// since it uses their pointers unchecked.
int UnicodeDocument = 0;
int SaveAsUnicode = 0;
int SaveAsConfirmed = 0;
int SaveAsEncoding = 0;
int KeepUndoOnSave = 0;
int TeclSaveInPlace = 0;
int HideArchiveSaveMessage = 0;
int OpeningFile = 0;
int ProtectionOverride = 0;
// Raised by Button46Click while its file dialog is up, and just when avt is checked.
int DialogOpen = 0;
// 1 just while Button80Click runs Button86Click for a file of unknown type. It keeps Button86Click
// from replacing the "error" format word, which the loader tests later.
int ForcedPlainReading = 0;
QString BackupSuffix;
// The type list entry that the current extension matched. Button80Click reads an empty entry or a
// bare ";" as no usable match, even when a format handler has run.
QString MatchedTypeEntry;

bool OptDesSekFileMSOF = false, OptDesSekFileGRF = false, OptDesSekFileMED = false, OptDesSekFileSYS = false;
bool OptDOCSaveWhat = true, OptUnicodeSaveWhat = true, OptAutoReadOnlyFile = false, OptRestartMenuNewLoad = true,
     OptShowProgrBAutosave = false;
int OptTimesave = 6;
int OptPorametrSeSkinEdit16Text = 6;
int OptPorametrTimeAutoReadNedFile = 30000;
QString OptPorametrFontindText = QStringLiteral("Arial");
// An index of -1 for OptCodingTextOfficeImportAllTextOpen means that no converter is chosen:
// Button5Click then passes a file of unknown type on to its own readers.
int OptCodingTextOfficeImportDocNormal = -1, OptCodingTextOfficeImportDoc95 = -1, OptCodingTextOfficeImportWri = -1,
    OptCodingTextOfficeImportAllTextOpen = -1, OptCodingTextOfficeImportDocx = -1, OptCodingTextOfficeImportDocm = -1;

namespace {
// Files dropped on the main window go to the open road (the window accepts drops when
// the option for it is on).
class DropFilter : public QObject {
public:
    // The form is the parent, so Qt deletes the filter together with the form and the form_
    // reference does not outlive its target.
    explicit DropFilter(TMainForm& form) : QObject(&form), form_(form) {}
    // Returning true ends the handling of an event, so the form's own drag and drop handlers do
    // not see the two kinds taken here. Events of other objects and of other kinds pass through
    // untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &form_) return false;
        if (event->type() == QEvent::DragEnter) {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // A drag without URLs, such as a piece of selected text, is not accepted here.
            if (e->mimeData()->hasUrls()) e->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            QStringList files;
            // URLs that are not local, such as a picture dragged from a web page, are skipped. The
            // list can end up empty, and WMDropFiles returns at once for that.
            for (const QUrl& url : static_cast<QDropEvent*>(event)->mimeData()->urls())
                if (url.isLocalFile()) files << url.toLocalFile();
            // WMDropFiles may leave through vcl::Abort when it refuses a file. The lambda borrows
            // the local list by reference, so it has to run before this event handler returns.
            vcl::Dispatch(&form_, [&] { form_.WMDropFiles(files); });
            return true;
        }
        return false;
    }

private:
    TMainForm& form_;
};
} // namespace

// Meant to run once: a second run would insert the File menu entries again and replace the member
// pointers with new controls.
void TMainForm::createDocumentsArea() {
    installEventFilter(new DropFilter(*this));
    // With drops off on the editor, Qt offers the drag to a parent widget that accepts drops,
    // which leads it to the filter above.
    rve_2->setAcceptDrops(false);  // dropped files open as documents
    // Makes a button owned by the form. A null handler leaves OnClick unset, as for Button57 and
    // Button60, which serve without a click action from here.
    const auto button = [this](const char* name, const char* caption, void (TMainForm::*handler)(QObject*)) {
        auto* b = new vcl::TButton(this, QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        if (handler) b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        return b;
    };
    Button5 = button("Button5", "", &TMainForm::Button5Click);
    Button23 = button("Button23", "", &TMainForm::Button23Click);
    Button25 = button("Button25", "For formats html", &TMainForm::Button25Click);
    Button46 = button("Button46", "", &TMainForm::Button46Click);
    Button49 = button("Button49", "For formats rtf", &TMainForm::Button49Click);
    Button57 = button("Button57", "3", nullptr);
    Button60 = button("Button60", "", nullptr);
    Button81 = button("Button81", "", &TMainForm::Button81Click);
    Button86 = button("Button86", "For formats TxT", &TMainForm::Button86Click);
    Button87 = button("Button87", "", &TMainForm::Button87Click);
    Kodopredeleniy = button("Kodopredeleniy", "", &TMainForm::KodopredeleniyClick);

    // From here to CustomItem4 the controls already exist; they just receive their handlers.
    Button67->OnClick = [this](QObject* s) { Button67Click(s); };
    Button80->OnClick = [this](QObject* s) { Button80Click(s); };
    Button83->OnClick = [this](QObject* s) { Button83Click(s); };
    Button26->OnClick = [this](QObject* s) { Button26Click(s); };
    Button58->OnClick = [this](QObject* s) { Button58Click(s); };
    Button6->OnClick = [this](QObject* s) { Button6Click(s); };
    Button97->OnClick = [this](QObject* s) { Button97Click(s); };
    B2->OnClick = [this](QObject* s) { B2Click(s); };
    CheckBox6->OnClick = [this](QObject* s) { CheckBox6Click(s); };
    avt->OnClick = [this](QObject* s) { avtClick(s); };
    CustomItem4->OnClick = [this](QObject* s) { CustomItem4Click(s); };

    Edit12 = new vcl::TEdit(this, QStringLiteral("Edit12"));
    // The enabled state of this pair tells which kind of document is open. Button86Click and
    // Button25Click enable RzStatusPane5 and disable RzStatusPane6, and Button49Click does the
    // reverse, so a change to one must go with a change to the other.
    RzStatusPane5 = new vcl::TPanel(this, QStringLiteral("RzStatusPane5"));
    RzStatusPane6 = new vcl::TPanel(this, QStringLiteral("RzStatusPane6"));
    RzStatusPane5->SetEnabled(false);  // a new document is rich text

    // Timers of this area.
    Timer7->OnTimer = [this](QObject* s) { Timer7Timer(s); };
    Timer8->OnTimer = [this](QObject* s) { Timer8Timer(s); };
    Timer13->OnTimer = [this](QObject* s) { Timer13Timer(s); };
    // Button46Click and WMDropFiles set the Tag of this timer back to 0 for a newly opened file.
    // At 3838 ticks a minute one tick comes about every 15.6 ms (60000 / 3838).
    Timer18->OnTimer = [this](QObject* s) { Timer18Timer(s); };
    Timer20->OnTimer = [this](QObject* s) { Timer20Timer(s); };
    // The countdown counts 3838 ticks a minute, as the system's timer granularity gave it.
    Timer18->SetInterval(documents::kAutosaveTickMs);

    // Status bar.
    auto* bar = statusBar();
    // The object name is what findChild matches, so these labels can also be reached through
    // namedObject. Moving them into the status bar keeps them below the form, and the search is
    // recursive.
    const auto pane = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    RzStatusPane1 = pane("RzStatusPane1");
    RzStatusPane2 = pane("RzStatusPane2");
    RzStatusPane7 = pane("RzStatusPane7");
    RzStatusPane7->setText(QStringLiteral("RTF"));
    RzStatusPane4 = new vcl::TLabel(this, QStringLiteral("RzStatusPane4"), true);
    RzStatusPane4->SetCaption(QStringLiteral("RO"));
    // A second way to the read-only switch, next to CustomItem4 itself. setReadOnlyLock has to
    // disable both.
    RzStatusPane4->OnDblClick = [this](QObject* s) { CustomItem4Click(s); };
    RzGlyphStatus = new TGlyphStatus(this, QStringLiteral("RzGlyphStatus"));
    RzGlyphStatus1 = new TGlyphStatus(this, QStringLiteral("RzGlyphStatus1"));
    RzGlyphStatus2 = new TGlyphStatus(this, QStringLiteral("RzGlyphStatus2"));
    RzGlyphStatus3 = new TGlyphStatus(this, QStringLiteral("RzGlyphStatus3"));
    RzGlyphStatus3->OnClick = [this](QObject* s) { RzGlyphStatus3Click(s); };
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setMaximumWidth(80);
    ProgressBar2->setTextVisible(false);
    ProgressBar2->setToolTip(LngMenu90);
    ProgressBar2->hide();
    // The order of the list is the order on screen, left to right. The casts are needed because a
    // braced list in a range-for must have a single element type.
    for (QWidget* w : {static_cast<QWidget*>(RzStatusPane1), static_cast<QWidget*>(RzStatusPane2),
                       RzStatusPane4->Widget(), static_cast<QWidget*>(RzStatusPane7)})
        bar->addPermanentWidget(w);
    // RzGlyphStatus, which carries the protection menu, is placed after the three numbered glyphs.
    for (TGlyphStatus* g : {RzGlyphStatus1, RzGlyphStatus2, RzGlyphStatus3, RzGlyphStatus})
        bar->addPermanentWidget(g->Widget());
    bar->addPermanentWidget(ProgressBar2);

    // Protection menu of the protection glyph.
    PopupMenu3 = new vcl::TMenuItem(this, QStringLiteral("PopupMenu3"));
    // Items are owned by PopupMenu3 and appended in the order of the calls. Unlike the button
    // helper above, this one calls the handler without a null test, so a handler must be given.
    const auto protectionItem = [this](const char* name, const QString& caption, void (TMainForm::*handler)(QObject*)) {
        auto* item = new vcl::TMenuItem(PopupMenu3, QString::fromLatin1(name), caption);
        item->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        PopupMenu3->Add(item);
        return item;
    };
    N19 = protectionItem("N19", LngParameters48, &TMainForm::N19Click);
    N21 = protectionItem("N21", LngParameters49, &TMainForm::N21Click);
    N31 = protectionItem("N31", LngParameters50, &TMainForm::N31Click);
    N41 = protectionItem("N41", LngParameters51, &TMainForm::N41Click);
    // A caption of "-" makes a separator, as in the VCL.
    PopupMenu3->Add(new vcl::TMenuItem(PopupMenu3, QString(), QStringLiteral("-")));
    N110 = protectionItem("N110", LngParameters52, &TMainForm::N110Click);
    if (auto* glyph = RzGlyphStatus->Widget()) {
        // Qt emits customContextMenuRequested just under this policy. The signal gives the
        // position in the glyph's own coordinates, hence the mapping to the screen before the
        // popup.
        glyph->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(glyph, &QWidget::customContextMenuRequested, this,
                [this, glyph](const QPoint& at) { PopupMenu3->Menu()->popup(glyph->mapToGlobal(at)); });
    }

    // File menu: New, Open, Open recent, Save, Save As before Exit.
    const auto action = [this](const char* name, const QString& caption, vcl::TShortCut shortCut,
                               void (TMainForm::*handler)(QObject*)) {
        auto* a = new vcl::TAction(this, QString::fromLatin1(name), caption);
        // A shortcut of 0 means none, as for Filen2 and FileSaveAsCmd.
        a->SetShortCut(shortCut);
        a->OnExecute = [this, handler](QObject* s) { (this->*handler)(s); };
        a->AttachTo(this);
        return a;
    };
    FileNewCmd = action("FileNewCmd", QStringLiteral("Format RTF"), vcl::scCtrl | 'N', &TMainForm::FileNew);
    Filen2 = action("Filen2", QStringLiteral("Text"), 0, &TMainForm::FileNew2);
    FileOpenCmd = action("FileOpenCmd", QStringLiteral("Open..."), vcl::scCtrl | 'O', &TMainForm::FileOpen);
    FileSaveCmd = action("FileSaveCmd", QStringLiteral("Save"), vcl::scCtrl | 'S', &TMainForm::FileSave);
    FileSaveAsCmd = action("FileSaveAsCmd", QStringLiteral("Save As..."), 0, &TMainForm::FileSaveAs);

    // Appends: inserting at Count puts the new item behind the present ones.
    const auto item = [](vcl::TMenuItem* parent, const char* name, const QString& caption) {
        auto* i = new vcl::TMenuItem(parent, QString::fromLatin1(name), caption);
        parent->Insert(parent->Count(), i);
        return i;
    };
    auto* newMenu = new vcl::TMenuItem(FileMenu, QStringLiteral("NewMenu"), QStringLiteral("New"));
    // The File menu is filled at fixed places in rising order: New 0, Open 1, recent files 2, Save
    // 3, Save As 4, separator 5. What the menu held before is pushed behind them. A new entry in
    // between means renumbering those that follow.
    FileMenu->Insert(0, newMenu);
    RTFNEWFIL = item(newMenu, "RTFNEWFIL", QString());
    // The item has no caption or click handler of its own here; both are left to the linked
    // action.
    RTFNEWFIL->SetLinkedAction(FileNewCmd);
    TxtSaveFile1 = item(newMenu, "TxtSaveFile1", QString());
    TxtSaveFile1->SetLinkedAction(Filen2);
    CustomItem193 = item(newMenu, "CustomItem193", QStringLiteral("Text (Unicode)"));
    CustomItem193->OnClick = [this](QObject* s) { CustomItem193Click(s); };

    OpenFileItem = new vcl::TMenuItem(FileMenu, QStringLiteral("OpenFileItem"));
    OpenFileItem->SetLinkedAction(FileOpenCmd);
    FileMenu->Insert(1, OpenFileItem);
    CustomItem31->SetCaption(LngMenu1);
    FileMenu->Insert(2, CustomItem31);
    for (int i = 0; i < 10; ++i) {
        // The names run from CustomItem169 for i = 0 to CustomItem178 for i = 9. The temporary
        // byte array lives until the end of the whole call, and item turns the name into a QString
        // within it, so the pointer does not dangle.
        RecentItems[i] = item(CustomItem31, QStringLiteral("CustomItem%1").arg(169 + i).toLatin1().constData(),
                              QStringLiteral("none"));
        // i is captured by value, so each item keeps its own index into the recent list after the
        // loop has ended.
        RecentItems[i]->OnClick = [this, i](QObject*) { OpenRecentItem(i); };
    }
    Save11fil = new vcl::TMenuItem(FileMenu, QStringLiteral("Save11fil"));
    Save11fil->SetLinkedAction(FileSaveCmd);
    FileMenu->Insert(3, Save11fil);
    SaveAs11fil = new vcl::TMenuItem(FileMenu, QStringLiteral("SaveAs11fil"));
    SaveAs11fil->SetLinkedAction(FileSaveAsCmd);
    FileMenu->Insert(4, SaveAs11fil);
    FileMenu->Insert(5, new vcl::TMenuItem(FileMenu, QString(), QStringLiteral("-")));

    // The New popup: each item repeats its command on the New tool button.
    auto* newPopup = new vcl::TMenuItem(this, QStringLiteral("TePopupMenu1"));
    CustomItem113 = item(newPopup, "CustomItem113", QStringLiteral("Новый текстовый"));
    CustomItem198 = item(newPopup, "CustomItem198", QStringLiteral("Новый текстовый (Unicode)"));
    CustomItem114 = item(newPopup, "CustomItem114", QStringLiteral("RTF"));
    CustomItem115 = item(newPopup, "CustomItem115", QStringLiteral("Веб-страница"));
    for (vcl::TMenuItem* i : {CustomItem113, CustomItem198, CustomItem114, CustomItem115}) {
        // The item itself is captured, so one handler can tell the four entries apart.
        i->OnClick = [this, i](QObject*) { NewPopupItemClick(i); };
    }
    CustomItem113->SetChecked(true);

    // The open and save roads start in the program folder.
    OpenDialog.InitialDir = win::ProgramFolder();
    // Just the starting value: Button80Click later sets the save folder to that of the opened
    // file.
    SaveDialog.InitialDir = win::ProgramFolder();
    // Button46Click calls this through the member, so the dialog can be replaced. When initialDir
    // is empty, the incoming fileName serves as the starting place. Cancelling or choosing nothing
    // returns false and leaves fileName unchanged.
    BrowseForFileName = [this](QString& fileName, const QString& initialDir, const QString& title, const QString& filter) {
        const auto chosen = vcl::GetOpenFileName(this, title, initialDir.isEmpty() ? fileName : initialDir, vcl::QtFilter(filter));
        if (!chosen || chosen->isEmpty()) return false;
        fileName = *chosen;
        return true;
    };
    // An empty body instead of an unset function, so that a call before the real dialog is in
    // place does nothing.
    ShowSaveAsDialog = [] {};  // the save-as area sets the real dialog

    // Qt emits this when the modified state flips, not for every edit. Roads that need the pane
    // redrawn whatever the former state call UpdateModifiedPane themselves.
    connect(RichDoc->Document(), &QTextDocument::modificationChanged, this,
            [this](bool modified) { vcl::Dispatch(this, [&] { UpdateModifiedPane(modified); }); });
}

// ---- controls of other areas, by name

QObject* TMainForm::namedObject(const char* name) const {
    // The cache holds guarded pointers: when an object is destroyed its entry turns null and the
    // next call searches again. A name that was not found is searched again too, so a control
    // created later is still picked up.
    QPointer<QObject>& o = namedObjects_[QByteArray(name)];
    if (!o) o = findChild<QObject*>(QString::fromLatin1(name));
    return o.data();
}

// The cast of a null pointer gives null, so an unknown name is passed over silently. The roads
// rely on this for controls that may not be there.
void TMainForm::clickNamed(const char* name) {
    QObject* o = namedObject(name);
    if (auto* c = qobject_cast<vcl::TControl*>(o)) c->Click();
    else if (auto* m = qobject_cast<vcl::TMenuItem*>(o)) m->Click();
}

// The wrapper types are tried before a plain QWidget, and the first that fits decides. Actions are
// covered here but not in setNamedVisible.
void TMainForm::setNamedEnabled(const char* name, bool enabled) {
    QObject* o = namedObject(name);
    if (auto* c = qobject_cast<vcl::TControl*>(o)) c->SetEnabled(enabled);
    else if (auto* m = qobject_cast<vcl::TMenuItem*>(o)) m->SetEnabled(enabled);
    else if (auto* a = qobject_cast<vcl::TAction*>(o)) a->SetEnabled(enabled);
    else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(enabled);
}

// False means either disabled or not found. Button86Click copies the state of CustomItem37 this
// way, so without that item its companions end up disabled.
bool TMainForm::namedEnabled(const char* name) const {
    QObject* o = namedObject(name);
    if (auto* c = qobject_cast<vcl::TControl*>(o)) return c->Enabled();
    if (auto* m = qobject_cast<vcl::TMenuItem*>(o)) return m->Enabled();
    if (auto* a = qobject_cast<vcl::TAction*>(o)) return a->Enabled();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
    return false;
}

// A name that belongs to an action falls through all three casts and changes nothing.
void TMainForm::setNamedVisible(const char* name, bool visible) {
    QObject* o = namedObject(name);
    if (auto* c = qobject_cast<vcl::TControl*>(o)) c->SetVisible(visible);
    else if (auto* m = qobject_cast<vcl::TMenuItem*>(o)) m->SetVisible(visible);
    else if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(visible);
}

// An empty result can mean an empty control, a missing one or an object that is no TControl.
QString TMainForm::namedText(const char* name) const {
    if (auto* c = qobject_cast<vcl::TControl*>(namedObject(name))) return c->Text();
    return QString();
}

void TMainForm::setNamedText(const char* name, const QString& text) {
    if (auto* c = qobject_cast<vcl::TControl*>(namedObject(name))) c->SetText(text);
}

// answer may be null, for callers that show a message and do not care which button closed it.
void TMainForm::messageBox(const QString& text, const QString& caption, unsigned flags, int* answer) {
    const int result = vcl::MessageBox(text, caption, flags, OptPorametrBringToFront);
    if (answer) *answer = result;
}
