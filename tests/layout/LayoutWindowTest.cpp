/*
 * Drives the main window's layout code through its buttons, menu items and timers, then reads back
 * sizes, panel states and the options file. The fixture installs the companion library and
 * language files first, and each test then builds its window with create(). The screen size comes
 * from a replaceable source, so a test can change the resolution without a display. Timers are
 * fired by hand and message boxes are answered from a script prepared before the click, so nothing
 * waits for a clock or a person. ScreenSizeText and OptSkinMeny3 are globals shared with the form,
 * which is why some tests set or restore them.
 */
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "win/RecordingShell.h"

#include <QMenuBar>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The "<missing>" default tells an absent key apart from one that is stored empty.
QString optionsValue(const char* section, const char* key) {
    return win::TIniFile(options::OptionsFilePath())
        .ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
}

void writeOption(const char* section, const char* key, const QString& value) {
    win::TIniFile(options::OptionsFilePath()).WriteString(QString::fromLatin1(section), QString::fromLatin1(key), value);
}

// A fresh start writes the default options text; its 1024x768 preset is 845x680, the outer
// size of the window (frame included).
struct LayoutWindow : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    QSize screen{1024, 768};

    // The files must be in place before create(), because the window binds the library and reads
    // its texts while it is being constructed. A failed assertion here keeps the test body from
    // running at all.
    void SetUp() override {
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
    }
    // The window goes first, so that its destructor still runs with the library loaded.
    void TearDown() override {
        form.reset();
        FreeCompanionLibrary();
    }
    void create() {
        form = std::make_unique<TMainForm>();
        // The lambda reads the fixture's screen member at call time, so a test may assign a new
        // size after create() and the next query sees it. The constructor itself has run before
        // this source is in place.
        form->ScreenSizeSource = [this] { return screen; };
    }
    // A window of this width, and the resize handler as the window system would run it.
    void resizeTo(int width) {
        // Qt holds back the resize event of a hidden widget until it is shown, and the fixture
        // does not show the window, so FormResize is called by hand. The assertion in between
        // catches a minimum size that would silently keep the window wider than the test believes.
        form->resize(width, form->height());
        ASSERT_EQ(form->width(), width);
        form->FormResize(form.get());
    }
    std::string overflowShown() const {
        std::string s;
        for (int i = 0; i < form->TeSpeedButton1->Count(); ++i) s += form->TeSpeedButton1->Items(i)->Visible() ? '1' : '0';
        return s;
    }
};

// With skins off, 7 and 0 leave a maximized window as it was; with skins on, the same values bring
// it back to normal. The starting state of each row is chosen so that a handler doing nothing
// fails wherever a change is expected.
TEST_F(LayoutWindow, StoredWindowStateIsRestoredOnceByTimer21) {
    struct Case {
        int stored;
        int skins;
        Qt::WindowStates before;
        bool maximized, minimized;
    } cases[] = {
        {1, 0, Qt::WindowNoState, true, false},   {2, 0, Qt::WindowNoState, false, true},
        {3, 0, Qt::WindowMaximized, false, false}, {7, 0, Qt::WindowMaximized, true, false},
        {0, 0, Qt::WindowMaximized, true, false},  {7, 1, Qt::WindowMaximized, false, false},
        {0, 1, Qt::WindowMaximized, false, false}, {1, 1, Qt::WindowNoState, true, false},
    };
    create();
    // OptSkinMeny3 is a global that outlives the form, so its value is put back after the loop.
    // The loop uses EXPECT, which does not return early, so the restore is reached even when a row
    // fails.
    const int skinsBefore = OptSkinMeny3;
    for (const Case& c : cases) {
        writeOption("TMainForm", "Size_window", QString::number(c.stored));
        OptSkinMeny3 = c.skins;
        form->setWindowState(c.before);
        // The handler has to switch its own timer off. It is enabled again for each row, otherwise
        // the check after Fire() would pass on a timer that was already stopped.
        form->Timer21->SetEnabled(true);
        form->Timer21->Fire();
        EXPECT_FALSE(form->Timer21->Enabled());
        EXPECT_EQ(form->isMaximized(), c.maximized) << c.stored << " skins " << c.skins;
        EXPECT_EQ(form->isMinimized(), c.minimized) << c.stored << " skins " << c.skins;
    }
    OptSkinMeny3 = skinsBefore;
}

