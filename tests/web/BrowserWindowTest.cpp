// The preview browser window: the hand-over in options "WAB" "WabBrName", navigation,
// history and the reset to "No" on close.
#include "HangGuard.h"
#include "UserActions.h"
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"

#include "companion/BrowserImages.h"
#include "companion/WebView.h"
#include "companion/Web_browser.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The two helpers below open this file anew on each call, so a test reads what the window has
// written and the window reads what the test has set.
QString OptionsPath() { return testsupport::ProgramFolder() + QStringLiteral("Options_Orvik.1.ini"); }
// The default "<unset>" keeps a missing key apart from one that holds an empty value.
QString WabBrName() { return win::TIniFile(OptionsPath()).ReadString("WAB", "WabBrName", "<unset>"); }
void SetWabBrName(const QString& value) { win::TIniFile(OptionsPath()).WriteString("WAB", "WabBrName", value); }

// The page is written in windows-1251 without declaring it, so Russian titles and bodies also
// depend on the decoding by content. The full path is returned because the window is expected to
// show exactly that text as its address. Passing both values to one arg call keeps a "%2" inside a
// title from being replaced.
QString Page(const QString& name, const QString& title, const QString& body) {
    testsupport::WriteProgramFile(
        name, text::ToCp1251(QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body)));
    return testsupport::ProgramFolder() + name;
}

// Tests write the hand-over first and then call Open, since the window reads it while starting.
class Browser : public ::testing::Test {
protected:
    // Opens the window and lets the posted start message run.
    std::unique_ptr<vaskel::TWeb_browser> Open() {
        auto b = std::make_unique<vaskel::TWeb_browser>();
        b->Show();
        // Delivers only what was posted to this window and runs no event loop. The start page is
        // loaded on return, while Timer1 has not fired yet, which the test of the second request
        // relies on.
        QCoreApplication::sendPostedEvents(b.get());
        return b;
    }
};

TEST_F(Browser, AFilePathIsOpenedAsALocalFile) {
    const QString page = Page(QStringLiteral("Документ.html"), QStringLiteral("Мой заголовок"), QStringLiteral("Текст"));
    SetWabBrName(page);
    auto b = Open();
    EXPECT_EQ(b->StartAddress, page);
    EXPECT_EQ(b->URLs->Text(), page);
    EXPECT_EQ(b->WebBrowser1->Current().kind, vaskel::web::TBrowserTarget::LocalFile);
    EXPECT_TRUE(b->WebBrowser1->toPlainText().contains(QStringLiteral("Текст")));
    // The caption is the page title, a dash and the program's name.
    EXPECT_EQ(b->Caption(), QStringLiteral("Мой заголовок - OrvikBrowser version 2.3"));
    EXPECT_EQ(b->Navigation.BrowserHistory(), QStringList{page});
    // The start address counts as requested, so it is in the address list as well as in the
    // history.
    EXPECT_EQ(b->URLs->Items().ToStringList(), QStringList{page});
    EXPECT_FALSE(b->ProgressBar1->isVisible());
    // With a single entry in the history there is no place to go in either direction.
    EXPECT_FALSE(b->BackAction->isEnabled());
    EXPECT_FALSE(b->ForwardAction->isEnabled());
}

TEST_F(Browser, AShortcutFileIsFollowedWhateverTheCaseOfItsExtension) {
    const QString page = Page(QStringLiteral("target.html"), QStringLiteral("T"), QStringLiteral("behind the link"));
    // The URL line ends the file without a line break and must be read all the same.
    testsupport::WriteProgramFile(QStringLiteral("LINK.URL"), text::ToCp1251(QStringLiteral("[InternetShortcut]\r\nURL=") + page));
    SetWabBrName(testsupport::ProgramFolder() + QStringLiteral("LINK.URL"));
    auto b = Open();
    // The address found inside the shortcut replaces the shortcut's own path, both here and in the
    // address box.
    EXPECT_EQ(b->StartAddress, page);
    EXPECT_EQ(b->URLs->Text(), page);
    EXPECT_TRUE(b->WebBrowser1->toPlainText().contains(QStringLiteral("behind the link")));
}

