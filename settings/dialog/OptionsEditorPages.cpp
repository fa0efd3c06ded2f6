// The settings dialog's small pages: page navigation, the shortcut page, the editor,
// compression, symbols and markup pages, recent files, protection, information and the
// program folder.
#include "settings/dialog/OptionsEditor.h"

#include "documents/core/DocumentRules.h"
#include "main/language/SafeFormat.h"
#include "main/options/OptionsFile.h"
#include "settings/dialog/core/DialogPages.h"
#include "settings/dialog/core/DialogTexts.h"
#include "settings/dialog/core/HotKeys.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/ShortCuts.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace settingsdlg;

namespace {

// Per-user settings live under this key of the current user's hive. SeSkinButton10Click spells out
// the same path once more for the "MruFile" subkey, so a change here has to be made there as well.
const QString kProgramKey = QStringLiteral("Software\\Orvik.1");
// Written by Button7Click and read by readProgramFolder; both must use the same value name or a
// saved folder would not be found again.
const QString kFolderValue = QStringLiteral("DirOrvik2");

// The cast is unchecked, so the page must already carry a QVBoxLayout when this is called.
void addTo(QWidget* page, QWidget* widget) { static_cast<QVBoxLayout*>(page->layout())->addWidget(widget); }

// Lays the widgets side by side in a row of their own. The stretch at the end takes the spare
// width, which keeps them packed at the left. A negative spacing leaves the style's default in
// place, while 0 makes them touch, as the markup preview needs.
QWidget* rowOf(QWidget* page, std::initializer_list<QWidget*> widgets, int spacing = -1) {
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0) layout->setSpacing(spacing);
    for (QWidget* w : widgets) layout->addWidget(w);
    layout->addStretch(1);
    addTo(page, row);
    return row;
}

// A colour box carries its colour as a decimal number in its caption, the form Button18Click
// writes. Text that is no number converts to 0.
vcl::TColor colourIn(const vcl::TControl* box) { return static_cast<vcl::TColor>(box->Caption().toLongLong()); }

// Null labels and labels without a widget are passed over, so a group can be painted even when
// part of it is absent.
void paintLabels(std::initializer_list<vcl::TLabel*> labels, vcl::TColor colour) {
    for (vcl::TLabel* label : labels) {
        if (!label || !label->Widget()) continue;
        // Starting from the label's own palette changes just the text colour and leaves its other
        // roles as they were.
        QPalette palette = label->Widget()->palette();
        palette.setColor(QPalette::WindowText, vcl::ColorToQColor(colour));
        label->Widget()->setPalette(palette);
    }
}

// The registry's short pause before each access to the program key, kept from the design.
void pause20ms() { QThread::msleep(20); }

} // namespace

// ---- page tree

void TOptions_editor::showSelectedNode() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    // The tree item stores a state index, not a page number. An item without data reads as 0,
    // which no node carries, so the lookup gives null and the page stays as it is.
    const PageNode* node = NodeForStateIndex(item->data(0, Qt::UserRole).toInt());
    if (!node) return;
    ShowPage(node->page);
    // The recent-files page is filled again each time its node is shown this way, so its labels
    // follow the window's current list.
    if (node->page == kRecentFilesPage) Label48Click(this);
}

// Key and mouse releases end in the same routine, which looks at the tree's current item and not
// at the event, so moving with the arrow keys turns pages just as a click does.
void TOptions_editor::TreeView1KeyUp() { showSelectedNode(); }
void TOptions_editor::TreeView1MouseUp() { showSelectedNode(); }

// ---- shortcut page