// Button14 compares the current resolution with the stored "Infoold" and opens Panel9 only when
// they differ; Button15 then does the tuning. With equal texts the 900x650 window survives both
// clicks, though the progress bar still runs to 100.
TEST_F(LayoutWindow, SameResolutionAsLastRunKeepsTheGeometry) {
    create();
    form->resize(900, 650);
    ScreenSizeText = QStringLiteral("1024x768");
    writeOption("TMainForm", "Infoold", QStringLiteral("1024x768"));
    form->Button14->Click();
    EXPECT_FALSE(form->Panel9->Visible());
    EXPECT_EQ(form->Button14->Caption(), QStringLiteral("1024x768"));
    form->Button15->Click();
    EXPECT_EQ(form->size(), QSize(900, 650));
    EXPECT_FALSE(form->Panel9->Visible());
    EXPECT_EQ(optionsValue("TMainForm", "Infoold"), QStringLiteral("1024x768"));
    EXPECT_EQ(form->ProgressBar1->value(), 100);
}

// The stored 1280x1024 differs from the current 1024x768, so Panel9 opens and Button15 applies the
// preset. Afterwards "Infoold" holds the new resolution, so a second comparison would find no
// change. The minimum size ends at 0x0, leaving the window free to shrink.
TEST_F(LayoutWindow, ChangedResolutionRetunesToThePreset) {
    create();
    form->resize(1100, 900);
    ScreenSizeText = QStringLiteral("1024x768");  // the resize handler's text of the new screen
    writeOption("TMainForm", "Infoold", QStringLiteral("1280x1024"));
    form->Button14->Click();
    EXPECT_TRUE(form->Panel9->Visible());
    form->Button15->Click();
    // The preset is an outer size, so it is compared with frameGeometry(), which includes the
    // frame, and not with size(), which leaves it out.
    EXPECT_EQ(form->frameGeometry().size(), QSize(845, 680));
    EXPECT_EQ(form->minimumSize(), QSize(0, 0));
    EXPECT_FALSE(form->Panel9->Visible());
    EXPECT_EQ(form->Label13->Caption(), QStringLiteral("End"));
    EXPECT_EQ(optionsValue("TMainForm", "Infoold"), QStringLiteral("1024x768"));
}

TEST_F(LayoutWindow, PresetsComeFromTheOptionsAndOddScreensTakeOneByWidth) {
    // Written before create(), so the window meets these values in place of the default 800x600
    // preset. The 800x480 screen is matched by its width and must therefore come out as 700x500.
    writeOption("Conf_auto_size", "Width_800x600", QStringLiteral("700"));
    writeOption("Conf_auto_size", "Height_800x600", QStringLiteral("500"));
    create();
    struct Case {
        QSize screen;
        QSize expected;
    } cases[] = {
        {{800, 480}, {700, 500}},  // unknown, narrower than 1024
        {{1024, 600}, {845, 680}}, // unknown, 1024 wide
        {{720, 576}, {690, 545}},
        {{640, 480}, {648, 450}},
    };
    for (const Case& c : cases) {
        // 1000x700 matches none of the expected sizes, so a row cannot pass by leaving the window
        // alone. "Infoold" is reset to 1x1 in each round because the previous tuning stored its
        // own resolution there.
        form->resize(1000, 700);
        screen = c.screen;
        writeOption("TMainForm", "Infoold", QStringLiteral("1x1"));
        form->Button14->Click();
        form->Button15->Click();
        EXPECT_EQ(form->frameGeometry().size(), c.expected) << c.screen.width() << 'x' << c.screen.height();
    }
}