TEST_F(Browser, NoAndAShortcutWithoutAddressShowTheHomePage) {
    testsupport::WriteProgramFile(QStringLiteral("bare.url"), "[InternetShortcut]\r\n");
    for (const QString& handOver : {QStringLiteral("No"), testsupport::ProgramFolder() + QStringLiteral("bare.url")}) {
        SetWabBrName(handOver);
        // The window lives for one round only, so the second one starts afresh with the new
        // hand-over.
        auto b = Open();
        EXPECT_EQ(b->StartAddress, b->HomePageAddress) << handOver.toStdString();
        EXPECT_EQ(b->URLs->Text(), QStringLiteral("about:blank"));
        EXPECT_EQ(b->WebBrowser1->Current().kind, vaskel::web::TBrowserTarget::Blank);
        // The blank page has no title, so the program's name stands alone, without a dash.
        EXPECT_EQ(b->Caption(), QStringLiteral("OrvikBrowser version 2.3"));
    }
}

TEST_F(Browser, AMissingHandOverNavigatesToAnEmptyAddress) {
    // No hand-over is written here, so the key is missing. That gives an empty address and not the
    // home page, which only "No" or a shortcut without an address leads to.
    auto b = Open();
    EXPECT_EQ(b->StartAddress, QString());
    EXPECT_EQ(b->URLs->Text(), QString());
    EXPECT_EQ(b->WebBrowser1->Current().kind, vaskel::web::TBrowserTarget::Empty);
}

TEST_F(Browser, OtherSchemesAreRefusedAndNeverHandedOn) {
    for (const char* handOver : {"javascript:alert(1)", "mailto:someone@example.org", "vbscript:run"}) {
        SetWabBrName(QLatin1String(handOver));
        auto b = Open();
        EXPECT_EQ(b->WebBrowser1->Current().kind, vaskel::web::TBrowserTarget::Refused) << handOver;
        // A refusal is told in the view itself: the text on the page replaces the content that was
        // asked for.
        EXPECT_TRUE(b->WebBrowser1->toPlainText().contains(QStringLiteral("cannot be shown"))) << handOver;
    }
}

TEST_F(Browser, ClosingWritesNoWhateverTheKeyHeld) {
    const QString page = Page(QStringLiteral("p.html"), QStringLiteral("P"), QStringLiteral("x"));
    SetWabBrName(page);
    auto b = Open();
    // Closing hides the window but does not delete it, so it can still be asked below. The value
    // is written on close already, before the destructor runs.
    b->close();
    EXPECT_EQ(WabBrName(), QStringLiteral("No"));
    EXPECT_FALSE(b->isVisible());
}

TEST_F(Browser, LinksBackAndForwardMoveThroughTheHistory) {
    const QString a = Page(QStringLiteral("a.html"), QStringLiteral("A"), QStringLiteral("<a href=\"b.html\">to b</a>"));
    const QString bPage = Page(QStringLiteral("b.html"), QStringLiteral("B"), QStringLiteral("page b"));
    SetWabBrName(a);
    auto b = Open();
    // Sent by hand in place of a click. The relative address has to be resolved against a.html,
    // the page on show, to give the full path of b.html.
    emit b->WebBrowser1->anchorClicked(QUrl(QStringLiteral("b.html")));
    EXPECT_EQ(b->Navigation.BrowserHistory(), (QStringList{a, bPage}));
    EXPECT_EQ(b->URLs->Text(), bPage);
    EXPECT_EQ(b->URLs->Items().ToStringList(), QStringList{a}) << "a link is not a requested address";
    EXPECT_TRUE(b->BackAction->isEnabled());
    EXPECT_FALSE(b->ForwardAction->isEnabled());

    b->BackAction->trigger();
    EXPECT_EQ(b->URLs->Text(), a);
    // Going back moves the position and leaves the history as it is, which is why Forward becomes
    // available.
    EXPECT_EQ(b->Navigation.HistoryIndex(), 0);
    EXPECT_FALSE(b->BackAction->isEnabled());
    EXPECT_TRUE(b->ForwardAction->isEnabled());
    EXPECT_EQ(b->Caption(), QStringLiteral("A - OrvikBrowser version 2.3"));

    b->ForwardAction->trigger();
    EXPECT_TRUE(b->WebBrowser1->toPlainText().contains(QStringLiteral("page b")));
    // Back and Forward count as requested navigation, unlike the link: the forward step puts page
    // b into the address list, above a.
    EXPECT_EQ(b->URLs->Items().ToStringList(), (QStringList{bPage, a}));
}

