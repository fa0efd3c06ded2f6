/*
 * Builds the options dialog and moves its settings between the boxes on the pages, the options
 * file and the main window, which is reached through host_. The constructor makes the pages from
 * the field table, and FormCreate then fills them from the file. Apply checks the number fields,
 * writes them in one batch and reads the file back through ReadConfiguration223, which cancelling
 * and closing use too. Controls and labels are found by name in controls_ and labels_, so one name
 * ties a box to its value and its text. UnitState() carries values from one step to the next, so
 * the order of the steps matters.
 */
#include "settings/dialog/OptionsEditor.h"

#include "main/language/LanguageFile.h"
#include "main/options/OptionsFile.h"
#include "settings/dialog/core/DialogPages.h"
#include "settings/dialog/core/DialogTexts.h"
#include "settings/dialog/core/HotKeys.h"
#include "vcl/ShortCuts.h"
#include "vcl/Application.h"
#include "vcl/CommonDialogs.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "win/Paths.h"
#include "win/Registry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QListWidget>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace settingsdlg;

namespace settingsdlg {
// The state is made on the first call and shared by every caller after that. It outlives a single
// dialog, so a newly opened one starts from the values the previous one left, apart from what
// FormCreate resets.
DialogUnitState& UnitState() {
    static DialogUnitState state;
    return state;
}

// The path is put together again on each call, so a new DlgLanguageFile takes effect at the next
// read of the texts. The two parts are joined with no separator added between them.
QString DialogLanguagePath() { return win::ProgramFolder() + UnitState().DlgLanguageFile; }
} // namespace settingsdlg

namespace {

// These three lists only choose the tab for a field of page 0; the place on the tab comes from the
// order of OptionFields(). A field found in none of them lands on the first tab, so a new field
// that belongs elsewhere has to be named here.
const QStringList kPart1 = {"SeSkinCheckBox2", "magnit",          "SeSkinEdit11",     "SeSkinCheckBox4", "txtfor",
                            "SeSkinCheckBox10", "SeSkinCheckBox8", "SeSkinCheckBox3",  "avt",             "SeSkinEdit16",
                            "SeSkinEdit13",     "SeSkinCheckBox13", "CheckBox8",       "CheckBox9",       "SeSkinCheckBox5",
                            "CheckBox19",       "CheckBox28"};
const QStringList kPart2 = {"CheckBox16", "CheckBox17", "CheckBox18", "CheckBox20", "CheckBox21", "CheckBox23",  "CheckBox25",
                            "CheckBox26", "CheckBox29", "SeSkinCheckBox1", "CheckBox30", "CheckBox31", "CheckBox32", "ComboBox3"};
const QStringList kPart3 = {"CheckBox35", "CheckBox36", "CheckBox37", "CheckBox38", "CheckBox39",
                            "CheckBox40", "CheckBox41", "CheckBox45", "CheckBox33"};
// Lists whose value is the selected index rather than the text.
const QStringList kIndexLists = {"ComboBox3", "SeSkinDBRadioGroup1", "fontind"};
// Controls that exist as values only.
const QStringList kHidden = {"TeGroupBox1", "ComboBox1", "AHMColorCombo3", "SeSkinEdit12"};


// Labels beside the edits and lists, and the units after some; their texts come from the
// language file through the text table (DialogTexts).
struct FieldLabel {
    const char* control;
    // Becomes the label's key in labels_, under which applyTexts looks for its text. It has to
    // match a name that ControlCaptions gives, or the label stays empty.
    const char* label;
    const char* unit;  // label after the control, or nullptr
};
// A labelled control with no row here gets a label named after the control itself.
// CheckNumberFields uses the same rows to name a refused field to the user.
constexpr FieldLabel kLabels[] = {
    {"fontind", "Label7Font", nullptr},
    {"FontSize", "SeSkinLabel18", nullptr},
    {"SeSkinEdit11", "SeSkinLabel5", "SeSkinLabel12"},
    {"SeSkinEdit16", "Label16Autosave", "SeSkinLabel20"},
    {"SeSkinEdit13", "Label13Spaces", nullptr},
    {"ComboBox3", "GroupBox6", nullptr},
    {"Edit1", "Label36", nullptr},
    {"Edit39", "Label41", nullptr},
    {"Edit58", "Label66", nullptr},
    {"Edit40", "Label42", nullptr},
    {"AHMColorCombo1", "SeSkinLabel22", nullptr},
    {"AHMColorCombo2", "SeSkinLabel2", nullptr},
    {"SeSkinComboBox1", "SeSkinLabel17", nullptr},
    {"SeSkinEdit14", "SeSkinLabel21", nullptr},
    {"SeSkinDBRadioGroup1", "SeSkinLabel16", nullptr},
    {"Edit20", "Label1", nullptr},
    {"OvcColorComboBox1", "SeSkinLabel33", nullptr},
    {"OvcColorComboBox2", "SeSkinLabel34", nullptr},
    {"OvcColorComboBox3", "SeSkinLabel35", nullptr},
    {"Edit70", "Label82", nullptr},
};

// Headings put on a page right before a control.
struct Heading {
    const char* before;
    const char* label;
};
constexpr Heading kHeadings[] = {
    {"SeSkinCheckBox2", "SeSkinLabel3"}, {"CheckBox22", "Label85"},      {"SeSkinRadioButton3", "SeSkinLabel11"},
    {"RadioButton1", "Label83"},         {"AHMColorCombo1", "SeSkinLabel15"}, {"SeSkinCheckBox12", "SeSkinLabel13"},
    {"CheckBox10", "GroupBox3"},
};

// A colour box: a button showing the colour, which opens the colour chooser. Its caption
// holds the colour as the options file stores it (a signed decimal TColor).
class ColourBox : public vcl::TControl {
public:
    // The click goes through UserAction, and the first paint gives the button a colour before any
    // value has been read.
    ColourBox(QObject* owner, const QString& name) : vcl::TControl(owner, name, new QPushButton) {
        QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, this,
                         [this] { UserAction([this] { choose(); }); });
        paint();
    }
    // A new colour runs the change handler, from code as from the chooser.
    void SetCaption(const QString& caption) override {
        // The comparison has to come before the base class stores the new caption, since
        // afterwards the two would be equal. Setting the same colour again repaints the button but
        // runs no change handler.
        const bool changed = caption != Caption();
        vcl::TControl::SetCaption(caption);
        paint();
        if (changed) Changed();
    }

private:
    // toInt() gives 0 for an empty or non-numeric caption, so such a box paints as colour 0
    // instead of failing.
    QColor colour() const { return vcl::ColorToQColor(static_cast<vcl::TColor>(Caption().toInt())); }
    void choose() {
        const std::optional<QColor> chosen = vcl::GetColor(Widget()->window(), colour());
        // An empty result means that no colour was chosen. The caption stays as it was, and the
        // change handler does not run.
        if (!chosen) return;
        SetCaption(QString::number(static_cast<int>(vcl::QColorToColor(*chosen))));
    }
    void paint() {
        auto* button = static_cast<QPushButton*>(Widget());
        const QColor c = colour();
        button->setText(c.name());
        // The lightness runs from 0 to 255. Below 128 the text turns white, from 128 up it is
        // black, so the colour's name stays readable on its own background.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                  .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
    }
};

// Exactly "1" counts as on; an empty string, "true" or "-1" all count as off. CurrentValues writes
// "1" and "0" to match.
bool isTrue(const QString& v) { return v == QLatin1String("1"); }

// The dialog's "none" and "slide" buttons carry each other's names on the main window.
QString mainWindowAnimationButton(const QString& dialogButton) {
    // The mapping is its own inverse: 6 gives 4 and 4 gives 6, while other names pass through.
    // That is why the click handler in addField and the read-back in applySettings can both use it
    // in the same direction, from the dialog's name to the main window's.
    if (dialogButton == QLatin1String("SeSkinRadioButton6")) return QStringLiteral("SeSkinRadioButton4");
    if (dialogButton == QLatin1String("SeSkinRadioButton4")) return QStringLiteral("SeSkinRadioButton6");
    return dialogButton;
}

} // namespace