// Button74 follows the first-tuning rule, which sizes the window but leaves "Infoold" untouched,
// so the stored 640x480 is still there. For 1280x720 the width of more than 1024 selects the
// 845x680 preset.
TEST_F(LayoutWindow, FirstTuningSizesWithoutOptions) {
    create();
    form->resize(1000, 700);
    screen = {1280, 720};
    ScreenSizeText = QStringLiteral("1280x720");
    writeOption("TMainForm", "Infoold", QStringLiteral("640x480"));
    form->Button74->Click();
    EXPECT_EQ(form->frameGeometry().size(), QSize(845, 680));
    EXPECT_EQ(optionsValue("TMainForm", "Infoold"), QStringLiteral("640x480"));

    // A screen exactly 1024 wide with another height gets no preset.
    form->resize(1000, 700);
    screen = {1024, 600};
    ScreenSizeText = QStringLiteral("1024x600");
    form->Button74->Click();
    EXPECT_EQ(form->size(), QSize(1000, 700));
}

// The stored resolution differs from the screen, so tuning would have work to do; the unchanged
// size and key therefore show that the No stopped it. The answer is queued before the click
// because the box is raised inside it.
TEST_F(LayoutWindow, ManualTuningAsksFirstAndNoChangesNothing) {
    create();
    form->resize(1000, 700);
    writeOption("TMainForm", "Infoold", QStringLiteral("1280x1024"));
    testsupport::ScriptedMessageBoxes boxes;
    boxes.Answer(vcl::IDNO);
    testsupport::UserClick(form->CustomItem57);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, form->LngSecurity25);
    EXPECT_EQ(boxes.shown[0].caption, form->LngMenu92);
    EXPECT_EQ(boxes.shown[0].Buttons(), unsigned(vcl::MB_YESNO));
    EXPECT_EQ(boxes.shown[0].Icon(), unsigned(vcl::MB_ICONINFORMATION));
    EXPECT_EQ(form->size(), QSize(1000, 700));
    EXPECT_EQ(optionsValue("TMainForm", "Infoold"), QStringLiteral("1280x1024"));
}

TEST_F(LayoutWindow, ManualTuningRefusesWithAFileOpen) {
    create();
    form->resize(1000, 700);
    writeOption("TMainForm", "Infoold", QStringLiteral("1280x1024"));
    // Setting the name is enough to count as having a file open; the test creates no a.txt.
    form->SetDocumentFileName(testsupport::ProgramFolder() + QStringLiteral("a.txt"));
    testsupport::ScriptedMessageBoxes boxes;
    // One answer serves two boxes: the first asks whether to go on, and the second only has an OK
    // button, so it offers no choice.
    boxes.Answer(vcl::IDYES);
    testsupport::UserClick(form->Button73);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, form->LngSecurity26);
    EXPECT_EQ(boxes.shown[1].Buttons(), unsigned(vcl::MB_OK));
    EXPECT_EQ(form->size(), QSize(1000, 700));
    EXPECT_EQ(optionsValue("TMainForm", "Infoold"), QStringLiteral("1280x1024"));
}

TEST_F(LayoutWindow, ManualTuningOfAModifiedDocumentAsksBeforeItDropsTheText) {
    create();
    form->resize(1000, 700);
    writeOption("TMainForm", "Infoold", QStringLiteral("1280x1024"));
    form->RichDoc->InsertText(QStringLiteral("unsaved"));
    form->SetDocumentModified(true);
    {
        // The inner scope ends this script before the next one is created, so the second attempt
        // starts with its own answers and its own count of shown boxes. Yes followed by No must
        // keep the text, the size and the stored resolution.
        testsupport::ScriptedMessageBoxes boxes;
        boxes.Answer(vcl::IDYES);
        boxes.Answer(vcl::IDNO);
        testsupport::UserClick(form->Button73);
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, form->LngSecurity27);
        EXPECT_EQ(boxes.shown[1].Buttons(), unsigned(vcl::MB_YESNO));
        EXPECT_TRUE(form->DocumentModified());
        EXPECT_EQ(form->size(), QSize(1000, 700));
        EXPECT_EQ(optionsValue("TMainForm", "Infoold"), QStringLiteral("1280x1024"));
    }
    testsupport::ScriptedMessageBoxes boxes;
    boxes.Answer(vcl::IDYES);
    boxes.Answer(vcl::IDYES);
    testsupport::UserClick(form->Button73);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_FALSE(form->DocumentModified());
    // "Infoold" was emptied, so the tuning always runs.
    EXPECT_EQ(form->frameGeometry().size(), QSize(845, 680));
    EXPECT_EQ(optionsValue("TMainForm", "Infoold"), QStringLiteral("1024x768"));
    EXPECT_FALSE(form->Panel9->Visible());
}

