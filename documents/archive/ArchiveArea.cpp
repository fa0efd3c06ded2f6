// The archive area's controls: hidden routine buttons, menu items, the compression page and
// the password page (pages of the side panel, kept in a dock until the side panel hosts them).
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"

#include <QButtonGroup>
#include <QDockWidget>
#include "vcl/CommonDialogs.h"
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Leaves out the third constructor argument, which the controls placed in the page layouts pass as
// true. The name is read as Latin-1 and serves later lookups by object name.
template <class Control>
Control* hidden(QObject* owner, const char* name) {
    return new Control(owner, QString::fromLatin1(name));
}
} // namespace

// Builds the whole area in one pass. FileMenu, FormatMenu and ViewMenu must already exist, since
// items are added to them here. The other methods use the pointers set here without a null test,
// so this has to run before any of them.
void TMainForm::createArchiveArea() {
    Button7 = hidden<vcl::TButton>(this, "Button7");
    Button8 = hidden<vcl::TButton>(this, "Button8");
    Button24 = hidden<vcl::TButton>(this, "Button24");
    ecl = hidden<vcl::TButton>(this, "ecl");
    arhnow = hidden<vcl::TButton>(this, "arhnow");
    Save_txt_compress_demo = hidden<vcl::TButton>(this, "Save_txt_compress_demo");
    Edit13 = hidden<vcl::TEdit>(this, "Edit13");
    Edit25 = hidden<vcl::TEdit>(this, "Edit25");
    lbTextSize = hidden<vcl::TLabel>(this, "lbTextSize");
    lbPackedSize = hidden<vcl::TLabel>(this, "lbPackedSize");
    lbRate = hidden<vcl::TLabel>(this, "lbRate");
    // The handlers capture the form and find the member functions on it, so a hidden button can be
    // clicked from code and runs the same routine as the menu.
    Button7->OnClick = [this](QObject* s) { Button7Click(s); };
    Button8->OnClick = [this](QObject* s) { Button8Click(s); };
    Button24->OnClick = [this](QObject* s) { Button24Click(s); };
    ecl->OnClick = [this](QObject* s) { eclClick(s); };
    arhnow->OnClick = [this](QObject* s) { arhnowClick(s); };
    Save_txt_compress_demo->OnClick = [this](QObject* s) { Save_txt_compress_demoClick(s); };

    // The progress message panel is shared; an area built earlier may own it.
    progressPanel_ = findChild<vcl::TPanel*>(QStringLiteral("Panel5"));
    // Only a panel created here is hidden at once; one that was found keeps its present state.
    // Reusing it also keeps a single "Panel5" for lookups by name.
    if (!progressPanel_) {
        progressPanel_ = hidden<vcl::TPanel>(this, "Panel5");
        progressPanel_->SetVisible(false);
    }

    // ---- menus and actions
    Action18 = new vcl::TAction(this, QStringLiteral("Action18"), LngSpelling31);
    // The action and the hidden Button8 share one routine, so the ".ecl" save behaves the same
    // from either. CustomItem27 gets no handler of its own because it is linked to this action.
    Action18->OnExecute = [this](QObject* s) { Button8Click(s); };
    Action18->AttachTo(this);
    CustomItem27 = new vcl::TMenuItem(FileMenu, QStringLiteral("CustomItem27"));
    CustomItem27->SetLinkedAction(Action18);
    CustomItem179 = new vcl::TMenuItem(FileMenu, QStringLiteral("CustomItem179"), LngSpelling31 + QStringLiteral(" TXT"));
    CustomItem179->OnClick = [this](QObject* s) { Save_txt_compress_demoClick(s); };
    FileMenu->Add(CustomItem27);
    FileMenu->Add(CustomItem179);

    // The Text menu hosts the Encryption submenu when that menu exists.
    vcl::TMenuItem* textMenu = findChild<vcl::TMenuItem*>(QStringLiteral("TextMenu"));
    // Without a "TextMenu" the Encryption submenu goes under FormatMenu, so its commands stay
    // reachable in both layouts.
    if (!textMenu) textMenu = FormatMenu;
    CustomItem20 = new vcl::TMenuItem(textMenu, QStringLiteral("CustomItem20"), LngAnother12);
    textMenu->Add(CustomItem20);
    ActionHotKey20 = new vcl::TAction(this, QStringLiteral("ActionHotKey20"), LngAnother14);
    ActionHotKey20->OnExecute = [this](QObject* s) { CustomItem21Click(s); };
    ActionHotKey20->AttachTo(this);
    ActionHotKey21 = new vcl::TAction(this, QStringLiteral("ActionHotKey21"), LngAnother15);
    ActionHotKey21->OnExecute = [this](QObject* s) { CustomItem22Click(s); };
    ActionHotKey21->AttachTo(this);
    CustomItem21 = new vcl::TMenuItem(CustomItem20, QStringLiteral("CustomItem21"));
    CustomItem21->SetLinkedAction(ActionHotKey20);
    CustomItem22 = new vcl::TMenuItem(CustomItem20, QStringLiteral("CustomItem22"));
    CustomItem22->SetLinkedAction(ActionHotKey21);
    mastershif = new vcl::TMenuItem(CustomItem20, QStringLiteral("mastershif"), LngMenu58);
    // CustomItem26 is created further down. That works because the lambda reads the member when
    // the item is clicked, not when the handler is assigned.
    mastershif->OnClick = [this](QObject*) { CustomItem26->Click(); };
    CustomItem20->Add(CustomItem21);
    CustomItem20->Add(CustomItem22);
    CustomItem20->Add(mastershif);

    CustomItem33 = new vcl::TMenuItem(ViewMenu, QStringLiteral("CustomItem33"), LngMenu96);
    CustomItem33->OnClick = [this](QObject* s) { CustomItem33Click(s); };
    CustomItem26 = new vcl::TMenuItem(ViewMenu, QStringLiteral("CustomItem26"), LngMenu72);
    CustomItem26->OnClick = [this](QObject* s) { CustomItem26Click(s); };
    ViewMenu->Add(CustomItem33);
    ViewMenu->Add(CustomItem26);

    // ---- the pages
    archivePagesDock_ = new QDockWidget(this);
    archivePagesDock_->setObjectName(QStringLiteral("ArchivePagesDock"));
    archivePagesDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* holder = new QWidget(archivePagesDock_);
    auto* holderLayout = new QVBoxLayout(holder);
    archivePagesDock_->setWidget(holder);
    addDockWidget(Qt::RightDockWidgetArea, archivePagesDock_);
    // The dock stays hidden until showSidePage opens a page, and hideSidePage hides it again when
    // neither page is left.
    archivePagesDock_->hide();

    SeSkinPanel4 = new vcl::TPanel(this, QStringLiteral("SeSkinPanel4"), true);
    holderLayout->addWidget(SeSkinPanel4->Widget());
    auto* compressionLayout = new QVBoxLayout(SeSkinPanel4->Widget());
    auto* groupBox = new QGroupBox(QStringLiteral("Degree of compression"), SeSkinPanel4->Widget());
    groupBox->setObjectName(QStringLiteral("SeSkinRadioGroup1"));
    auto* groupLayout = new QVBoxLayout(groupBox);
    SeSkinRadioGroup1 = new QButtonGroup(groupBox);
    // The position in this list is the button id and also the number stored in the options, so
    // reordering or inserting entries changes what saved settings mean. Choosing "PPM (Maximal)",
    // for example, stores 6.
    const char* const items[] = {"ZLIB (Minimal)", "    + Average", "    + A minimum", "BZIP (Average) ", "    + Average",
                                 "    + A minimum", "PPM (Maximal)", "    + Average", "    + A minimum"};
    for (int i = 0; i < 9; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(items[i]), groupBox);
        // The explicit id makes checkedId() return the list position, 0 to 8, or -1 when nothing
        // is checked. Without it QButtonGroup would hand out negative ids of its own.
        SeSkinRadioGroup1->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    compressionLayout->addWidget(groupBox);
    SeSkinButton3 = new vcl::TButton(this, QStringLiteral("SeSkinButton3"), true);
    SeSkinButton3->SetCaption(QStringLiteral("Apply"));
    SeSkinButton3->OnClick = [this](QObject* s) { SeSkinButton3Click(s); };
    SeSkinButton4 = new vcl::TButton(this, QStringLiteral("SeSkinButton4"), true);
    SeSkinButton4->SetCaption(QStringLiteral("Cancellation"));
    SeSkinButton4->OnClick = [this](QObject* s) { SeSkinButton4Click(s); };
    compressionLayout->addWidget(SeSkinButton3->Widget());
    compressionLayout->addWidget(SeSkinButton4->Widget());
    compressionLayout->addStretch(1);
    SeSkinPanel4->SetVisible(false);

    SeSkinPanel1 = new vcl::TPanel(this, QStringLiteral("SeSkinPanel1"), true);
    holderLayout->addWidget(SeSkinPanel1->Widget());
    auto* passwordLayout = new QVBoxLayout(SeSkinPanel1->Widget());
    auto* label5 = new vcl::TLabel(this, QStringLiteral("Label5"), true);
    label5->SetCaption(LngMenu60);
    Edit26 = new vcl::TEdit(this, QStringLiteral("Edit26"), true);
    Label6 = new vcl::TLabel(this, QStringLiteral("Label6"), true);
    Label6->SetCaption(LngMenu61);
    Edit27 = new vcl::TEdit(this, QStringLiteral("Edit27"), true);
    // The password field starts masked; the cast skips this step if the widget behind Edit27 is
    // not a QLineEdit.
    if (auto* line = qobject_cast<QLineEdit*>(Edit27->Widget())) line->setEchoMode(QLineEdit::Password);
    TeCheckBox2 = new vcl::TCheckBox(this, QStringLiteral("TeCheckBox2"), true);
    TeCheckBox2->SetCaption(QStringLiteral("Показывать пароль"));
    TeCheckBox2->OnClick = [this](QObject* s) { TeCheckBox2Click(s); };
    CheckBox3 = new vcl::TCheckBox(this, QStringLiteral("CheckBox3"));
    CheckBox3->SetCaption(QStringLiteral("Вкл.\\Выкл. пароль"));
    // Checked before OnClick is assigned, so setting the starting value cannot run CheckBox3Click.
    CheckBox3->SetChecked(true);
    CheckBox3->OnClick = [this](QObject* s) { CheckBox3Click(s); };
    Button43 = new vcl::TButton(this, QStringLiteral("Button43"), true);
    Button43->SetCaption(LngAnother18);
    Button43->OnClick = [this](QObject* s) { Button43Click(s); };
    Button36 = new vcl::TButton(this, QStringLiteral("Button36"), true);
    Button36->SetCaption(LngAnother14);
    Button36->OnClick = [this](QObject* s) { Button36Click(s); };
    Button37 = new vcl::TButton(this, QStringLiteral("Button37"), true);
    Button37->SetCaption(LngAnother15);
    Button37->OnClick = [this](QObject* s) { Button37Click(s); };
    Button35 = new vcl::TButton(this, QStringLiteral("Button35"), true);
    Button35->SetCaption(QStringLiteral("Close"));
    Button35->OnClick = [this](QObject* s) { Button35Click(s); };
    // The list order is the order from top to bottom on the page. CheckBox3 is left out because it
    // was created without the visible flag. The element type is spelled out since the pointers
    // have different types and could not be deduced as one list.
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{label5, Edit26, Label6, Edit27, TeCheckBox2, Button43,
                                                                  Button36, Button37, Button35})
        passwordLayout->addWidget(c->Widget());
    passwordLayout->addStretch(1);
    // Both buttons start disabled. showSidePage calls SelectionChange each time it opens this
    // page.
    Button36->SetEnabled(false);
    Button37->SetEnabled(false);
    SeSkinPanel1->SetVisible(false);
    {
        const win::TIniFile ini = options::OpenOptions();
        TeCheckBox2->SetChecked(options::ReadBool(ini, options::OptionId::ChickPassWSh));
    }
    // Called by hand after the stored option is loaded, so the handler's effect agrees with the
    // box from the start, without relying on SetChecked to trigger it.
    TeCheckBox2Click(TeCheckBox2);

    // chooseArchiveTarget calls this through the member, so the dialog can be replaced without
    // touching the save commands. On cancel or an empty name it returns false and leaves
    // dialog.FileName as it was.
    ShowArchiveSaveDialog = [this](TFileDialogState& dialog) {
        const auto picked = vcl::GetSaveFileName(this, QString(), dialog.FileName, vcl::QtFilter(dialog.Filter));
        if (!picked || picked->isEmpty()) return false;
        const QString chosen = *picked;
        // The default extension is added only when the chosen name has no suffix: "report" becomes
        // "report.ecl" for DefaultExt "ecl", while "report.txt" is kept as typed.
        dialog.FileName = QFileInfo(chosen).suffix().isEmpty() ? chosen + QLatin1Char('.') + dialog.DefaultExt : chosen;
        return true;
    };
}