// The order counts: the flag buttons and the pages are made first, then the handlers are set, and
// Create() comes last. FormCreate reads and fills controls that buildPages makes, so it cannot run
// before them.
TOptions_editor::TOptions_editor(QWidget* owner, SettingsHost& host)
    : vcl::TForm(owner, QStringLiteral("Options_editor")), host_(host) {
    SetPosition(vcl::poDesktopCenter);
    resize(583, 402);
    setMinimumWidth(589);
    // Button15 and Button16 work as flags held in their captions. FormCreate sets both to "0",
    // applySettings raises them to "1" from the restart marks, and FormClose shows its message
    // when Button15 holds "1".
    Button15 = new vcl::TButton(this, QStringLiteral("Button15"));
    Button16 = new vcl::TButton(this, QStringLiteral("Button16"));
    SeSkinButton1 = new vcl::TButton(this, QStringLiteral("SeSkinButton1"));
    SeSkinButton1->OnClick = [this](QObject* s) { SeSkinButton1Click(s); };
    buildPages();
    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnCloseQuery = [this](QObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](QObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
    Create();
}

TOptions_editor::~TOptions_editor() { Destroy(); }

// Makes the tree, the empty pages and tabs, then the fields, then the special pages, and connects
// the tree last. Widgets are appended in the order of the calls, so moving a call moves its widget
// on the page.
void TOptions_editor::buildPages() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* body = new QHBoxLayout;
    tree_ = new QTreeWidget(central);
    tree_->setHeaderHidden(true);
    tree_->setFixedWidth(170);
    // The array is indexed by page number, which has to stay within 0 to 12. A node is looked up
    // here as a parent as soon as its child comes, so PageNodes() must list parents before their
    // children.
    QTreeWidgetItem* nodes[13];
    for (const PageNode& node : PageNodes()) {
        QTreeWidgetItem* item = node.parentPage < 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(nodes[node.parentPage]);
        // The state index is the node's identity. ShowPage, nodeOfPage and applyTexts find a node
        // by it, since its text changes with the language.
        item->setData(0, Qt::UserRole, node.stateIndex);
        nodes[node.page] = item;
    }
    auto* right = new QVBoxLayout;
    pageTitle_ = new QLabel(central);
    QFont bold = pageTitle_->font();
    bold.setBold(true);
    pageTitle_->setFont(bold);
    notebook_ = new QStackedWidget(central);
    right->addWidget(pageTitle_);
    right->addWidget(notebook_, 1);
    body->addWidget(tree_);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    // The position in this array, the index in notebook_ and the page number in the field table
    // are the same number. ShowPage passes a page number straight to setCurrentIndex, so the pages
    // have to be added in order and without gaps.
    QWidget* pages[13];
    for (int i = 0; i < 13; ++i) {
        auto* scroll = new QScrollArea(notebook_);
        scroll->setWidgetResizable(true);
        pages[i] = new QWidget;
        new QVBoxLayout(pages[i]);
        // The scroll area takes ownership of the page here, which is why the page is created
        // without a parent.
        scroll->setWidget(pages[i]);
        notebook_->addWidget(scroll);
    }
    // The first page holds four tabs.
    interfaceTabs_ = new QTabWidget;
    QWidget* tabs[4];
    for (int t = 0; t < 4; ++t) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        tabs[t] = new QWidget;
        new QVBoxLayout(tabs[t]);
        scroll->setWidget(tabs[t]);
        // The tabs start without a text. applyTexts names them by position, from the captions that
        // begin with "Part" and from "TKsCustomTabSheet1" for the first.
        interfaceTabs_->addTab(scroll, QString());
    }
    static_cast<QVBoxLayout*>(pages[0]->layout())->addWidget(interfaceTabs_);

    addHeading(tabs[0], QStringLiteral("SeSkinLabel10"));
    Lang = new vcl::TLabel(this, QStringLiteral("Lang"), true);
    static_cast<QVBoxLayout*>(tabs[0]->layout())->addWidget(Lang->Widget());
    for (const OptionField& f : OptionFields()) {
        // A field with a negative page gets no control. Control() then has nothing under its name,
        // and SetValues passes over its value.
        if (f.page < 0) continue;
        const QString name = QString::fromLatin1(f.control);
        QWidget* page = pages[f.page];
        if (f.page == 0)
            page = kPart1.contains(name) ? tabs[1] : kPart2.contains(name) ? tabs[2] : kPart3.contains(name) ? tabs[3] : tabs[0];
        addField(f, page);
    }
    addHeading(tabs[0], QStringLiteral("TeGroupBox2"));
    TeLabel2 = new vcl::TLabel(this, QStringLiteral("TeLabel2"), true);
    TeLabel3 = new vcl::TLabel(this, QStringLiteral("TeLabel3"), true);
    TeLabel1 = new vcl::TLabel(this, QStringLiteral("TeLabel1"), true);
    for (vcl::TLabel* l : {TeLabel2, TeLabel3, TeLabel1}) static_cast<QVBoxLayout*>(tabs[0]->layout())->addWidget(l->Widget());
    createLanguagePage(tabs[0]);
    Label77 = new vcl::TLabel(this, QStringLiteral("Label77"), true);
    if (auto* l = qobject_cast<QLabel*>(Label77->Widget())) l->setWordWrap(true);
    // Position 0 puts the protection status above the fields, which the loop has already added to
    // this page.
    static_cast<QVBoxLayout*>(pages[12]->layout())->insertWidget(0, Label77->Widget());
    addHeading(pages[3], QStringLiteral("SeSkinLabel1"));
    addHeading(pages[8], QStringLiteral("Label81"));
    buildShortcutPage(pages[9]);
    buildFileTypesPage(pages[10]);
    buildInformationPage(pages[11]);
    // The stretch takes up the free height, so that the controls gather at the top. It has to be
    // the last item: a widget appended afterwards would sit below the gap.
    for (QWidget* p : pages) static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
    for (QWidget* t : tabs) static_cast<QVBoxLayout*>(t->layout())->addStretch(1);

    // Buttons at the bottom.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SeSkinButton6 = new vcl::TButton(this, QStringLiteral("SeSkinButton6"), true);
    SeSkinButton4 = new vcl::TButton(this, QStringLiteral("SeSkinButton4"), true);
    SeSkinButton5 = new vcl::TButton(this, QStringLiteral("SeSkinButton5"), true);
    SeSkinButton6->SetCaption(QStringLiteral("Apply"));
    SeSkinButton4->SetCaption(QStringLiteral("OK"));
    SeSkinButton5->SetCaption(QStringLiteral("Cancel"));
    // OK closes only once Apply has gone through: a refused field keeps the dialog open.
    SeSkinButton5->ModalResult = vcl::mrCancel;
    SeSkinButton6->OnClick = [this](QObject* s) { SeSkinButton1Click(s); };
    // When a field is refused, SeSkinButton1Click leaves through vcl::Abort(), so the line that
    // closes the dialog is not reached. The result is mrCancel here too: FormClose clicks the
    // Cancel button in either case, and what that reads from the file is then what Apply has just
    // stored.
    SeSkinButton4->OnClick = [this](QObject* s) {
        SeSkinButton1Click(s);
        SetModalResult(vcl::mrCancel);
    };
    SeSkinButton5->OnClick = [this](QObject* s) { SeSkinTabContro12222Change(s); };
    for (vcl::TButton* b : {SeSkinButton6, SeSkinButton4, SeSkinButton5}) buttons->addWidget(b->Widget());
    // Esc and Alt+F4 cancel.
    zak = new vcl::TAction(this, QStringLiteral("zak"));
    zak->SetShortCut(27);
    Action1 = new vcl::TAction(this, QStringLiteral("Action1"));
    // 32883 is 32768, the Alt flag, plus 115, the key code of F4. The 27 above is the plain code
    // of Esc with no flag added.
    Action1->SetShortCut(32883);
    for (vcl::TAction* a : {zak, Action1}) {
        a->OnExecute = [this](QObject* s) { SeSkinTabContro12222Change(s); };
        a->AttachTo(this);
    }
    outer->addLayout(buttons);
    setCentralWidget(central);

    // Keys and the mouse both move the selection; a click on the selected node refreshes too.
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { TreeView1KeyUp(); });
    QObject::connect(tree_, &QTreeWidget::itemClicked, this, [this] { TreeView1MouseUp(); });
    // Selecting the first node emits currentItemChanged, so TreeView1KeyUp already runs here. That
    // is why the selection waits until the pages and their fields exist.
    tree_->setCurrentItem(nodes[0]);
    createSkinsPages();
}

// The label is made without a text and entered in labels_ under its name; applyTexts fills it in.
// Names must be unique, because a second label under the same name takes over the entry and the
// first one no longer gets its text.
void TOptions_editor::addHeading(QWidget* page, const QString& name) {
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setWordWrap(true);
    labels_[name] = label;
    static_cast<QVBoxLayout*>(page->layout())->addWidget(label);
}