// The steps run in a deliberate order, because inside the band from 860 to 880 the result depends
// on the width before. Coming from 900 the menu stays hidden at 870; coming from 850 it stays
// visible at the same 870. Position matters too: the button's action must be the last one in the
// menu bar.
TEST_F(LayoutWindow, OverflowMenuFollowsTheWindowWidth) {
    create();
    ASSERT_EQ(form->TeSpeedButton1->Count(), 14);
    EXPECT_EQ(form->TeSpeedButton1->Items(0), form->N111);
    EXPECT_EQ(form->TeSpeedButton1->Items(4), form->N23);
    EXPECT_EQ(form->TeSpeedButton1->Items(9), form->N24);
    EXPECT_EQ(form->TeSpeedButton1->Items(13), form->CustomItem12);

    resizeTo(900);
    EXPECT_FALSE(form->TeSpeedButton1->Visible());
    EXPECT_EQ(form->menuBar()->actions().last(), form->TeSpeedButton1->Action());
    resizeTo(870);
    EXPECT_FALSE(form->TeSpeedButton1->Visible());
    resizeTo(850);
    EXPECT_TRUE(form->TeSpeedButton1->Visible());
    EXPECT_EQ(overflowShown(), "00000000000011");
    resizeTo(870);  // inside the band: the menu keeps its state
    EXPECT_TRUE(form->TeSpeedButton1->Visible());
    EXPECT_EQ(overflowShown(), "00000000000011");
    resizeTo(700);
    EXPECT_EQ(overflowShown(), "00000011111111");
    resizeTo(881);
    EXPECT_FALSE(form->TeSpeedButton1->Visible());
    EXPECT_EQ(overflowShown(), "00000011111111");  // the items keep their visibility
    EXPECT_EQ(ScreenSizeText, QStringLiteral("1024x768"));
}

// CustomItem150 stores the current width before collapsing, so the later expansion brings back 240
// and not the standard width. The caption of Button51 follows the state: "<<" while collapsed and
// ">>" once expanded.
TEST_F(LayoutWindow, SidePanelCollapseRemembersItsWidth) {
    create();
    form->SetRzSizePanel1Width(240);
    form->CustomItem150->Click();
    EXPECT_EQ(form->SidePanelWidth, 240);
    EXPECT_EQ(form->RzSizePanel1Width(), 0);
    EXPECT_TRUE(form->Button51->Visible());
    EXPECT_EQ(form->Button51->Caption(), QStringLiteral("<<"));

    form->CustomItem18->Click();  // expands through Button51
    EXPECT_EQ(form->RzSizePanel1Width(), 240);
    EXPECT_FALSE(form->Button51->Visible());
    EXPECT_EQ(form->Button51->Caption(), QStringLiteral(">>"));
    EXPECT_TRUE(form->CustomItem18->Checked());
    EXPECT_TRUE(form->CustomItem189->Checked());

    // Collapsed another way, nothing is remembered: 213.
    form->SidePanelWidth = 0;
    // Collapsing through Button51 does not store the width. Otherwise the next click would bring
    // back 240; with SidePanelWidth at 0 it falls back to 213.
    form->Button51->Click();
    EXPECT_EQ(form->RzSizePanel1Width(), 0);
    form->Button51->Click();
    EXPECT_EQ(form->RzSizePanel1Width(), 213);
    // The setter limits the width, so a request for 1000 ends at 320.
    form->SetRzSizePanel1Width(1000);
    EXPECT_EQ(form->RzSizePanel1Width(), 320);
}