void TOptions_editor::buildShortcutPage(QWidget* page) {
    Label46 = new vcl::TLabel(this, QStringLiteral("Label46"), true);
    Label46->SetCaption(QStringLiteral("Choose action and specify a shortcut"));
    addTo(page, Label46->Widget());
    ListBox1 = new vcl::TListBox(this, QStringLiteral("ListBox1"), true);
    // The list's rows follow the order of HotKeyRows, and HotKeyCodes is indexed by the same row
    // number. Sorting or filtering the list would attach codes to the wrong commands.
    for (const HotKeyRow& row : HotKeyRows()) ListBox1->Items().Add(QString::fromUtf8(row.text));
    // The stretch factor of 1 gives the list the page's spare height.
    static_cast<QVBoxLayout*>(page->layout())->addWidget(ListBox1->Widget(), 1);
    Label47 = new vcl::TLabel(this, QStringLiteral("Label47"), true);
    Label47->SetCaption(QStringLiteral("Press a window and enter a shortcut"));
    addTo(page, Label47->Widget());
    HotKey37 = new QKeySequenceEdit(page);
    HotKey37->setObjectName(QStringLiteral("HotKey37"));
    HotKey37->setClearButtonEnabled(true);
    addTo(page, HotKey37);
    ListBox1->OnMouseUp = [this](QObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ListBox1MouseUp(); };
    ListBox1->OnKeyUp = [this](QObject*, int&, vcl::TShiftState) { ListBox1KeyUp(); };
    // A selection made from code shows its code as well.
    if (auto* list = qobject_cast<QListWidget*>(ListBox1->Widget()))
        QObject::connect(list, &QListWidget::currentRowChanged, this, [this] { ListBox1MouseUp(); });
    QObject::connect(HotKey37, &QKeySequenceEdit::keySequenceChanged, this, [this] { HotKey37Change(); });
    // One code for each command, 0 meaning no shortcut. Both handlers check the row against this
    // size, so a signal that arrives before this line does nothing.
    HotKeyCodes.assign(HotKeyRows().size(), 0);
}

// Shows the stored code of the selected row in the key box. It reads HotKeyCodes without changing
// it, so running it several times for one selection, through the row signal and the mouse or key
// event, gives the same result.
void TOptions_editor::ListBox1MouseUp() {
    const int row = ListBox1->ItemIndex();
    if (row < 0 || row >= static_cast<int>(HotKeyCodes.size())) return;
    // Without the blocker, filling the box would emit keySequenceChanged, and HotKey37Change would
    // take the mere display of a code for a new entry and store it again.
    const QSignalBlocker block(HotKey37);
    HotKey37->setKeySequence(vcl::ShortCutToKeySequence(HotKeyCodes[row]));
}

// Stores what was typed for the selected row. The code stays in the dialog until GiveShortCuts
// passes it to the window; with no row selected the input is dropped.
void TOptions_editor::HotKey37Change() {
    const int row = ListBox1->ItemIndex();
    if (row < 0 || row >= static_cast<int>(HotKeyCodes.size())) return;
    QKeySequence seq = HotKey37->keySequence();
    // The box holds one combination: a further key pressed in the same go replaces it.
    if (seq.count() > 1) {
        // The last combination wins: after Ctrl+K, Ctrl+B the count is 2, index 1 is taken, and
        // the box is left with Ctrl+B alone.
        seq = QKeySequence(seq[seq.count() - 1]);
        // Blocked so that writing the shortened sequence back does not call this handler a second
        // time.
        const QSignalBlocker block(HotKey37);
        HotKey37->setKeySequence(seq);
    }
    // A cleared box is stored as 0. The emptiness test has to come first, because an empty
    // sequence has no element 0 to read.
    HotKeyCodes[row] = seq.isEmpty() ? 0 : vcl::KeyCombinationToShortCut(seq[0]);
}

void TOptions_editor::ListBox1KeyUp() { ListBox1MouseUp(); }


// Sends the dialog's codes to the window. One command may have several targets, and they receive
// the same code. A 0 is sent like other codes, which is how a cleared shortcut reaches the window.
// HotKeyCodes must already hold one entry for each row, as buildShortcutPage arranges, since the
// index is not checked here.
void TOptions_editor::GiveShortCuts() {
    const auto rows = HotKeyRows();
    for (size_t i = 0; i < rows.size(); ++i)
        for (const QString& target : HotKeyTargets(rows[i])) host_.SetShortCut(target, HotKeyCodes[i]);
}

void TOptions_editor::SeSkinCheckBox8Click(QObject*) {
    // The flag is read before it is flipped, and SeSkinCheckBox9 receives the old state. With the
    // flag at 1, the box is checked and the flag becomes 0; with 0, the box is unchecked and the
    // flag becomes 1. The dialog's own box is not consulted, so the result depends on how often
    // this runs.
    const bool balloon = host_.Value(QStringLiteral("FormHints1.Balloon")) != 0;
    host_.SetChecked(QStringLiteral("SeSkinCheckBox9"), balloon);
    host_.SetValue(QStringLiteral("FormHints1.Balloon"), balloon ? 0 : 1);
}