// ---- side-panel pages

int TMainForm::compressionItemIndex() const { return SeSkinRadioGroup1->checkedId(); }

// An index with no button, such as -1, means that nothing is selected, so all the buttons are
// cleared and checkedId() returns -1 afterwards.
void TMainForm::setCompressionItemIndex(int index) {
    if (QAbstractButton* b = SeSkinRadioGroup1->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // buttons are cleared and then put back.
    SeSkinRadioGroup1->setExclusive(false);
    for (QAbstractButton* b : SeSkinRadioGroup1->buttons()) b->setChecked(false);
    SeSkinRadioGroup1->setExclusive(true);
}

// Opens one of the two pages and closes the other. The callers must pass matching pairs:
// SeSkinPanel4 with CustomItem33, SeSkinPanel1 with CustomItem26. The steps before the Visible()
// test run on every call, the rest only when the page was closed.
void TMainForm::showSidePage(vcl::TPanel* page, vcl::TMenuItem* item) {
    // Marks this page's item, then unmarks the other one: for SeSkinPanel4 that is CustomItem26,
    // for SeSkinPanel1 it is CustomItem33.
    item->SetChecked(true);
    (page == SeSkinPanel4 ? CustomItem26 : CustomItem33)->SetChecked(false);
    // These two items stay disabled while a page is open; hideSidePage enables them again.
    setNamedEnabled("CustomItem18", false);
    setNamedEnabled("CustomItem189", false);
    // Forced on for as long as the page is open. The option itself is not written, so hideSidePage
    // can set the box back from the stored value.
    if (auto* extra = findChild<vcl::TCheckBox*>(QStringLiteral("SeSkinCheckBox2"))) {
        if (!extra->Checked()) extra->SetChecked(true);
    }
    if (auto* expand = findChild<vcl::TControl*>(QStringLiteral("Button51")); expand && expand->Visible())
        expand->Click();
    if (page->Visible()) return;
#ifdef ORVIK_LAYOUT_AREA
    // A lowered side panel is lifted back by the next "Main + Internet".
    const bool lower = SeSkinButton1->Visible();
    // The visibility is sampled before the click because the click may change it, and
    // SidePanelLowered has to record the state from before.
    if (lower) SeSkinButton1->Click();
    SidePanelLowered = lower ? 1 : 0;
#endif
    // The stored choice is loaded again at each opening, so a selection that was made but never
    // applied is dropped. A stored 6 checks the seventh radio button.
    if (page == SeSkinPanel4) {
        const win::TIniFile ini = options::OpenOptions();
        OptPorametrSeSkinDBRadioGroup1ItemIndex =
            options::ReadInt(ini, options::OptionId::PorametrSeSkinDBRadioGroup1ItemIndex);
        setCompressionItemIndex(OptPorametrSeSkinDBRadioGroup1ItemIndex);
    }
    (page == SeSkinPanel4 ? SeSkinPanel1 : SeSkinPanel4)->SetVisible(false);
    setNamedVisible("SeSkinPanel2", false);
    setNamedVisible("SeSkinPanel3", false);
    Timer4->SetEnabled(true);
    page->SetVisible(true);
    archivePagesDock_->show();
    // Comes last, when the page is already visible, and only for the password page.
    if (page == SeSkinPanel1) SelectionChange();
}

// Undoes what showSidePage changed. The checkbox follows the stored option instead of its state
// before opening, so a change made to that option while the page was open takes effect here.
void TMainForm::hideSidePage(vcl::TPanel* page, vcl::TMenuItem* item) {
    const win::TIniFile ini = options::OpenOptions();
    const bool extraMenu = options::ReadBool(ini, options::OptionId::ChickUseSSL4);
    if (auto* extra = findChild<vcl::TCheckBox*>(QStringLiteral("SeSkinCheckBox2"))) extra->SetChecked(extraMenu);
    setNamedEnabled("CustomItem18", true);
    setNamedEnabled("CustomItem189", true);
    page->SetVisible(false);
    item->SetChecked(false);
    // The dock holds both pages, so it may go only when neither of them is visible.
    if (!SeSkinPanel1->Visible() && !SeSkinPanel4->Visible()) archivePagesDock_->hide();
    // Has to follow the enabling above, since showSidePage had disabled this very item.
    if (extraMenu) clickNamed("CustomItem18");
}

void TMainForm::CustomItem33Click(QObject*) { showSidePage(SeSkinPanel4, CustomItem33); }

// Stores the selection, then reads it back through a fresh OpenOptions, so that the cached value
// and the radio buttons both show what the options hold. writeArchiveFile takes the cached value,
// so the new degree applies from the next save. The page stays open.
void TMainForm::SeSkinButton3Click(QObject*) {
    win::TIniFile ini = options::OpenOptions();
    options::WriteInt(ini, options::OptionId::PorametrSeSkinDBRadioGroup1ItemIndex, compressionItemIndex());
    OptPorametrSeSkinDBRadioGroup1ItemIndex =
        options::ReadInt(options::OpenOptions(), options::OptionId::PorametrSeSkinDBRadioGroup1ItemIndex);
    setCompressionItemIndex(OptPorametrSeSkinDBRadioGroup1ItemIndex);
}

// Nothing is reset here: the unsaved selection remains in the hidden buttons until showSidePage
// loads the stored one over it.
void TMainForm::SeSkinButton4Click(QObject*) { hideSidePage(SeSkinPanel4, CustomItem33); }
// Rolling the panel up counts as cancelling, so the menu marks and the dock are put back the same
// way.
void TMainForm::SeSkinPanel4BeforeRoll(QObject* sender) { SeSkinButton4Click(sender); }
void TMainForm::CustomItem26Click(QObject*) { showSidePage(SeSkinPanel1, CustomItem26); }
void TMainForm::Button35Click(QObject*) { hideSidePage(SeSkinPanel1, CustomItem26); }
void TMainForm::SeSkinPanel1BeforeRoll(QObject* sender) { Button35Click(sender); }