// The compression page and the main and Internet panels take turns in the same side panel. Opening
// one has to hide the other and move the check mark, or two sections would claim the space at
// once.
TEST_F(LayoutWindow, MainAndInternetReplaceTheCompressionPage) {
    create();
    form->CustomItem33Click(form->CustomItem33);
    ASSERT_TRUE(form->SeSkinPanel4->Visible());
    EXPECT_FALSE(form->SeSkinPanel2->Visible());
    EXPECT_TRUE(form->SidePanelSectionVisible());

    form->CustomItem18->Click();
    EXPECT_FALSE(form->SeSkinPanel4->Visible());
    EXPECT_FALSE(form->SeSkinPanel1->Visible());
    EXPECT_TRUE(form->SeSkinPanel2->Visible());
    EXPECT_TRUE(form->SeSkinPanel3->Visible());
    EXPECT_FALSE(form->CustomItem33->Checked());
    EXPECT_TRUE(form->CustomItem18->Checked());
    EXPECT_TRUE(form->RzSizePanel1->Visible());  // "Use_SSL4" defaults to on
}

// Both keys must be written as 0, and both menu entries go grey at once, without waiting for a
// restart.
TEST_F(LayoutWindow, ClosingTheAdditionalMenuStoresItOff) {
    create();
    form->CustomItem149->Click();
    EXPECT_EQ(optionsValue("Chick", "Use_SSL3"), QStringLiteral("0"));
    EXPECT_EQ(optionsValue("Chick", "Use_SSL4"), QStringLiteral("0"));
    EXPECT_FALSE(form->CustomItem18->Enabled());
    EXPECT_FALSE(form->CustomItem189->Enabled());
}

TEST_F(LayoutWindow, ContentSlidesUpAndBackDown) {
    create();
    form->resize(900, 300);
    form->CustomItem18->Click();
    QWidget* content = form->SeSkinTabControl2->Widget();

    // The visible progress bar blocks the slide, so Timer11 must stay off; hiding it again lets
    // the same click work below.
    form->RzProgressBar->show();  // a load in progress: ignored
    form->Button56->Click();
    EXPECT_FALSE(form->Timer11->Enabled());
    form->RzProgressBar->hide();

    form->Button56->Click();
    ASSERT_TRUE(form->Timer11->Enabled());
    // The click leaves the distance to travel as text in Edit30. It must be above 0, or the slide
    // would have nothing to do and the later checks would prove little.
    const int distance = form->Edit30->Text().toInt();
    ASSERT_GT(distance, 0);
    // Each Fire() is one step of the animation, and the handler stops its timer at the end. The
    // limit of 10000 turns a slide that does not finish into a failed check instead of a hang.
    for (int i = 0; i < 10000 && form->Timer11->Enabled(); ++i) form->Timer11->Fire();
    EXPECT_FALSE(form->Timer11->Enabled());
    // The content overshoots: it stops at a y strictly below -distance. The way back, in contrast,
    // has to land on exactly 0.
    EXPECT_LT(content->y(), -distance);
    EXPECT_TRUE(form->SeSkinButton1->Enabled());
    // Timer4 refreshes the button's visibility, so it is fired after each slide before Visible()
    // is read. SeSkinButton1 is disabled while Timer12 moves the content down, which blocks a
    // second click in mid-slide.
    form->Timer4->Fire();
    EXPECT_TRUE(form->SeSkinButton1->Visible());

    form->SeSkinButton1->Click();
    ASSERT_TRUE(form->Timer12->Enabled());
    EXPECT_FALSE(form->SeSkinButton1->Enabled());
    for (int i = 0; i < 10000 && form->Timer12->Enabled(); ++i) form->Timer12->Fire();
    EXPECT_FALSE(form->Timer12->Enabled());
    EXPECT_EQ(content->y(), 0);
    form->Timer4->Fire();
    EXPECT_FALSE(form->SeSkinButton1->Visible());
    EXPECT_EQ(form->Timer4->Interval(), 200);
}