void TOptions_editor::SeSkinCheckBox10Click(QObject*) {
    // Opposite first, so that the window's handler runs whatever its state was.
    const bool on = Box("SeSkinCheckBox10")->Checked();
    host_.SetChecked(QStringLiteral("SeSkinCheckBox10"), !on);
    host_.SetChecked(QStringLiteral("SeSkinCheckBox10"), on);
}

// Passed to the window on the click itself, without waiting for the dialog to be applied.
void TOptions_editor::magnitClick(QObject*) { host_.SetChecked(QStringLiteral("magnit"), Box("magnit")->Checked()); }

// The edit can be used only while the autosave box is checked; its text is left alone.
void TOptions_editor::avtClick(QObject*) { Control(QStringLiteral("SeSkinEdit16"))->SetEnabled(Box("avt")->Checked()); }

void TOptions_editor::SeSkinDBRadioGroup1Change(QObject* sender) {
    // Redraws the level bar first; Button12Click serves here as a plain routine and ignores its
    // sender.
    Button12Click(sender);
    const int level = static_cast<vcl::TComboBox*>(Control(QStringLiteral("SeSkinDBRadioGroup1")))->ItemIndex();
    // The window keeps the level under two names, and both get the same index so that they cannot
    // drift apart here.
    host_.SetValue(QStringLiteral("rgLevel"), level);
    host_.SetValue(QStringLiteral("SeSkinRadioGroup1"), level);
}

void TOptions_editor::Button12Click(QObject*) {
    const auto bar = LevelBarFor(static_cast<vcl::TComboBox*>(Control(QStringLiteral("SeSkinDBRadioGroup1")))->ItemIndex());
    // An index without a bar, or a page whose panel does not exist yet, leaves the panel's last
    // colour and height as they are.
    if (!bar || !Panel29) return;
    QPalette palette = Panel29->palette();
    palette.setColor(QPalette::Window, vcl::ColorToQColor(bar->colour));
    Panel29->setPalette(palette);
    // The fixed height stops the layout from stretching the bar, so its size shows the level along
    // with its colour.
    Panel29->setFixedHeight(bar->height);
}

// The options file is opened and written on each change of the text, so the symbols are stored
// without the dialog being applied.
void TOptions_editor::Edit20Change(QObject*) {
    win::TIniFile ini = options::OpenOptions();
    ini.WriteString(QStringLiteral("Symbols"), QStringLiteral("Dopsymbol"), Control(QStringLiteral("Edit20"))->Caption());
}

void TOptions_editor::Button18Click(QObject*) {
    // The order is that of the colour boxes: entry 0 goes to OvcColorComboBox1, entry 1 to box 2
    // and entry 2 to box 3. The three calls below must pair colours and label groups in the same
    // way.
    const vcl::TColor colours[3] = {vcl::clBlue, vcl::clRed, vcl::clGreen};
    for (int i = 0; i < 3; ++i) Control(QStringLiteral("OvcColorComboBox%1").arg(i + 1))->SetCaption(QString::number(colours[i]));
    // The labels are painted directly, so the preview does not depend on a caption set from code
    // running the boxes' change handlers.
    paintLabels({Label54, Label56, Label58}, vcl::clBlue);
    paintLabels({Label50, Label55, Label57}, vcl::clRed);
    paintLabels({Label51, Label52}, vcl::clGreen);
}

// ---- markup page: a document type line and a bold text, coloured as the markup editor would