namespace {
// Both helpers give a QImage so that the comparison is made pixel by pixel; two pixmaps or icons
// could not be compared that way.
QImage shown(const QAction* action) { return action->icon().pixmap(24, 24).toImage(); }
QImage picture(int index) { return vaskel::BrowserImages().at(index).toImage(); }
// The fifth argument names the button that changed and the sixth those still held after the event,
// so a release passes no button there. sendEvent delivers at once, and the effect can be checked
// on the next line.
void mouse(QWidget* w, QEvent::Type type) {
    QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

TEST_F(Browser, BackAndForwardShowTheirPressedPicturesWhileHeldDown) {
    const QString a = Page(QStringLiteral("a.html"), QStringLiteral("A"), QStringLiteral("a"));
    const QString c = Page(QStringLiteral("c.html"), QStringLiteral("C"), QStringLiteral("c"));
    SetWabBrName(a);
    auto b = Open();
    auto* edit = qobject_cast<QComboBox*>(b->URLs->Widget())->lineEdit();
    edit->setText(c);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter opens the second page. Without it Back would stay disabled and a disabled button takes
    // no press.
    QCoreApplication::sendEvent(edit, &enter);
    auto* back = b->findChild<QToolButton*>(QStringLiteral("BackButton"));
    auto* forward = b->findChild<QToolButton*>(QStringLiteral("ForwardButton"));
    ASSERT_TRUE(back && forward);

    EXPECT_EQ(shown(b->BackAction), picture(vaskel::kBackImage));
    // Press and release are sent apart so that the picture in between can be seen.
    mouse(back, QEvent::MouseButtonPress);
    EXPECT_EQ(shown(b->BackAction), picture(vaskel::kBackPressedImage));
    mouse(back, QEvent::MouseButtonRelease);
    EXPECT_EQ(shown(b->BackAction), picture(vaskel::kBackImage));
    EXPECT_EQ(b->URLs->Text(), a);  // the release is the click

    // Forward can be pressed only because the click on Back has just moved to the first page.
    mouse(forward, QEvent::MouseButtonPress);
    EXPECT_EQ(shown(b->ForwardAction), picture(vaskel::kForwardPressedImage));
    mouse(forward, QEvent::MouseButtonRelease);
    EXPECT_EQ(shown(b->ForwardAction), picture(vaskel::kForwardImage));
    EXPECT_EQ(b->URLs->Text(), c);
    // Guards the checks above: if both pictures were the same, they would pass without any change
    // of picture.
    EXPECT_NE(picture(vaskel::kBackPressedImage), picture(vaskel::kBackImage));
}

TEST_F(Browser, TheAnimationPlaysTheLibrarysResourceWhileAPageLoads) {
    const QString page = Page(QStringLiteral("p.html"), QStringLiteral("P"), QStringLiteral("x"));
    SetWabBrName(page);
    auto b = Open();
    EXPECT_EQ(b->Animate1->ResName(), QStringLiteral("WAB"));
    // With a single frame there would be no animation to speak of, and the next line needs a frame
    // to compare with.
    ASSERT_GT(b->Animate1->FrameCount(), 1);
    // At rest the first frame is shown.
    EXPECT_EQ(b->Animate1->Frame().toImage(), vaskel::AnimationResource("WAB").at(0).toImage());
    bool playing = false;
    QImage stopWhileLoading;
    // The page loads inside trigger(), so the state during loading can be caught only from a
    // signal sent meanwhile. Should the signal not come, playing stays false and the test fails.
    QObject::connect(b->WebBrowser1, &vaskel::TWebView::ProgressChange, b.get(), [&] {
        playing = b->Animate1->Active();
        stopWhileLoading = shown(b->StopAction);
    });
    b->RefreshAction->trigger();
    EXPECT_TRUE(playing);
    EXPECT_EQ(stopWhileLoading, picture(vaskel::kStopImage));
    // By the time trigger() returns the load is over, so the animation has stopped and Stop shows
    // its idle picture again.
    EXPECT_FALSE(b->Animate1->Active());
    EXPECT_EQ(shown(b->StopAction), picture(vaskel::kStopIdleImage));
    // An unknown name gives an empty list, so callers must check before taking a first frame.
    EXPECT_TRUE(vaskel::AnimationResource("no such").isEmpty());
}

TEST_F(Browser, APageWithoutATitleLeavesNoOldTitleInTheCaption) {
    const QString titled = Page(QStringLiteral("t.html"), QStringLiteral("Old title"), QStringLiteral("t"));
    testsupport::WriteProgramFile(QStringLiteral("bare.html"), "<html><body>no title</body></html>");
    SetWabBrName(titled);
    auto b = Open();
    EXPECT_EQ(b->Caption(), QStringLiteral("Old title - OrvikBrowser version 2.3"));
    auto* edit = qobject_cast<QComboBox*>(b->URLs->Widget())->lineEdit();
    edit->setText(testsupport::ProgramFolder() + QStringLiteral("bare.html"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Loads the page without a title over the titled one in the same window, since a new window
    // would have no old title to lose.
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(b->WebBrowser1->toPlainText().contains(QStringLiteral("no title")));
    EXPECT_EQ(b->Caption(), QStringLiteral("OrvikBrowser version 2.3"));
}

TEST_F(Browser, EnterInTheAddressBoxNavigatesAndListsTheAddressFirst) {
    const QString one = Page(QStringLiteral("one.html"), QStringLiteral("1"), QStringLiteral("first"));
    const QString two = Page(QStringLiteral("two.html"), QStringLiteral("2"), QStringLiteral("second"));
    SetWabBrName(one);
    auto b = Open();
    auto* edit = qobject_cast<QComboBox*>(b->URLs->Widget())->lineEdit();
    edit->setText(two);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the line edit inside the combo box, which has the typed text; the key press is
    // handled before the call returns.
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(b->WebBrowser1->toPlainText().contains(QStringLiteral("second")));
    // The start page was listed first and is pushed down by the newly typed address.
    EXPECT_EQ(b->URLs->Items().ToStringList(), (QStringList{two, one}));
    EXPECT_EQ(b->URLs->Text(), two);
}

// Files that are not ordinary files, or too large: typed, handed over or named by a page,
// none is read from, the window never blocks, and the page says why.
TEST_F(Browser, PipesDevicesFoldersAndOversizeFilesAreRefusedWithoutBlocking) {
    const QString folder = testsupport::ProgramFolder();
    const QString fifo = folder + QStringLiteral("pipe.html");
    // Opening a pipe for reading waits until somebody writes to it, and here nobody does, so one
    // careless open would freeze the window.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoShortcut = folder + QStringLiteral("pipe.url");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoShortcut).constData(), 0600), 0);
    const QString big = folder + QStringLiteral("big.html");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that has to be refused.
        ASSERT_TRUE(f.resize(vaskel::web::kMaxPageSize + 1));  // sparse: nothing to write
    }
    // An ordinary page that names the same files as style sheet and pictures, so the ban is tested
    // for the parts of a page as well as for the page itself.
    const QString page = Page(QStringLiteral("pictures.html"), QStringLiteral("P"),
                              QStringLiteral("<link rel=\"stylesheet\" href=\"pipe.url\"/><p>still here</p>"
                                             "<img src=\"pipe.html\"><img src=\"/dev/zero\"><img src=\"big.html\">"));
    // Set up before the first access, as a blocked read would otherwise hold up the whole test
    // run.
    testsupport::HangGuard guard("the browser on a pipe, a device and an oversize file", std::chrono::seconds(60));
    // The host works in the document's folder, where a picture's bare name finds the pipe too.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    // Puts the folder back in its destructor, so that also happens when the test ends early. It is
    // declared before the window and is therefore destroyed after it.
    struct Back {
        QString path;
        ~Back() { QDir::setCurrent(path); }
    } back{before};

    SetWabBrName(fifoShortcut);  // a "shortcut" that is a pipe names no address
    auto b = Open();
    EXPECT_EQ(b->StartAddress, b->HomePageAddress);

    // The address still resolves to a LocalFile; the refusal comes when the file is to be read,
    // which is why kind is not Refused here. /dev/zero would deliver data without end and has no
    // size to go by, so it is turned down for not being an ordinary file.
    const struct {
        QString address;
        const char* said;
    } refused[] = {{fifo, "not an ordinary file"},
                   {QStringLiteral("/dev/zero"), "not an ordinary file"},
                   {folder, "not an ordinary file"},
                   {big, "too large"}};
    auto* edit = qobject_cast<QComboBox*>(b->URLs->Widget())->lineEdit();
    for (const auto& r : refused) {
        edit->setText(r.address);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
        EXPECT_EQ(b->WebBrowser1->Current().kind, vaskel::web::TBrowserTarget::LocalFile) << r.said;
        EXPECT_TRUE(b->WebBrowser1->toPlainText().contains(QLatin1String(r.said)))
            << r.address.toStdString() << ": " << b->WebBrowser1->toPlainText().toStdString();
        // The refusal page has a title of its own, so the caption does not keep that of an earlier
        // page.
        EXPECT_EQ(b->Caption(), QStringLiteral("The page cannot be displayed - OrvikBrowser version 2.3"));
    }

    edit->setText(page);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    // The paragraph after the style sheet is shown, so a part that is refused does not take the
    // page down with it.
    EXPECT_TRUE(b->WebBrowser1->toPlainText().contains(QStringLiteral("still here"))) << b->WebBrowser1->toPlainText().toStdString();
}

TEST_F(Browser, TheSecondRequestOfTheStartAddressAddsNothing) {
    const QString page = Page(QStringLiteral("p.html"), QStringLiteral("P"), QStringLiteral("x"));
    SetWabBrName(page);
    auto b = Open();
    ASSERT_TRUE(b->Timer1->Enabled());
    // Runs the timer's work at once instead of waiting for its interval. It asks for the start
    // address a second time and then switches itself off.
    b->Timer1->Fire();
    EXPECT_FALSE(b->Timer1->Enabled());
    // The address is already known, so the repeat only selects its entry again.
    EXPECT_EQ(b->Navigation.BrowserHistory(), QStringList{page});
    EXPECT_EQ(b->URLs->Items().ToStringList(), QStringList{page});
}

TEST_F(Browser, SizeButtonsSetTheWholeClientArea) {
    auto b = Open();
    testsupport::UserClick(b->Size800);
    // size() leaves out the window frame, so 800 by 600 covers the bars and the view together, and
    // the view alone must be lower than 600.
    EXPECT_EQ(b->size(), QSize(800, 600));
    EXPECT_LT(b->WebBrowser1->height(), 600);
    testsupport::UserClick(b->Size640);
    EXPECT_EQ(b->size(), QSize(640, 480));
}

TEST_F(Browser, TextsComeFromTheLanguageFile) {
    // Written before Open, because the window takes its texts while it starts. Key 4 supplies Back
    // and key 7 Refresh.
    testsupport::WriteProgramFile(QStringLiteral("English.lng"), "[WAB]\r\n4=Back\r\n7=Refresh\r\n");
    win::TIniFile(OptionsPath()).WriteString("Chick", "LangAll", "English.lng");
    auto b = Open();
    EXPECT_EQ(b->BackAction->text(), QStringLiteral("Back"));
    EXPECT_EQ(b->RefreshAction->text(), QStringLiteral("Refresh"));
    // The language file has no entry for Stop, so the button keeps its built-in Russian text.
    EXPECT_EQ(b->StopAction->text(), QStringLiteral("Стоп"));
}

} // namespace