// SidePanelLowered set to 1 marks the content as lowered. The next CustomItem18 click must clear
// that mark and start Timer11, the same timer that Button56 uses to slide the content up.
TEST_F(LayoutWindow, LoweredContentIsLiftedByTheNextMainAndInternet) {
    create();
    form->resize(900, 300);
    form->CustomItem33Click(form->CustomItem33);
    form->SidePanelLowered = 1;
    form->CustomItem18->Click();
    EXPECT_EQ(form->SidePanelLowered, 0);
    EXPECT_TRUE(form->Timer11->Enabled());
}

TEST_F(LayoutWindow, TrayMenuRestoresAndCloses) {
    create();
    ASSERT_EQ(form->PopupMenu1->Count(), 3);
    EXPECT_EQ(form->PopupMenu1->Items(0), form->N5);
    EXPECT_EQ(form->PopupMenu1->Items(2), form->TrayCloseItem);

    form->setWindowState(Qt::WindowMinimized);
    testsupport::UserClick(form->N5);
    EXPECT_FALSE(form->isMinimized());

    // Close runs the window's close path, which stores the window state.
    testsupport::UserClick(form->TrayCloseItem);
    EXPECT_NE(optionsValue("TMainForm", "Size_window"), QStringLiteral("<missing>"));
}

} // namespace

namespace {

// The links are looked up by object name, so renaming one of these labels breaks the test.
// BrowseForFileName is replaced by a counter that returns false, so the click reaches the open
// command without a file dialog or a loaded document.
TEST_F(LayoutWindow, MainSectionLinksRunTheirCommandsAndLightUpUnderTheMouse) {
    create();
    vcl::TLabel* open = form->findChild<vcl::TLabel*>(QStringLiteral("AHMCommandLabel3"));
    ASSERT_NE(open, nullptr);
    int browsed = 0;
    form->BrowseForFileName = [&](QString&, const QString&, const QString&, const QString&) {
        ++browsed;
        return false;
    };
    testsupport::UserClick(open);
    EXPECT_EQ(browsed, 1);

    // Hover: the link colour 0xC16100 has red in the low byte.
    form->AHMCommandLabel3MouseMove(open);
    EXPECT_TRUE(open->Widget()->styleSheet().contains(QStringLiteral("#0061c1")));
    EXPECT_TRUE(open->Widget()->styleSheet().contains(QStringLiteral("underline")));
    vcl::TLabel* print = form->findChild<vcl::TLabel*>(QStringLiteral("AHMCommandLabel5"));
    ASSERT_NE(print, nullptr);
    // One handler serves several links and takes the one to highlight from its argument. Leaving
    // SeSkinPanel2 has to clear the underline from the whole MainSectionLinks list, including both
    // links lit here.
    form->AHMCommandLabel3MouseMove(print);
    form->SeSkinPanel2MouseLeave(form->SeSkinPanel2);
    for (vcl::TLabel* link : form->MainSectionLinks) {
        ASSERT_NE(link, nullptr);
        EXPECT_FALSE(link->Widget()->styleSheet().contains(QStringLiteral("underline"))) << link->Name().toStdString();
    }
}

TEST_F(LayoutWindow, InternetLinksGoThroughTheShell) {
    create();
    // The recorder must exist before the clicks: it takes the calls in place of the desktop, so no
    // mail program or browser starts. The order of the clicks fixes the order of the entries
    // checked below.
    win::TRecordingShell shell;
    testsupport::UserClick(form->InternetMailLink);
    testsupport::UserClick(form->InternetWebLink);
    ASSERT_EQ(shell.calls.size(), 2);
    EXPECT_EQ(shell.calls[0].what, QStringLiteral("open"));
    EXPECT_TRUE(shell.calls[0].target.startsWith(QStringLiteral("mailto:")));
    EXPECT_TRUE(shell.calls[1].target.startsWith(QStringLiteral("https://")));
}

} // namespace