void TOptions_editor::buildMarkupPreview(QWidget* page) {
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new vcl::TLabel(this, QString::fromLatin1(name), true);
        l->SetCaption(text);
        return l;
    };
    addHeading(page, QStringLiteral("GroupBox1"));
    Label50 = label("Label50", QStringLiteral("<!DOCTYPE "));
    Label51 = label("Label51", QStringLiteral("HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""));
    Label52 = label("Label52", QStringLiteral(">"));
    Label54 = label("Label54", QStringLiteral("<"));
    Label55 = label("Label55", QStringLiteral(" b"));
    Label56 = label("Label56", QStringLiteral(">Text editor Orvik.1<"));
    // The sample text shares one label with the brackets around it and so takes their colour.
    Label57 = label("Label57", QStringLiteral("/b"));
    Label58 = label("Label58", QStringLiteral(">"));
    // The pieces of a line stand close together, as text.
    rowOf(page, {Label50->Widget(), Label51->Widget(), Label52->Widget()}, 0);
    rowOf(page, {Label54->Widget(), Label55->Widget(), Label56->Widget(), Label57->Widget(), Label58->Widget()}, 0);
    // A QLabel guesses by default whether its text is rich. Pieces such as "<" or "<!DOCTYPE " are
    // meant to be seen literally, so the guess is switched off for each of them.
    for (vcl::TLabel* l : {Label50, Label51, Label52, Label54, Label55, Label56, Label57, Label58})
        if (auto* q = qobject_cast<QLabel*>(l->Widget())) q->setTextFormat(Qt::PlainText);
}

// The label groups in these three handlers are the same as in Button18Click. A label moved to
// another group has to move in both places, or the default colours and a chosen colour would mark
// different pieces.
void TOptions_editor::OvcColorComboBox1Change(QObject*) {
    paintLabels({Label54, Label56, Label58}, colourIn(Control(QStringLiteral("OvcColorComboBox1"))));
}

void TOptions_editor::OvcColorComboBox2Change(QObject*) {
    paintLabels({Label50, Label55, Label57}, colourIn(Control(QStringLiteral("OvcColorComboBox2"))));
}

void TOptions_editor::OvcColorComboBox3Change(QObject*) {
    // Label52, the ">" that closes the document type line, is coloured with the quoted text before
    // it and not with the opening Label50.
    paintLabels({Label51, Label52}, colourIn(Control(QStringLiteral("OvcColorComboBox3"))));
}

// ---- recent files and protection

void TOptions_editor::ShortenPathLabel(vcl::TLabel* label, int item) {
    // An index past the end gives an empty path instead of failing. With three recent files, items
    // 3 to 9 come back empty, which clears labels left over from a longer list.
    const QString path = host_.RecentFiles().value(item);
    host_.SetText(QStringLiteral("Edit71"), path);  // the window's scratch edit keeps it
    label->SetCaption(ShortenPath(path));
    // The caption may be cut short, so the hint carries the full path.
    label->SetHint(path);
}

void TOptions_editor::Label48Click(QObject*) {
    // Ten matches the most entries the window's list can have; RecentLabels must hold ten labels
    // before this runs.
    for (int i = 0; i < 10; ++i) ShortenPathLabel(RecentLabels[i], i);
    SeSkinGroupBox1->SetVisible(!Box("SeSkinCheckBox12")->Checked());
    // The title is read from the language file again on each call, under the same entry that names
    // this page in the tree.
    pageTitle_->setText(TextOf(ReadDialogTexts(DialogLanguagePath()), "Param", "1"));
}

void TOptions_editor::SeSkinButton10Click(QObject* sender) {
    const DialogTexts texts = ReadDialogTexts(DialogLanguagePath());
    // Anything but Yes leaves before the registry or the window's list is touched.
    if (vcl::MessageBox(TextOf(texts, "Security", "2"), TextOf(texts, "Menu", "92"), vcl::MB_YESNO | vcl::MB_ICONINFORMATION,
                        host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0) != vcl::IDYES)
        return;
    // Registry failures leave the window's list and menu to be cleared all the same.
    try {
        win::TRegistry reg;
        reg.RootKey = win::HKEY::CurrentUser;
        // The list can be stored as a subkey and as a value of the same name inside the program
        // key, so both are removed.
        reg.DeleteKey(QStringLiteral("Software\\Orvik.1\\MruFile"));
        // With false a missing program key is not created merely to delete from it.
        if (reg.OpenKey(kProgramKey, false)) {
            reg.DeleteValue(QStringLiteral("MruFile"));
            reg.CloseKey();
        }
    } catch (const std::exception&) {
    }
    // The window's list is emptied before the labels are refreshed, because Label48Click reads its
    // paths from that list; the other way round the old entries would stay on the page.
    host_.ClearRecentFiles();
    Label48Click(sender);
}

void TOptions_editor::SeSkinCheckBox12Click(QObject*) {
    const bool none = Box("SeSkinCheckBox12")->Checked();
    SeSkinGroupBox1->SetVisible(!none);
    // Opening the last file's folder needs a recent file to go by, so that option is disabled
    // together with the list.
    Control(QStringLiteral("CheckBox20"))->SetEnabled(!none);
}

void TOptions_editor::CheckBox7Click(QObject*) {
    // Turning the protection check off greys the four format groups; only their enabled state is
    // changed here, not their ticks.
    for (const char* c : {"CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13"})
        Control(QString::fromLatin1(c))->SetEnabled(!Box("CheckBox7")->Checked());
}

// ---- information page

void TOptions_editor::buildInformationPage(QWidget* page) {
    auto* version = new vcl::TLabel(this, QStringLiteral("GroupBox2"), true);
    version->SetCaption(QStringLiteral("Информация"));
    QFont bold = version->Widget()->font();
    bold.setBold(true);
    version->Widget()->setFont(bold);
    addTo(page, version->Widget());
    // The version comes from the running program's own resource. The path names one language and
    // code page block, which must match the block in that resource for a value to be found.
    const win::TVersionInfo info(QCoreApplication::applicationFilePath());
    auto* number = new QLabel(info.Value(QStringLiteral("StringFileInfo\\041904E3\\FileVersion")), page);
    addTo(page, number);
    // Builds one group of caption, read-only edit and count label, and hands the edit and the
    // count back through the reference parameters into the dialog's members. Both are left empty
    // here; Button17Click fills them.
    const auto list = [&](const char* labelName, const char* labelText, const char* editName, const char* countName,
                          vcl::TEdit*& edit, vcl::TLabel*& count) {
        auto* caption = new vcl::TLabel(this, QString::fromLatin1(labelName), true);
        caption->SetCaption(QString::fromUtf8(labelText));
        addTo(page, caption->Widget());
        edit = new vcl::TEdit(this, QString::fromLatin1(editName), true);
        edit->SetReadOnly(true);
        addTo(page, edit->Widget());
        count = new vcl::TLabel(this, QString::fromLatin1(countName), true);
        addTo(page, count->Widget());
    };
    list("Label61", "Защищенные типы файлов:", "Edit48", "Label84", Edit48, Label84);
    list("Label60", "Поддерживаемые типы файлов:", "Edit49", "Label68", Edit49, Label68);
    Button17 = new vcl::TButton(this, QStringLiteral("Button17"), true);
    Button17->SetCaption(QStringLiteral("Проверить базу данных"));
    Button17->OnClick = [this](QObject* s) { Button17Click(s); };
    static_cast<QVBoxLayout*>(page->layout())->addWidget(Button17->Widget(), 0, Qt::AlignLeft);
}

void TOptions_editor::Button17Click(QObject*) {
    host_.SetText(QStringLiteral("Edit44"), QString::number(documents::FileAttributes(QCoreApplication::applicationFilePath())));
    Edit48->SetText(host_.Text(QStringLiteral("ProtectedExtensions")));
    Edit49->SetText(host_.Text(QStringLiteral("SupportedExtensions")));
    // One pattern serves both counts. With the built-in text, a count of 40 becomes "Примерное
    // число: 40 формат(ов)".
    const QString pattern = TextOf(ReadDialogTexts(DialogLanguagePath()), "Parameters", "72");
    // The window gives the protected count as a number and the supported count as a text, so only
    // the first needs converting.
    Label84->SetCaption(language::SafeFormat(
        pattern, {language::FormatArg::Text(QString::number(host_.Value(QStringLiteral("ProtectedTypesCount"))))}));
    Label68->SetCaption(language::SafeFormat(pattern, {language::FormatArg::Text(host_.Text(QStringLiteral("SupportedTypesCount")))}));
}

// ---- file-types page: the user-type edit and the program folder

void TOptions_editor::buildFileTypesPage(QWidget* page) {
    createFileTypesPage(page);

    SeSkinButton8 = new vcl::TButton(this, QStringLiteral("SeSkinButton8"), true);
    SeSkinButton8->OnClick = [this](QObject* s) { SeSkinButton8Click(s); };
    static_cast<QVBoxLayout*>(page->layout())->addWidget(SeSkinButton8->Widget(), 0, Qt::AlignLeft);
    // The folder box folds out of a one-pixel strip; shown, so the button's unfolding is seen.
    Panel13 = new vcl::TPanel(this, QStringLiteral("Panel13"), true);
    auto* box = new QVBoxLayout(Panel13->Widget());
    box->setContentsMargins(4, 2, 4, 2);
    auto* label = new vcl::TLabel(this, QStringLiteral("Label62"), true);
    label->SetCaption(QStringLiteral("Папка программы:"));
    SeSkinEdit15 = new vcl::TEdit(this, QStringLiteral("SeSkinEdit15"), true);
    Button7 = new vcl::TButton(this, QStringLiteral("Button7"), true);
    Button7->SetCaption(QStringLiteral("Сохранить"));
    Button7->OnClick = [this](QObject* s) { Button7Click(s); };
    auto* note = new vcl::TLabel(this, QStringLiteral("Label63"), true);
    note->SetCaption(QStringLiteral("Путь с завершающей косой чертой"));
    box->addWidget(label->Widget());
    auto* line = new QHBoxLayout;
    line->addWidget(SeSkinEdit15->Widget(), 1);
    line->addWidget(Button7->Widget());
    box->addLayout(line);
    box->addWidget(note->Widget());
    // The box starts folded at 185 by 1. The height of exactly 1 is what SeSkinButton8Click takes
    // as the sign to unfold.
    setPanel13Size(185, 1);
    static_cast<QVBoxLayout*>(page->layout())->addWidget(Panel13->Widget(), 0, Qt::AlignLeft);

    // Button10, Button11 and Button14 are not placed in a layout here. They work through their
    // handlers, and Button14's caption also holds the program folder that Button10Click reads.
    Button10 = new vcl::TButton(this, QStringLiteral("Button10"));
    Button10->OnClick = [this](QObject* s) { Button10Click(s); };
    Button11 = new vcl::TButton(this, QStringLiteral("Button11"));
    Button11->OnClick = [this](QObject* s) { Button11Click(s); };
    Button14 = new vcl::TButton(this, QStringLiteral("Button14"));
    Button14->OnClick = [this](QObject* s) { Button14Click(s); };
    // Each timer drives one leg of the folding and waits until it is enabled: Timer2 hands over to
    // Timer3 on the way out, and Timer4 to Timer5 on the way back.
    Timer2 = new vcl::TTimer(this, QStringLiteral("Timer2"), 1, false);
    Timer3 = new vcl::TTimer(this, QStringLiteral("Timer3"), 1, false);
    Timer4 = new vcl::TTimer(this, QStringLiteral("Timer4"), 1, false);
    Timer5 = new vcl::TTimer(this, QStringLiteral("Timer5"), 1, false);
    Timer2->OnTimer = [this](QObject* s) { Timer2Timer(s); };
    Timer3->OnTimer = [this](QObject* s) { Timer3Timer(s); };
    Timer4->OnTimer = [this](QObject* s) { Timer4Timer(s); };
    Timer5->OnTimer = [this](QObject* s) { Timer5Timer(s); };
}

void TOptions_editor::Edit60KeyDown(QObject*, int& key, vcl::TShiftState) {
    if (key != 13) return;
    key = 0;  // Enter adds the type and goes no further
    Button26->Click();
}

QString TOptions_editor::readProgramFolder() {
    pause20ms();
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    QString folder;
    // With true the key is created when it is missing, so even a first read can leave an empty
    // program key behind.
    if (reg.OpenKey(kProgramKey, true)) {
        // A missing value gives an empty string. Once that reaches SeSkinEdit15, Timer6Timer takes
        // it to mean that the folder still has to be stored.
        if (reg.ValueExists(kFolderValue)) folder = reg.ReadString(kFolderValue);
        reg.CloseKey();
    }
    return folder;
}

void TOptions_editor::Button11Click(QObject*) { SeSkinEdit15->SetText(readProgramFolder()); }

void TOptions_editor::Button7Click(QObject*) {
    pause20ms();
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    if (reg.OpenKey(kProgramKey, true)) {
        reg.WriteString(kFolderValue, SeSkinEdit15->Text());
        // Reading the value back shows what the registry now holds. If the key cannot be opened,
        // the typed text stays in the edit unsaved.
        SeSkinEdit15->SetText(reg.ReadString(kFolderValue));
        reg.CloseKey();
    }
}

void TOptions_editor::Button14Click(QObject*) {
    // The folder and the file name are joined as they are, so the folder must end with a
    // separator. The edit is filled before the click because Button97 takes its file name from
    // there.
    host_.SetText(QStringLiteral("Edit45"), win::ProgramFolder() + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    host_.ClickButton(QStringLiteral("Button97"));
    Button14->SetCaption(win::ProgramFolder());
}

void TOptions_editor::Button10Click(QObject*) {
    // Relies on Button14Click having put the program folder into Button14's caption beforehand.
    SeSkinEdit15->SetText(Button14->Caption());
    // The folder is stored before the question is asked. Cancel therefore declines just the
    // restart; the new folder stays in the registry.
    Button7Click(this);
    const DialogTexts texts = ReadDialogTexts(DialogLanguagePath());
    const QString text = language::SafeFormat(TextOf(texts, "Another", "29"), {language::FormatArg::Text(Button14->Caption())});
    if (vcl::MessageBox(text, TextOf(texts, "Menu", "92"), vcl::MB_OKCANCEL | vcl::MB_ICONINFORMATION,
                        host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0) != vcl::IDOK)
        return;
    host_.ClickButton(QStringLiteral("Button52"));
    Close();
}

void TOptions_editor::Timer6Timer(QObject*) {
    // Stopped first to make it a single shot: Button10Click can open a message box, and a timer
    // still running could fire again while it is up.
    Timer6->SetEnabled(false);
    if (SeSkinEdit15->Text().isEmpty()) Button10Click(this);
    // Set after the folder check, whatever the answer to its message was.
    UnitState().OptionsDialogReady = true;
}

// A fixed size keeps the layout from adjusting the panel, so the timers can count on reading back
// exactly the size they set.
void TOptions_editor::setPanel13Size(int width, int height) { Panel13->Widget()->setFixedSize(width, height); }

void TOptions_editor::SeSkinButton8Click(QObject*) {
    SeSkinEdit15->SetText(readProgramFolder());
    const QSize size = Panel13->Widget()->size();
    // Only the two resting sizes react: 185 by 1 starts unfolding and 281 by 81 starts folding.
    // Halfway, say at 185 by 40, neither test matches, and the click just reloads the folder text.
    if (size.height() == 1) Timer2->SetEnabled(true);
    if (size.width() == 281) Timer4->SetEnabled(true);
}

// Unfolding: down to 81 pixels, then out to 281; folding: in to 185, then up to 1.
void TOptions_editor::Timer2Timer(QObject*) {
    const QSize size = Panel13->Widget()->size();
    setPanel13Size(size.width(), size.height() + 1);
    // The size was read before the step, hence the + 1. From 1 to 81 this takes 80 ticks, and then
    // the width takes over.
    if (size.height() + 1 >= 81) {
        Timer2->SetEnabled(false);
        Timer3->SetEnabled(true);
    }
}

void TOptions_editor::Timer3Timer(QObject*) {
    const QSize size = Panel13->Widget()->size();
    setPanel13Size(size.width() + 1, size.height());
    // Ends at exactly 281, the width SeSkinButton8Click looks for before folding; a different end
    // width would leave the box open for good.
    if (size.width() + 1 >= 281) Timer3->SetEnabled(false);
}

void TOptions_editor::Timer4Timer(QObject*) {
    const QSize size = Panel13->Widget()->size();
    setPanel13Size(size.width() - 1, size.height());
    // The width shrinks from 281 to 185 in 96 ticks before the height starts to go.
    if (size.width() - 1 <= 185) {
        Timer4->SetEnabled(false);
        Timer5->SetEnabled(true);
    }
}

void TOptions_editor::Timer5Timer(QObject*) {
    const QSize size = Panel13->Widget()->size();
    setPanel13Size(size.width(), size.height() - 1);
    // Stops at height 1 and not 0, so that the next click finds the folded size it tests for.
    if (size.height() - 1 <= 1) Timer5->SetEnabled(false);
}