// Chooses the control by name first and by field kind second, registers it, then adds its heading,
// its label row, its handlers and any widgets that belong next to it. The order of the branches
// matters: CheckBox18 becomes a check box whatever its kind, and the named lists are picked out
// before the general edit.
void TOptions_editor::addField(const OptionField& f, QWidget* page) {
    const QString name = QString::fromLatin1(f.control);
    const bool hidden = kHidden.contains(name);
    vcl::TControl* control = nullptr;
    bool labelled = false;
    // Two rows of the field table share this one list, one for the index and one for the font's
    // name. The fontind row has to come first, because the list is registered under the name of
    // the row that creates it; the other row then finds it and returns.
    if (name == QLatin1String("fontind") || name == QLatin1String("fontind.Text")) {
        if (controls_.count(QStringLiteral("fontind"))) return;
        control = new vcl::TComboBox(this, QStringLiteral("fontind"), true);
        labelled = true;
    } else if (f.kind == FieldKind::Bool || name == QLatin1String("CheckBox18")) {
        const bool radio = std::any_of(std::begin(kAnimationButtons), std::end(kAnimationButtons),
                                       [&](const char* n) { return name == QLatin1String(n); });
        if (radio) control = new vcl::TRadioButton(this, name, true);
        else control = new vcl::TCheckBox(this, name, !hidden);
    } else if (name == QLatin1String("ComboBox3") || name == QLatin1String("SeSkinDBRadioGroup1") ||
               name == QLatin1String("FontSize") || name == QLatin1String("SeSkinComboBox1")) {
        auto* box = new vcl::TComboBox(this, name, true);
        // These items stand in until applyTexts puts the language file's texts in their place.
        // They are needed from the start, because ReadConfiguration223 selects an index before
        // applyTexts first runs, and an index needs items to point to.
        if (name == QLatin1String("ComboBox3")) box->Items().Assign({QStringLiteral("Style 1"), QStringLiteral("Style 2")});
        if (name == QLatin1String("SeSkinDBRadioGroup1"))
            box->Items().Assign({"ZLIB - min", "ZLIB - middle", "ZLIB - max", "BZIP - min", "BZIP - middle", "BZIP - max",
                                 "PPM - min", "PPM - middle", "PPM - max"});
        if (name == QLatin1String("FontSize"))
            box->Items().Assign({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
        // The spelling languages come with the language page.
        control = box;
        labelled = true;
    } else if (f.kind == FieldKind::Colour && !hidden) {
        control = new ColourBox(this, name);
        labelled = true;
    } else {
        control = new vcl::TEdit(this, name, !hidden);
        labelled = !hidden;
    }
    controls_[name] = control;
    // A control without a widget is already registered by now, so its value can still be read and
    // set by name. It just gets no heading, no place on the page and no handlers.
    if (!control->Widget()) return;
    for (const Heading& h : kHeadings)
        if (name == QLatin1String(h.before)) addHeading(page, QString::fromLatin1(h.label));
    if (name == QLatin1String("Proba1")) {
        // The main menu is always animated; only the context menus are a choice.
        auto* menu = new vcl::TCheckBox(this, QStringLiteral("SeSkinCheckBox7"), true);
        menu->SetChecked(true);
        menu->SetEnabled(false);
        static_cast<QVBoxLayout*>(page->layout())->addWidget(menu->Widget());
    }
    if (labelled) {
        auto* row = new QWidget(page);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        const FieldLabel* names = nullptr;
        for (const FieldLabel& l : kLabels)
            if (name == QLatin1String(l.control)) names = &l;
        auto* label = new QLabel(row);
        // Without a row in kLabels the control's own name serves as the label's name, so in
        // applyTexts a caption under that name goes to the label and not to the control.
        const QString labelName = names ? QString::fromLatin1(names->label) : name;
        label->setObjectName(labelName);
        labels_[labelName] = label;
        layout->addWidget(label);
        layout->addWidget(control->Widget(), 1);
        if (names && names->unit) {
            auto* unit = new QLabel(row);
            unit->setObjectName(QString::fromLatin1(names->unit));
            labels_[unit->objectName()] = unit;
            layout->addWidget(unit);
        }
        static_cast<QVBoxLayout*>(page->layout())->addWidget(row);
    } else {
        static_cast<QVBoxLayout*>(page->layout())->addWidget(control->Widget());
    }
    if (name == QLatin1String("SeSkinCheckBox1"))
        control->OnClick = [this](QObject* s) { SeSkinCheckBox1Click(s); };
    if (f.kind == FieldKind::Bool && name.startsWith(QLatin1String("CheckBox1")) &&
        QStringList{"CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13"}.contains(name))
        control->OnClick = [this](QObject*) { ShowProtectionStatus(); };
    if (name == QLatin1String("CheckBox7"))
        control->OnClick = [this](QObject* s) {
            // The status is worked out after CheckBox7Click, so that it reflects whatever that
            // handler has left in the boxes.
            CheckBox7Click(s);
            ShowProtectionStatus();
        };
    if (name == QLatin1String("SeSkinCheckBox12")) {
        control->OnClick = [this](QObject* s) { SeSkinCheckBox12Click(s); };
        SeSkinGroupBox1 = new vcl::TPanel(this, QStringLiteral("SeSkinGroupBox1"), true);
        auto* group = new QVBoxLayout(SeSkinGroupBox1->Widget());
        // The position in this array is the position in the recent list: names[0] is the line
        // numbered "1.", names[9] the one numbered "10.". The names themselves follow no numeric
        // order, so they must not be sorted.
        const char* names[10] = {"SeSkinLabel19", "SeSkinLabel23", "SeSkinLabel24", "SeSkinLabel25", "SeSkinLabel26",
                                 "Label70",       "Label72",       "Label74",       "Label76",       "Label80"};
        recentHeading_ = new QLabel(SeSkinGroupBox1->Widget());
        recentHeading_->setObjectName(QStringLiteral("SeSkinGroupBox1Caption"));
        labels_[recentHeading_->objectName()] = recentHeading_;
        group->addWidget(recentHeading_);
        for (int i = 0; i < 10; ++i) {
            RecentLabels[i] = new vcl::TLabel(this, QString::fromLatin1(names[i]), true);
            auto* line = new QHBoxLayout;
            auto* number = new QLabel(QStringLiteral("%1.").arg(i + 1), SeSkinGroupBox1->Widget());
            number->setFixedWidth(24);
            line->addWidget(number);
            line->addWidget(RecentLabels[i]->Widget(), 1);
            group->addLayout(line);
        }
        auto* clear = new vcl::TButton(this, QStringLiteral("SeSkinButton10"), true);
        clear->OnClick = [this](QObject* s) { SeSkinButton10Click(s); };
        group->addWidget(clear->Widget(), 0, Qt::AlignLeft);
        static_cast<QVBoxLayout*>(page->layout())->addWidget(SeSkinGroupBox1->Widget());
    }
    if (name == QLatin1String("SeSkinCheckBox8")) control->OnClick = [this](QObject* s) { SeSkinCheckBox8Click(s); };
    if (name == QLatin1String("SeSkinCheckBox10")) control->OnClick = [this](QObject* s) { SeSkinCheckBox10Click(s); };
    if (name == QLatin1String("magnit")) control->OnClick = [this](QObject* s) { magnitClick(s); };
    if (name == QLatin1String("avt")) control->OnClick = [this](QObject* s) { avtClick(s); };
    if (name == QLatin1String("SeSkinDBRadioGroup1")) {
        control->OnChange = [this](QObject* s) { SeSkinDBRadioGroup1Change(s); };
        Panel29 = new QWidget(page);
        // With this set the panel paints its own palette background, which a plain QWidget child
        // otherwise does not do.
        Panel29->setAutoFillBackground(true);
        Panel29->setFixedWidth(24);
        static_cast<QVBoxLayout*>(page->layout())->addWidget(Panel29, 0, Qt::AlignLeft);
    }
    if (name == QLatin1String("Edit20")) control->OnChange = [this](QObject* s) { Edit20Change(s); };
    if (name == QLatin1String("CheckBox3")) {
        auto* button = new vcl::TButton(this, QStringLiteral("Button18"), true);
        button->OnClick = [this](QObject* s) { Button18Click(s); };
        static_cast<QVBoxLayout*>(page->layout())->addWidget(button->Widget(), 0, Qt::AlignLeft);
        buildMarkupPreview(page);
    }
    if (name == QLatin1String("OvcColorComboBox1")) control->OnChange = [this](QObject* s) { OvcColorComboBox1Change(s); };
    if (name == QLatin1String("OvcColorComboBox2")) control->OnChange = [this](QObject* s) { OvcColorComboBox2Change(s); };
    if (name == QLatin1String("OvcColorComboBox3")) control->OnChange = [this](QObject* s) { OvcColorComboBox3Change(s); };
    // The animation buttons select their counterparts on the main window.
    if (auto* radio = qobject_cast<vcl::TRadioButton*>(control))
        radio->OnClick = [this, name](QObject*) {
            // For the dialog's SeSkinRadioButton6 this gives SeSkinRadioButton4, which is switched
            // on in the main window before the loop switches the other animation buttons off. The
            // name is captured by value, because the handler runs long after addField has
            // returned.
            const QString own = mainWindowAnimationButton(name);
            host_.SetChecked(own, true);
            for (const char* other : kAnimationButtons)
                if (own != QLatin1String(other)) host_.SetChecked(QString::fromLatin1(other), false);
        };
}

// An unknown name gives nullptr. Many callers use the result for a literal name without checking
// it, so removing a field from the table, or giving it a negative page, means going through those
// callers as well.
vcl::TControl* TOptions_editor::Control(const QString& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// Gives nullptr both for an unknown name and for a control that is not a check box.
vcl::TCheckBox* TOptions_editor::Box(const QString& name) const { return qobject_cast<vcl::TCheckBox*>(Control(name)); }

// Collects the state of the controls as strings in the form the options file uses: "1" or "0" for
// boxes, the index for the lists in kIndexLists, the text for the rest. ReadConfiguration223,
// CheckNumberFields and applySettings all start from this map.
PageValues TOptions_editor::CurrentValues() const {
    PageValues values;
    for (const auto& [name, control] : controls_) {
        if (auto* box = qobject_cast<vcl::TCheckBox*>(control)) values[name] = box->Checked() ? "1" : "0";
        else if (auto* combo = qobject_cast<vcl::TComboBox*>(control); combo && kIndexLists.contains(name))
            values[name] = QString::number(combo->ItemIndex());
        else values[name] = control->Caption();
    }
    // The font list appears twice in the map: its index came from the loop, and its text is added
    // here. The two tree entries record whether those nodes are expanded and have no control of
    // their own.
    values[QStringLiteral("fontind.Text")] = Control(QStringLiteral("fontind"))->Caption();
    values[QStringLiteral("TreeNode0")] = nodeOfPage(0)->isExpanded() ? "1" : "0";
    values[QStringLiteral("TreeNode3")] = nodeOfPage(3)->isExpanded() ? "1" : "0";
    return values;
}

// The counterpart of CurrentValues. Names without a control are passed over in the loop; the
// font's name and the two tree nodes are handled after it.
void TOptions_editor::SetValues(const PageValues& values) {
    for (const auto& [name, value] : values) {
        vcl::TControl* control = Control(name);
        if (!control || name == QLatin1String("Edit1")) continue;  // the skin file follows its own rule
        if (auto* box = qobject_cast<vcl::TCheckBox*>(control)) {
            // A radio button is set only on; setting another one clears it.
            if (qobject_cast<vcl::TRadioButton*>(control) && !isTrue(value)) {
                // A stored "0" still has to clear a button that is on now, or it would stay on
                // when no other value in the map is "1". One that is already off is left alone.
                if (box->Checked()) box->SetChecked(false);
                continue;
            }
            box->SetChecked(isTrue(value));
        } else if (auto* combo = qobject_cast<vcl::TComboBox*>(control); combo && kIndexLists.contains(name)) {
            // A value that is not a number counts as 0 and selects the first item.
            combo->SetItemIndex(value.toInt());
        } else {
            control->SetCaption(value);
        }
    }
    if (const auto it = values.find(QStringLiteral("fontind.Text")); it != values.end())
        Control(QStringLiteral("fontind"))->SetCaption(it->second);
    if (const auto it = values.find(QStringLiteral("TreeNode0")); it != values.end())
        nodeOfPage(0)->setExpanded(isTrue(it->second));
    if (const auto it = values.find(QStringLiteral("TreeNode3")); it != values.end())
        nodeOfPage(3)->setExpanded(isTrue(it->second));
}

// Brings the page, the title and the tree selection into line. A page that has no node is still
// shown, but the title and the selection stay as they were.
void TOptions_editor::ShowPage(int page) {
    notebook_->setCurrentIndex(page);
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (const PageNode* node = NodeForStateIndex((*it)->data(0, Qt::UserRole).toInt()); node && node->page == page) item = *it;
    if (item) {
        // A page under another names its parent first.
        pageTitle_->setText(item->parent() ? item->parent()->text(0) + QStringLiteral(" - ") + item->text(0) : item->text(0));
        // Selecting another node emits currentItemChanged and so runs TreeView1KeyUp in the middle
        // of this call. The page and the title are already set by then, and the check stops a
        // selection that is right from being set again.
        if (tree_->currentItem() != item) tree_->setCurrentItem(item);
    }
}

int TOptions_editor::CurrentPage() const { return notebook_->currentIndex(); }

QTreeWidgetItem* TOptions_editor::nodeOfPage(int page) const {
    const PageNode* node = NodeForPage(page);
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (node && (*it)->data(0, Qt::UserRole).toInt() == node->stateIndex) return *it;
    // For a page without a node this falls back to the first top-level node, so callers can use
    // the result directly as long as the tree has one.
    return tree_->topLevelItem(0);
}

// Finds the page by asking which one contains the widget, so callers need not know where a field
// lives. The second loop matters for fields of the first page; for others no tab matches and the
// current tab stays. A control without a widget changes nothing.
void TOptions_editor::showControl(vcl::TControl* control) {
    QWidget* w = control ? control->Widget() : nullptr;
    if (!w) return;
    for (int i = 0; i < notebook_->count(); ++i)
        if (notebook_->widget(i)->isAncestorOf(w)) ShowPage(i);
    for (int i = 0; i < interfaceTabs_->count(); ++i)
        if (interfaceTabs_->widget(i)->isAncestorOf(w)) interfaceTabs_->setCurrentIndex(i);
}

// Fills the dialog in an order that later steps rely on: a few boxes from the shared state and the
// main window, then the stored options, then the skins, then the texts, and the built-in pages
// last. Several steps set the same box again, and the later one decides.
void TOptions_editor::FormCreate(QObject*) {
    DialogUnitState& unit = UnitState();
    unit.ThemePreviewState = 0;
    unit.OptionsDialogReady = false;
    Button15->SetCaption(QStringLiteral("0"));
    Button16->SetCaption(QStringLiteral("0"));
    {
        const win::TIniFile ini = options::OpenOptions();
        Box("CheckBox25")->SetChecked(ini.ReadBool("porametr", "BringToFront", true));
        Box("CheckBox23")->SetChecked(ini.ReadBool("porametr", "DragAcceptFiles", true));
        // The main window's copy records the value the dialog opened with. applySettings hands it
        // to CheckRestart together with the new values.
        host_.SetValue(QStringLiteral("OptPorametrDragAcceptFiles"), Box("CheckBox23")->Checked() ? 1 : 0);
    }
    // The autosave stays stopped while the dialog is open.
    if (vcl::TTimer* t = host_.Timer(QStringLiteral("Timer18"))) t->SetEnabled(false);
    // ReadConfiguration223 below sets avto22 again from the stored switch, while Timer18 is not
    // touched there. Cancelling and closing start Timer18 again, provided avto22 is enabled.
    if (vcl::TTimer* t = host_.Timer(QStringLiteral("avto22"))) t->SetEnabled(false);
    // Has to precede ReadConfiguration223, which passes the contents of the boxes to
    // ReadPageValues along with the file.
    Control(QStringLiteral("SeSkinEdit13"))->SetCaption(QString::number(unit.DlgSpaceCount));
    auto* fontind = static_cast<vcl::TComboBox*>(Control(QStringLiteral("fontind")));
    // The items must be in the list before an index can be selected. This first choice is
    // provisional, since the font is selected again by name further down.
    fontind->Items().Assign(host_.FontNames());
    fontind->SetItemIndex(host_.Value(QStringLiteral("ListBox1")));
    host_.SetText(QStringLiteral("Edit9"), unit.DlgLanguageFile);

    // Sets DlgLanguageFile, from which DialogLanguagePath() builds its path. ReadConfigurationla
    // on the next line reads its texts from there, so the two cannot change places.
    ReadConfiguration223();
    ReadConfigurationla();
    Button17Click(this);
    Button14Click(this);
    Control(QStringLiteral("Edit1"))->SetCaption(unit.DlgThemeFile);
    FormCreateSkins();
    host_.SetValue(QStringLiteral("Editor.Color"), unit.DlgBackgroundColour);
    host_.SetValue(QStringLiteral("Ruler.Color"), unit.DlgRulerColour);
    Control(QStringLiteral("AHMColorCombo1"))->SetCaption(QString::number(unit.DlgBackgroundColour));
    Control(QStringLiteral("AHMColorCombo2"))->SetCaption(QString::number(unit.DlgRulerColour));
    applyTexts();
    Control(QStringLiteral("SeSkinEdit11"))->SetCaption(QString::number(unit.DlgMagnetDistance));
    static_cast<vcl::TComboBox*>(Control(QStringLiteral("ComboBox3")))->SetItemIndex(host_.Value(QStringLiteral("OptSndSyle")));
    host_.SkinForm().MagnetDistance = unit.DlgMagnetDistance;
    // The file then holds what the main window keeps in its own controls.
    host_.SaveWindowOptions();
    const bool autosave = host_.Checked(QStringLiteral("avt"));
    Control(QStringLiteral("SeSkinEdit16"))->SetEnabled(autosave);
    Button11Click(this);
    // The stored font by its name: indexes follow the fonts installed.
    fontind->SetCaption(options::OpenOptions().ReadString("porametr", "fontind.Text", QStringLiteral("Arial")));
    Label48Click(this);
    Timer6 = new vcl::TTimer(this, QStringLiteral("Timer6"), 800, true);
    Timer6->OnTimer = [this](QObject* s) { Timer6Timer(s); };
    Button14Click(this);
    Button12Click(this);
    // The file-types page: the built-in types' state and the user types.
    Button6->Click();
    Button25->Click();
    FormCreateLanguage();
    ShowPage(0);
}

// Reads the options file into the shared state, the boxes and the main window, in that order. It
// runs when the dialog opens, after Apply has written and when the dialog is cancelled, so it has
// to give the same result when it is repeated.
void TOptions_editor::ReadConfiguration223() {
    DialogUnitState& unit = UnitState();
    const win::TIniFile ini = options::OpenOptions();
    // The flag is taken before the last line of this method reads it again from the file. Whether
    // the stored skin file is adopted therefore depends on the setting as it was before this read,
    // not on the new one.
    const bool skinFileKnown = unit.DlgSkinsEverywhere;
    // The autosave interval: from the minutes box as it stands, from the file, from the box.
    const QString minutes = Control(QStringLiteral("SeSkinEdit16"))->Caption();
    unit.DlgAutosaveInterval = AutosaveIntervalFromMinutes(minutes, unit.DlgAutosaveInterval);
    unit.DlgAutosaveInterval = ini.ReadInteger("Chick", "timesave", 6);
    unit.DlgAutosaveInterval = AutosaveIntervalFromMinutes(minutes, unit.DlgAutosaveInterval);

    const PageValues values = ReadPageValues(ini, CurrentValues());
    // at() throws for a name that is not in the map, so each name used below has to be among the
    // values that ReadPageValues returns.
    const auto at = [&](const char* c) { return values.at(QString::fromLatin1(c)); };
    const auto on = [&](const char* c) { return isTrue(at(c)); };
    unit.DlgLanguageFile = at("ComboBox1");
    if (skinFileKnown) unit.DlgThemeFile = at("Edit1");
    unit.DlgDeltaHue = at("Edit39").toInt();
    unit.DlgDeltaBrightness = at("Edit58").toInt();
    unit.DlgMenuShadow = at("Edit40").toInt();
    unit.DlgSpaceCount = at("SeSkinEdit13").toInt();
    unit.DlgMagnetDistance = at("SeSkinEdit11").toInt();
    unit.DlgBackgroundColour = at("AHMColorCombo1").toInt();
    unit.DlgStatusBarColour = at("AHMColorCombo3").toInt();
    unit.OptPorametrTimeAutoReadNedFile = at("Edit70").toInt();

    // avto22 follows the stored switch before the box does.
    if (vcl::TTimer* t = host_.Timer(QStringLiteral("avto22"))) t->SetEnabled(on("avt"));
    // The ruler box shows the colour just read, so that a second Apply keeps it.
    SetValues(values);
    unit.DlgRulerColour = at("AHMColorCombo2").toInt();

    // Copies and controls of the main window.
    const auto copy = [&](const char* name, bool v) { host_.SetValue(QString::fromLatin1(name), v ? 1 : 0); };
    copy("OptSaundInfoCompress", on("CheckBox33"));
    copy("OptSaveErrorTxt", on("CheckBox34"));
    copy("OptDOCSaveWhat", on("CheckBox42"));
    copy("OptUnicodeSaveWhat", on("CheckBox45"));
    copy("OptEclShowMesSave", on("CheckBox43"));
    copy("OptTeclShowMesSave", on("CheckBox44"));
    copy("OptShowProgrBAutosave", on("CheckBox28"));
    copy("OptExtendedConMeny", on("CheckBox16"));
    copy("OptAutoConvertToWin", on("CheckBox35"));
    copy("OptSaveReadOnlyExit", on("CheckBox36"));
    copy("OptAutoReadOnlyFile", on("CheckBox37"));
    copy("OptLoadedMenuCompressStartFile", on("CheckBox38"));
    copy("OptRestartMenuNewLoad", on("CheckBox39"));
    copy("OptLoadTextNEWEngine", on("CheckBox40"));
    copy("OptLoadTextNEWEngine2", on("CheckBox41"));
    copy("OptDeleteTempFile", on("CheckBox17"));
    copy("OptSnd1", on("CheckBox30"));
    copy("OptSnd2", on("CheckBox31"));
    copy("OptSnd3", on("CheckBox32"));
    host_.SetText(QStringLiteral("OptPorametrSeSkinEdit14Text"), at("SeSkinEdit14"));
    host_.SetValue(QStringLiteral("OptPorametrTimeAutoReadNedFile"), unit.OptPorametrTimeAutoReadNedFile);
    if (vcl::TTimer* t = host_.Timer(QStringLiteral("Timer20"))) t->SetInterval(unit.OptPorametrTimeAutoReadNedFile);
    host_.SetChecked(QStringLiteral("SeSkinCheckBox13"), on("SeSkinCheckBox13"));
    // The names differ between the two windows. The dialog's SeSkinCheckBox5 drives the main
    // window's CheckBox4, and its CheckBox27 drives CheckBox8 there, while the dialog has a
    // CheckBox4 and a CheckBox8 of its own that mean something else. Check which side a name
    // belongs to before changing a pair.
    host_.SetChecked(QStringLiteral("CheckBox4"), on("SeSkinCheckBox5"));
    host_.SetChecked(QStringLiteral("CheckBox8"), on("CheckBox27"));
    host_.SetChecked(QStringLiteral("SeSkinCheckBox9"), ini.ReadBool("Chick", "StandHint", false));
    host_.SetValue(QStringLiteral("FontName_ch.ListStyle"), on("CheckBox26") ? 1 : 0);
    host_.SetVisible(QStringLiteral("Panel18"), on("CheckBox29"));
    host_.SetValue(QStringLiteral("Label1.Left"), on("CheckBox29") ? 48 : 56);
    host_.SetChecked(QStringLiteral("SeSkinCheckBox2"), on("SeSkinCheckBox2"));
    host_.SetValue(QStringLiteral("CustomItem18.Enabled"), on("SeSkinCheckBox2") ? 1 : 0);
    host_.SetVisible(QStringLiteral("RzSizePanel1"), ini.ReadBool("Chick", "Use_SSL4", true));
    host_.SelectionChange();
    host_.SetVisible(QStringLiteral("StatusBar"), ini.ReadBool("Chick", "Use_SSL9", true));
    host_.SetValue(QStringLiteral("TeMenuBar1.Shadow"), ini.ReadBool("Chick", "Use_SSL99", true) ? 1 : 0);
    host_.SetValue(QStringLiteral("OptUseSSL2"), ini.ReadBool("Chick", "Use_SSL2", true) ? 1 : 0);
    host_.SetValue(QStringLiteral("Editor.Color"), unit.DlgBackgroundColour);
    host_.SetValue(QStringLiteral("Ruler.Color"), unit.DlgRulerColour);
    host_.SkinForm().MagnetDistance = unit.DlgMagnetDistance;

    // Dependants of the switches.
    const bool everywhere = on("CheckBox15");
    for (const char* c : {"CheckBox4", "CheckBox5", "Edit39", "Edit58", "CheckBox8", "CheckBox9"})
        Control(QString::fromLatin1(c))->SetEnabled(everywhere);
    const bool sounds = on("SeSkinCheckBox1");
    for (const char* c : {"ComboBox3", "CheckBox30", "CheckBox31", "CheckBox32"})
        Control(QString::fromLatin1(c))->SetEnabled(sounds);

    HotKeyCodes = ReadHotKeys(ini);
    GiveShortCuts();
    ShowProtectionStatus();
    const bool off = on("CheckBox7");
    // The two arrays run in parallel: N19 follows CheckBox10, N21 follows CheckBox11 and so on.
    // With CheckBox7 on, the four items keep their check marks but are disabled, and N110 is
    // checked instead.
    const char* menu[] = {"N19", "N21", "N31", "N41"};
    const char* boxes[] = {"CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13"};
    for (int i = 0; i < 4; ++i) {
        host_.SetChecked(QString::fromLatin1(menu[i]), on(boxes[i]));
        host_.SetValue(QString::fromLatin1(menu[i]) + QStringLiteral(".Enabled"), off ? 0 : 1);
    }
    host_.SetChecked(QStringLiteral("N110"), off);

    showAutosaveGlyph();
    host_.SetText(QStringLiteral("Edit23"), at("SeSkinEdit13"));
    // Stays at the end on purpose of the order: the next call takes this value as its
    // skinFileKnown, and so does the comparison in applySettings.
    unit.DlgSkinsEverywhere = ini.ReadBool("Chick", "SkinMeny3", true);
}

QString TOptions_editor::PageTitle() const { return pageTitle_->text(); }

void TOptions_editor::showAutosaveGlyph() {
    if (Box("avt")->Checked()) host_.EnabledAutosave();
    else host_.DesabledAutosave();
}

// The ruler panel shows while its box is on, unless the window's Panel6 takes its place.
void TOptions_editor::showRuler() {
    if (Box("SeSkinCheckBox3")->Checked()) host_.SetVisible(QStringLiteral("Panel3"), !host_.Visible(QStringLiteral("Panel6")));
    else host_.SetVisible(QStringLiteral("Panel3"), false);
    // Follows what Panel3 really shows, not the box, so the vertical ruler also disappears when
    // Panel6 has taken the panel's place.
    host_.SetVisible(QStringLiteral("rulVertical_s"), host_.Visible(QStringLiteral("Panel3")));
}

void TOptions_editor::SeSkinCheckBox1Click(QObject*) {
    // Toggles against the main window's copy, as the main window's own box does.
    host_.SetChecked(QStringLiteral("SeSkinCheckBox1"), host_.Value(QStringLiteral("OptUseSSL2")) == 0);
    host_.SetValue(QStringLiteral("OptUseSSL2"), host_.Checked(QStringLiteral("SeSkinCheckBox1")) ? 1 : 0);
    // The dependent boxes follow the dialog's own box, while the two lines above work on the main
    // window's box and its copy.
    const bool on = Box("SeSkinCheckBox1")->Checked();
    for (const char* c : {"ComboBox3", "CheckBox30", "CheckBox31", "CheckBox32"})
        Control(QString::fromLatin1(c))->SetEnabled(on);
}

// Works out the status from the five boxes as they stand, stored or not, and shows it on the page
// and in the main window. The boxes call it when clicked, and ReadConfiguration223 calls it once
// they have been filled.
void TOptions_editor::ShowProtectionStatus() {
    const ProtectionStatus s = ProtectionStatusFor(Box("CheckBox7")->Checked(), Box("CheckBox10")->Checked(),
                                                   Box("CheckBox11")->Checked(), Box("CheckBox12")->Checked(),
                                                   Box("CheckBox13")->Checked());
    const DialogTexts texts = ReadDialogTexts(DialogLanguagePath());
    Label77->SetCaption(TextOf(texts, "Security", s.textKey.toLatin1().constData()));
    // The number is padded to six hex digits: 255 becomes "0000ff". Without the padding it would
    // give "#ff", which a style sheet does not accept as a colour.
    if (QWidget* w = Label77->Widget())
        w->setStyleSheet(QStringLiteral("color: #%1").arg(s.rgb, 6, 16, QLatin1Char('0')));
    host_.SetValue(QStringLiteral("Label77.Color"), static_cast<int>(s.rgb));
    host_.ShowProtectionGlyph(s.glyph, TextOf(texts, "Security", s.hintKey.toLatin1().constData()));
}

void TOptions_editor::ReadConfigurationla() {
    const DialogTexts texts = ReadDialogTexts(DialogLanguagePath());
    SetCaption(TextOf(texts, "Another", "3"));
    host_.SetText(QStringLiteral("LngMenu92"), TextOf(texts, "Menu", "92"));
    host_.SetText(QStringLiteral("LngAnother3"), TextOf(texts, "Another", "3"));
    // The key For_Version loses its underscore in the main window's name, giving
    // LngGeneralForVersion. The comparison goes through string_view because == on two char
    // pointers would compare addresses, not letters.
    for (const char* k : {"Autour", "For_Version", "Data"})
        host_.SetText(QStringLiteral("LngGeneral") + QString::fromLatin1(k == std::string_view("For_Version") ? "ForVersion" : k),
                      TextOf(texts, "General", k));
}

// Gives each caption from the language file to whatever bears its name. The tests run from special
// to general: tree nodes, window title, tabs, labels, registered controls and finally other
// controls of the form. A name that begins with "Tree" or "Part" therefore never reaches the later
// tests.
void TOptions_editor::applyTexts() {
    SeSkinButton4->SetCaption(QStringLiteral("OK"));
    const std::map<QString, QString> captions = ControlCaptions(DialogLanguagePath());
    for (const auto& [name, caption] : captions) {
        if (name.startsWith(QLatin1String("Tree"))) {
            // The digits after the four letters are the page number, so "Tree10" names the node of
            // page 10. The "Part" names below are cut the same way, with the tab's index after the
            // letters.
            const PageNode* node = NodeForPage(name.mid(4).toInt());
            for (QTreeWidgetItemIterator it(tree_); *it; ++it)
                if (node && (*it)->data(0, Qt::UserRole).toInt() == node->stateIndex) (*it)->setText(0, caption);
        } else if (name == QLatin1String("Caption")) {
            SetCaption(caption);
        } else if (name.startsWith(QLatin1String("Part"))) {
            interfaceTabs_->setTabText(name.mid(4).toInt(), caption);
        } else if (name == QLatin1String("TKsCustomTabSheet1")) {
            interfaceTabs_->setTabText(0, caption);
        } else if (auto l = labels_.find(name); l != labels_.end()) {
            l->second->setText(caption);
        } else if (vcl::TControl* c = Control(name)) {
            c->SetCaption(caption);
        } else if (auto* named = findChild<vcl::TControl*>(name)) {
            // Controls made outside the field table, such as the Button18 that addField puts on a
            // page, are not in controls_. They are found by object name among the form's children.
            named->SetCaption(caption);
        }
    }
    {
        // The items are replaced as a whole, so the selected row is kept and set again; -1, for no
        // selection, stays -1.
        const int row = ListBox1->ItemIndex();
        ListBox1->Items().Assign(HotKeyRowTexts(win::TIniFile(DialogLanguagePath())));
        ListBox1->SetItemIndex(row);
    }
    {
        const DialogTexts texts = ReadDialogTexts(DialogLanguagePath());
        const auto relabel = [](vcl::TControl* control, const QStringList& items) {
            auto* box = static_cast<vcl::TComboBox*>(control);
            const int index = box->ItemIndex();
            box->Items().Assign(items);
            box->SetItemIndex(index);
        };
        QStringList levels;
        // Keys 48 to 56 give nine texts for the indexes 0 to 8, matching the nine items that
        // addField puts in. The index is what gets stored, so the number of texts and their order
        // have to stay the same.
        for (int key = 48; key <= 56; ++key) levels << TextOf(texts, "spelling", QByteArray::number(key).constData());
        relabel(Control(QStringLiteral("SeSkinDBRadioGroup1")), levels);
        const QString style = TextOf(texts, "Parameters", "67");
        relabel(Control(QStringLiteral("ComboBox3")), {style + QStringLiteral(" 1"), style + QStringLiteral(" 2")});
    }
    Button17Click(this);
    // Showing the current page again rebuilds the title above it from the node texts that have
    // just changed.
    ShowPage(CurrentPage());
}

void TOptions_editor::SeSkinButton1Click(QObject*) {
    // vcl::Abort() throws, so a refused field ends the action here, before anything is written.
    // The message has already been shown by CheckNumberFields.
    if (!CheckNumberFields()) vcl::Abort();
    // One write of the options file, and none when a step fails.
    win::TIniWriteBatch batch(options::OptionsFilePath());
    applySettings();
    // Reached only when applySettings returns normally; an exception, for instance from StrToInt,
    // skips it. The batch covers the file alone, so what has been set on the main window by then
    // stays set.
    batch.Commit();
}

// Returns true when all fields pass. Otherwise it names the first bad field, brings it into view
// and returns false; later bad fields come up one at a time on the next attempts.
bool TOptions_editor::CheckNumberFields() {
    const FieldRange* bad = FirstBadField(CurrentValues());
    if (!bad) return true;
    const QString control = QString::fromLatin1(bad->control);
    // The field's label names it, with its range unless the label shows one.
    QString name = control;
    for (const FieldLabel& l : kLabels)
        if (control == QLatin1String(l.control))
            if (const auto it = labels_.find(QString::fromLatin1(l.label)); it != labels_.end()) name = it->second->text();
    name = name.trimmed();
    // A label "Size: " with the range 8 to 72 is trimmed to "Size:", loses its colon and becomes
    // "Size (8..72)". A label that already contains "8..72" is left without the addition.
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    const QString range = QStringLiteral("%1..%2").arg(bad->low).arg(bad->high);
    if (!name.contains(range)) name += QStringLiteral(" (") + range + QLatin1Char(')');
    const DialogTexts texts = ReadDialogTexts(DialogLanguagePath());
    vcl::TControl* field = Control(control);
    // The page is switched before the message appears, so the user sees the field while reading
    // it. The focus is set after the message, which would otherwise take it away again.
    showControl(field);
    vcl::MessageBox(name + QStringLiteral(": \"") + field->Caption() + QStringLiteral("\"\r") + TextOf(texts, "Another", "28"),
                    TextOf(texts, "Security", "49"), vcl::MB_OK | vcl::MB_ICONERROR,
                    host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0);
    if (QWidget* w = field->Widget()) w->setFocus(Qt::OtherFocusReason);
    return false;
}

// Expects checked fields and an open write batch, both of which SeSkinButton1Click provides. It
// first compares the old file with the new values, then lets the main window react, writes the
// keys, and finally reads everything back.
void TOptions_editor::applySettings() {
    ApplyPendingLanguage();
    DialogUnitState& unit = UnitState();
    win::TIniFile ini = options::OpenOptions();
    if (Box("TeGroupBox1")->Checked()) ini.WriteString("Chick", "Certificate", QString());
    PageValues values = CurrentValues();
    // A stored font that is not installed keeps its stored index.
    if (values.at(QStringLiteral("fontind")) == QLatin1String("-1")) values.erase(QStringLiteral("fontind"));
    if (values.at(QStringLiteral("fontind.Text")).isEmpty()) values.erase(QStringLiteral("fontind.Text"));

    // Has to run before the new values are written, because it sets the values still in the file
    // against those in the boxes. The marks only ever raise the flags to "1", so a later Apply
    // does not cancel a restart that an earlier one called for.
    const RestartMarks marks = CheckRestart(
        ini, values, {host_.Value(QStringLiteral("OptPorametrDragAcceptFiles")) != 0, unit.DlgSkinsEverywhere});
    if (marks.fontOrThesaurus) Button16->SetCaption(QStringLiteral("1"));
    if (marks.restart) Button15->SetCaption(QStringLiteral("1"));
    // Unless a language change is running, the stored LangAll wins over the state. The name then
    // goes through Edit9 into the ComboBox1 value below, and into the key LangAll4 near the end.
    if (!unit.DlgLanguageChangeRunning) {
        unit.DlgLanguageFile = ini.ReadString("Chick", "LangAll", QString());
        host_.SetText(QStringLiteral("Edit9"), unit.DlgLanguageFile);
    }
    ini.WriteInteger("Editor", "Height", host_.ClientHeight());
    ini.WriteInteger("Editor", "Width", host_.ClientWidth());

    // First pass over the main window: its handlers run before its state is written.
    host_.SetChecked(QStringLiteral("SeSkinCheckBox2"), Box("SeSkinCheckBox2")->Checked());
    host_.SetValue(QStringLiteral("CustomItem18.Enabled"), Box("SeSkinCheckBox2")->Checked() ? 1 : 0);
    host_.SetChecked(QStringLiteral("SeSkinCheckBox3"), Box("SeSkinCheckBox3")->Checked());
    host_.SetChecked(QStringLiteral("SeSkinCheckBox4"), Box("SeSkinCheckBox4")->Checked());
    host_.SetText(QStringLiteral("SeSkinEdit14"), values.at(QStringLiteral("SeSkinEdit14")));
    host_.SetChecked(QStringLiteral("CheckBox4"), Box("SeSkinCheckBox5")->Checked());
    host_.SetChecked(QStringLiteral("SeSkinCheckBox13"), Box("SeSkinCheckBox13")->Checked());

    // Keys written from the main window's state.
    values[QStringLiteral("ComboBox1")] = host_.Text(QStringLiteral("Edit9"));
    values[QStringLiteral("SeSkinCheckBox2")] = host_.Visible(QStringLiteral("RzSizePanel1")) ? "1" : "0";
    // While Panel6 is visible, showRuler keeps Panel3 hidden whatever the box says. Its visibility
    // then tells nothing about the user's choice, so the value is left out instead of being stored
    // as off.
    if (host_.Visible(QStringLiteral("Panel6"))) values.erase(QStringLiteral("SeSkinCheckBox3"));
    else values[QStringLiteral("SeSkinCheckBox3")] = host_.Visible(QStringLiteral("Panel3")) ? "1" : "0";
    values[QStringLiteral("SeSkinCheckBox4")] = host_.Visible(QStringLiteral("StatusBar")) ? "1" : "0";
    values[QStringLiteral("SeSkinCheckBox1")] = host_.Value(QStringLiteral("OptUseSSL2")) ? "1" : "0";
    for (const char* radio : kAnimationButtons)
        values[QString::fromLatin1(radio)] = host_.Checked(mainWindowAnimationButton(QString::fromLatin1(radio))) ? "1" : "0";
    ini.WriteBool("Chick", "Use_SSL3", host_.Checked(QStringLiteral("SeSkinCheckBox2")));
    ini.WriteBool("Chick", "Use_SSL5", host_.Checked(QStringLiteral("SeSkinCheckBox3")));
    ini.WriteBool("Chick", "Use_SSL8", host_.Checked(QStringLiteral("SeSkinCheckBox4")));
    ini.WriteBool("Chick", "Use_SSL", host_.Checked(QStringLiteral("SeSkinCheckBox1")));
    // The automatic replacement takes the dialog's value at once, the one this Apply stores.
    host_.SetChecked(QStringLiteral("SeSkinCheckBox11"), Box("SeSkinCheckBox9")->Checked());

    // A box that holds no number stops here; the keys before it stay written.
    WritePageValues(ini, values);
    // Brightness, then hue, each twice: a box equal to the link's shift shows the stored
    // value, another number goes to the link and the engine.
    const auto shift = [&](const char* key, const char* box, int& unitValue, int (theme::TThemeSettings::*get)() const,
                           void (theme::TThemeSettings::*set)(int)) {
        // Suppose the box holds 25 and the link 10. The first pass sends 25 to the link and the
        // engine and writes it. If the link keeps that number, the second pass finds it equal to
        // the box, reads the 25 just written and shows it, so that box, state, file and link all
        // agree.
        for (int pass = 0; pass < 2; ++pass) {
            unitValue = ini.ReadInteger("Chick", key, 0);
            const int typed = StrToInt(Control(QString::fromLatin1(box))->Caption());
            if (typed == (host_.ThemeLink().*get)()) {
                Control(QString::fromLatin1(box))->SetCaption(QString::number(unitValue));
            } else {
                (host_.ThemeLink().*set)(typed);
                (host_.ThemeEngine().*set)(typed);
            }
            unitValue = StrToInt(Control(QString::fromLatin1(box))->Caption());
            ini.WriteInteger("Chick", key, unitValue);
        }
    };
    shift("Brightness", "Edit58", unit.DlgDeltaBrightness, &theme::TThemeSettings::Brightness, &theme::TThemeSettings::SetBrightness);
    shift("DeltaHue", "Edit39", unit.DlgDeltaHue, &theme::TThemeSettings::DeltaHue, &theme::TThemeSettings::SetDeltaHue);
    WriteHotKeys(ini, HotKeyCodes);
    GiveShortCuts();

    ini.WriteString("Chick", "LangAll4", unit.DlgLanguageFile);
    const QString ui = values.at(QStringLiteral("SeSkinEdit12"));
    ini.WriteString("LangSpilling", "Thesaurus.UILanguage", ui);
    ini.WriteString("LangSpilling", "RVThesaurus31.UILanguage", ui);
    // Comes after the Certificate key may have been cleared at the start of the method, so with
    // both conditions met the link's theme file is what remains in it.
    if (unit.DlgSkinsEverywhere && Box("CheckBox15")->Checked())
        ini.WriteString("Chick", "Certificate", host_.ThemeLink().ThemeFile());
    ini.WriteString("Chick", "ThemeBuilding", host_.ThemeLink().ThemeBuilding());

    // Copies and effects on the main window.
    host_.SetValue(QStringLiteral("OptPorametrBringToFront"), ini.ReadBool("porametr", "BringToFront", true) ? 1 : 0);
    host_.SetValue(QStringLiteral("OptPorametrDragAcceptFiles"), ini.ReadBool("porametr", "DragAcceptFiles", true) ? 1 : 0);
    host_.SetValue(QStringLiteral("OptFileDirOpen"), ini.ReadBool("Chick", "File_dir_open", true) ? 1 : 0);
    host_.SetValue(QStringLiteral("OvcFormState1.Active"), ini.ReadInteger("TMainForm", "FormActiveRes", 1) == 1 ? 1 : 0);
    for (const char* key : {"Color1", "Color2", "Color3"})
        host_.SetValue(QStringLiteral("OptWAB") + QString::fromLatin1(key), ini.ReadInteger("WAB", key, 0));
    const bool extended = Box("CheckBox16")->Checked();
    for (const char* item : {"CustomItem58", "CustomItem205", "CustomItem50", "CustomItem144"})
        host_.SetVisible(QString::fromLatin1(item), extended);
    host_.SetText(QStringLiteral("CustomItem144"), extended ? QStringLiteral("-") : QStringLiteral("1"));
    // The switch is inverted: a checked box means the recent files are off, so the menu item is
    // enabled with 0 when it is on.
    const bool recentOff = Box("SeSkinCheckBox12")->Checked();
    host_.SetValue(QStringLiteral("CustomItem31.Enabled"), recentOff ? 0 : 1);
    host_.SetChecked(QStringLiteral("CheckBox6"), recentOff);
    host_.RebuildSymbolsMenu();
    showAutosaveGlyph();
    host_.SkinForm().DragMode = Box("CheckBox18")->Checked() ? 1 : 0;

    // The values have to be written by now, because this sets the boxes, the shared state and the
    // main window from the file again. The steps below rely on the boxes as it leaves them.
    ReadConfiguration223();

    // Ruler, space count, autosave.
    showRuler();
    host_.SetText(QStringLiteral("Edit23"), Control(QStringLiteral("SeSkinEdit13"))->Caption());
    unit.DlgAutosaveInterval = AutosaveIntervalFromMinutes(Control(QStringLiteral("SeSkinEdit16"))->Caption(), unit.DlgAutosaveInterval);
    // Compression level: the main window's groups take the dialog's level.
    const int level = static_cast<vcl::TComboBox*>(Control(QStringLiteral("SeSkinDBRadioGroup1")))->ItemIndex();
    // The same level goes into the file and into both groups of the main window. FormCloseQuery
    // compares the file with SeSkinRadioGroup1, and after this the two match.
    ini.WriteInteger("porametr", "SeSkinDBRadioGroup1.ItemIndex", level);
    host_.SetValue(QStringLiteral("OptPorametrSeSkinDBRadioGroup1ItemIndex"), level);
    host_.SetValue(QStringLiteral("SeSkinRadioGroup1"), level);
    host_.SetValue(QStringLiteral("rgLevel"), level);
    ini.WriteInteger("Chick", "timesave", unit.DlgAutosaveInterval);
    if (vcl::TTimer* t = host_.Timer(QStringLiteral("avto22"))) t->SetInterval(unit.DlgAutosaveInterval);
    host_.SetChecked(QStringLiteral("avt"), Box("avt")->Checked());
    showAutosaveGlyph();
    host_.SetText(QStringLiteral("Button46"),
                  host_.Checked(QStringLiteral("CheckBox4")) ? QStringLiteral("Открыть") : QStringLiteral("Неоткрывать"));
}

// Puts the dialog and the main window back to what the file holds. It runs for the Cancel button,
// for Esc and Alt+F4, and once more from FormClose, so it has to bear being run twice. It also
// writes some keys, among them the window size, so cancelling still changes the file.
void TOptions_editor::SeSkinTabContro12222Change(QObject*) {
    DialogUnitState& unit = UnitState();
    {
        win::TIniFile ini = options::OpenOptions();
        // The comparison has to come before the box is reset from the same key a few lines further
        // down.
        if (ini.ReadBool("Chick", "ThemeBuildingEnab", false) != Box("TeGroupBox1")->Checked())
            Button15->SetCaption(QStringLiteral("1"));
        const QString thesaurus = ini.ReadString("porametr", "SeSkinEdit14.Text", QStringLiteral("Dictionary\\EngThesaurus.adt"));
        host_.SetText(QStringLiteral("OptPorametrSeSkinEdit14Text"), thesaurus);
        Control(QStringLiteral("SeSkinEdit14"))->SetCaption(thesaurus);
        Control(QStringLiteral("SeSkinEdit16"))->SetCaption(ini.ReadString("porametr", "SeSkinEdit16.Text", QStringLiteral("6")));
        host_.SetValue(QStringLiteral("OptPorametrSeSkinEdit16Text"), ini.ReadInteger("porametr", "SeSkinEdit16.Text", 6));
        Box("TeGroupBox1")->SetChecked(ini.ReadBool("Chick", "ThemeBuildingEnab", false));
        theme::TThemeLink& link = host_.ThemeLink();
        theme::TThemeEngine& engine = host_.ThemeEngine();
        if (!Box("TeGroupBox1")->Checked()) {
            link.SetThemeBuilding(theme::kNoTheme);
            engine.SetThemeBuilding(theme::kNoTheme);
        }
        // The stored building goes back on the link; a name no theme has keeps the link's.
        const QString building = ini.ReadString("Chick", "ThemeBuilding", QString());
        if (building != link.ThemeBuilding()) {
            try {
                link.SetThemeBuilding(building);
            } catch (const theme::SkinFileError&) {
            }
        }
        // Writes back the building that the link really holds, so the file and the link agree even
        // when the stored name was refused.
        ini.WriteString("Chick", "ThemeBuilding", link.ThemeBuilding());
        // Shifts tried on the Skins page go back to the ones read when the dialog opened.
        unit.DlgDeltaHue = ini.ReadInteger("Chick", "DeltaHue", 0);
        // A first cancel that has to undo a shift sets the state to 2. FormClose turns 2 into 1
        // before it clicks Cancel again, so this block is skipped on the second run and the shifts
        // are not restored twice.
        if (unit.ThemePreviewState != 1) {
            const auto restore = [&](const char* box, int value, int (theme::TThemeSettings::*get)() const,
                                     void (theme::TThemeSettings::*set)(int)) {
                if ((link.*get)() == value) {
                    Control(QString::fromLatin1(box))->SetCaption(QString::number(value));
                } else {
                    (link.*set)(value);
                    (engine.*set)(value);
                    unit.ThemePreviewState = 2;
                }
            };
            restore("Edit58", unit.DlgDeltaBrightness, &theme::TThemeSettings::Brightness, &theme::TThemeSettings::SetBrightness);
            restore("Edit39", unit.DlgDeltaHue, &theme::TThemeSettings::DeltaHue, &theme::TThemeSettings::SetDeltaHue);
        }
        const QString minutes = Control(QStringLiteral("SeSkinEdit16"))->Caption();
        unit.DlgAutosaveInterval = AutosaveIntervalFromMinutes(minutes, unit.DlgAutosaveInterval);
        unit.DlgAutosaveInterval = ini.ReadInteger("Chick", "timesave", 6);
        unit.DlgAutosaveInterval = AutosaveIntervalFromMinutes(minutes, unit.DlgAutosaveInterval);
        if (vcl::TTimer* t = host_.Timer(QStringLiteral("avto22"))) t->SetInterval(unit.DlgAutosaveInterval);
        host_.SetChecked(QStringLiteral("avt"), Box("avt")->Checked());
        showAutosaveGlyph();
        ini.WriteInteger("Editor", "Height", host_.ClientHeight());
        ini.WriteInteger("Editor", "Width", host_.ClientWidth());
        const bool recentOff = ini.ReadBool("Chick", "Recent_files", true);
        Box("SeSkinCheckBox12")->SetChecked(recentOff);
        // Writing the value back puts the default in the file when the key was absent, so other
        // readers no longer depend on their own default.
        ini.WriteBool("Chick", "Recent_files", recentOff);
        host_.SetValue(QStringLiteral("CustomItem31.Enabled"), recentOff ? 0 : 1);
        host_.SetChecked(QStringLiteral("CheckBox6"), recentOff);
    }
    // The block above has ended its own ini by now, so this opens the file with the keys written
    // there in place.
    ReadConfiguration223();
    host_.SetText(QStringLiteral("Edit23"), Control(QStringLiteral("SeSkinEdit13"))->Caption());
    showRuler();
    host_.SetText(QStringLiteral("SeSkinEdit14"), Control(QStringLiteral("SeSkinEdit14"))->Caption());
    if (vcl::TTimer* avto = host_.Timer(QStringLiteral("avto22")); avto && avto->Enabled())
        if (vcl::TTimer* t = host_.Timer(QStringLiteral("Timer18"))) t->SetEnabled(true);
    // When FormClose has clicked the button, the form is already closing, and setting a modal
    // result would ask it to close again.
    if (!closing_) SetModalResult(vcl::mrCancel);
}

// The flag that could refuse the closing is not used, so the dialog may always close from here.
// The method only puts values back from the file, in the shared state and in the main window.
void TOptions_editor::FormCloseQuery(QObject*, bool&) {
    DialogUnitState& unit = UnitState();
    win::TIniFile ini = options::OpenOptions();
    const QString thesaurus = ini.ReadString("porametr", "SeSkinEdit14.Text", QStringLiteral("Dictionary\\EngThesaurus.adt"));
    host_.SetText(QStringLiteral("OptPorametrSeSkinEdit14Text"), thesaurus);
    Control(QStringLiteral("SeSkinEdit14"))->SetCaption(thesaurus);
    unit.DlgStatusBarColour = ini.ReadInteger("Color", "svetstatbar", 0);
    host_.SetValue(QStringLiteral("OptColorSvetstatbar"), unit.DlgStatusBarColour);
    unit.DlgRulerColour = ini.ReadInteger("Color", "svetlin", 0);
    host_.SetValue(QStringLiteral("OptSndSyle"), ini.ReadInteger("Chick", "Snd_Syle", 0));
    // The main window's level groups go back to the stored level.
    const int stored = ini.ReadInteger("porametr", "SeSkinDBRadioGroup1.ItemIndex", 0);
    host_.SetValue(QStringLiteral("OptPorametrSeSkinDBRadioGroup1ItemIndex"), stored);
    // The key keeps the level the main window's group shows now.
    if (const int shown = host_.Value(QStringLiteral("SeSkinRadioGroup1")); shown >= 0 && shown != stored)
        ini.WriteInteger("porametr", "SeSkinDBRadioGroup1.ItemIndex", shown);
    host_.SetValue(QStringLiteral("rgLevel"), stored);
    host_.SetValue(QStringLiteral("SeSkinRadioGroup1"), stored);
}

void TOptions_editor::FormClose(QObject*, vcl::TCloseAction& action) {
    DialogUnitState& unit = UnitState();
    host_.SetChecked(QStringLiteral("CheckBox8"), Box("CheckBox27")->Checked());
    // The message comes before the cancel steps at the end of this method, so it depends on marks
    // set earlier, by Apply or by a first run of Cancel.
    if (Button15->Caption() == QLatin1String("1")) {
        const DialogTexts texts = ReadDialogTexts(DialogLanguagePath());
        vcl::MessageBox(TextOf(texts, "Security", "1"), TextOf(texts, "Menu", "92"), vcl::MB_OK | vcl::MB_ICONINFORMATION,
                        host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0);
    }
    if (vcl::TTimer* avto = host_.Timer(QStringLiteral("avto22")); avto && avto->Enabled())
        if (vcl::TTimer* t = host_.Timer(QStringLiteral("Timer18"))) t->SetEnabled(true);
    // 2 becomes 1 and anything else becomes 0. The 1 tells the cancel steps clicked below that the
    // shifts have already been restored; with 0 they compare and restore them now.
    unit.ThemePreviewState = unit.ThemePreviewState == 2 ? 1 : 0;
    // Has to be set before the click, because the cancel handler looks at it to decide whether to
    // set a modal result. The click makes sure that closing by any route goes through the same
    // restoring steps as Cancel.
    closing_ = true;
    SeSkinButton5->Click();
    // The main window frees the dialog when its modal loop ends.
    action = vcl::caHide;
}
