// The companion library as the host sees it: loaded from the built program folder, its
// exports bound by name.
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"

#include "companion/VaskelApi.h"
#include "text/Cp1251.h"
#include "vcl/Messages.h"
#include "win/Module.h"
#include "win/VersionInfo.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <vector>

namespace {

// The file name is joined straight on, so the folder string has to end with its separator.
QString LibraryPath() { return testsupport::BuiltProgramFolder() + QStringLiteral("libvaskel.so"); }

// A text variable of the host: the library hands the bytes over, the host copies them.
struct HostText : VaskelTextVar {
    // The lambda captures nothing, so it can serve as a plain function pointer for the library to
    // call. It gets back to the host's fields by casting self down, which holds only while self is
    // the base part of a HostText.
    HostText() {
        assign = [](VaskelTextVar* self, const char* bytes, size_t length) {
            auto* text = static_cast<HostText*>(self);
            // QByteArray copies the bytes here, so the value outlives the library's buffer and
            // even the library itself. The explicit length keeps zero bytes inside the text.
            text->value = QByteArray(bytes, static_cast<qsizetype>(length));
            ++text->assignments;
        };
    }
    QByteArray value;
    int assignments = 0;
};

// A host main window that records the messages the library sends it.
class HostWindow : public QWidget {
public:
    // One message as it arrived. showRunning is the window's flag at that moment, which later
    // tells a message sent during Show from one handled after it returned.
    struct Received {
        unsigned msg;
        quintptr wParam;
        qintptr lParam;
        bool showRunning;
    };
    std::vector<Received> received;
    bool showRunning = false;

protected:
    bool event(QEvent* e) override {
        // The event is recognised by its type number, so both copies of the layer have to use the
        // same one.
        if (e->type() == vcl::WindowMessageEvent::EventType) {
            // static_cast: the event class comes from the library's own copy of the layer.
            const auto* m = static_cast<const vcl::WindowMessageEvent*>(e);
            received.push_back({m->Msg, m->WParam, m->LParam, showRunning});
            // Returning true marks the message as handled and keeps it from QWidget.
            return true;
        }
        return QWidget::event(e);
    }
};

// The two export names that belong to one window, and the caption it must carry, in UTF-8.
struct WindowPair {
    const char* show;
    const char* free;
    const char* caption;
};

// The order matters: some tests pick their window by index 0, 1 or 3.
const WindowPair kPairs[] = {
    {"ShowKalk3", "FreeForm_Kalk2", "Инженерный калькулятор"},
    {"ShowWab2", "FreeForm_Web", "Мастер html - файла"},
    {"ShowWabbr2", "FreeForm_Web_browser", "OrvikBrowser version 2.3"},
    {"System_error_report_Show", "System_error_report", "Отправить отчет об ошибке"},
};

// gtest builds a new fixture for each test, so each loads the library through its own module
// object. A failed load in SetUp keeps the test body from running on missing exports.
class VaskelLibrary : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.Load(LibraryPath())) << library.ErrorString().toStdString(); }

    // These helpers look the name up on each call, so they also work after a reload. A pointer
    // kept from before library.Free() must not be called.
    VaskelShowProc Show(const char* name) { return library.Function<VaskelShowProc>(name); }
    VaskelFreeProc Free(const char* name) { return library.Function<VaskelFreeProc>(name); }
    VaskelTextProc Text(const char* name) { return library.Function<VaskelTextProc>(name); }
    // sdf is a variable, not a function: the address of the export is the text record itself.
    // Fetch it anew after a reload, as the old address is gone with the old image.
    const VaskelText* Sdf() { return static_cast<const VaskelText*>(library.Export("sdf")); }

    // Shows a pair's window with a host main window; the action runs inside the window's
    // modal loop, then the window is closed the ordinary way unless the action ended it.
    std::int32_t ShowAndClose(const WindowPair& pair, vcl::HWND application, HostWindow* host,
                              std::function<void(vcl::TForm&)> inside = {}) {
        // The script has to be queued before Show, which returns only once the window has closed.
        // Capturing by reference is fine, since the step runs while this function is still on the
        // stack.
        testsupport::ModalScript script;
        script.Then([&](vcl::TForm& form) {
            if (inside) inside(form);
            // A window the action has already ended is left alone, so that its own modal result is
            // what Show returns.
            if (form.Modal()) form.Close();
        });
        // The flag is up just for the duration of Show, so a message recorded with it set was
        // delivered inside the call.
        if (host) host->showRunning = true;
        // The application handle and the host window are separate arguments: the tests pass one
        // without the other to tell ownership from notification.
        const std::int32_t result = Show(pair.show)(application, host ? vcl::Handle(host) : 0);
        if (host) host->showRunning = false;
        // Nothing pending means the queued step was used up, so a modal window really appeared.
        EXPECT_EQ(vcl::ModalDriver::Pending(), 0) << "the window was shown modally";
        return result;
    }

    win::TModule library;
};

QByteArray Cp1251(const char* utf8) { return text::ToCp1251(QString::fromUtf8(utf8)); }

TEST_F(VaskelLibrary, EveryExportIsThereAndNothingOfItsInnerCode) {
    for (const char* name : {"ShowKalk3", "FreeForm_Kalk2", "ShowWab2", "FreeForm_Web", "ShowWabbr2",
                             "FreeForm_Web_browser", "System_error_report_Show", "System_error_report", "ScriptHTML1",
                             "ScriptXHTML1", "ScriptPHP1", "ScriptJAVA1", "ded2", "StartDLL", "sdf"})
        EXPECT_NE(library.Export(name), nullptr) << name;
    // Its own application object: the control layer inside must not be shared with a host.
    EXPECT_EQ(library.Export("_ZN3vcl11ApplicationEv"), nullptr);
    // The failed lookup must also be reported by the module under the name that was asked for.
    EXPECT_TRUE(library.MissingExports().contains(QStringLiteral("_ZN3vcl11ApplicationEv")));
}

TEST_F(VaskelLibrary, CarriesItsOwnVersion) {
    // The version is read from the file by its path, not through the loaded module.
    const win::TVersionInfo info(LibraryPath());
    EXPECT_EQ(info.Value(QStringLiteral("StringFileInfo\\041904E3\\FileVersion")), QStringLiteral("2.7.0.0"));
    EXPECT_EQ(info.Value(QStringLiteral("StringFileInfo\\041904E3\\ProductVersion")), QStringLiteral("2.7.0.0"));
    EXPECT_EQ(info.Value(QStringLiteral("StringFileInfo\\041904E3\\OriginalFilename")), QStringLiteral("Vaskel.dll"));
}

TEST_F(VaskelLibrary, TextExportsStoreTheFixedTextsByteForByte) {
    // The length is written out apart from the text, so a slip while editing a literal shows up.
    // The Cyrillic word counts 8 because Cp1251 takes one byte a letter, where UTF-8 would take
    // 16.
    const struct {
        const char* name;
        QByteArray bytes;
        qsizetype length;
    } cases[] = {
        {"ScriptHTML1",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
         "<html>\n"
         "<head>\n"
         " <title></title>\n"
         " <meta http-equiv=\"Content-Type\" content=\"text/html\">\n"
         " <meta name=\"KeyWords\" content=\"\">\n"
         " <meta name=\"Description\" content=\"\">\n"
         " <meta name=\"Author\" content=\"\">\n"
         " <meta name=\"Generator\" content=\"Text Editor Orvik.1\">\n"
         "</head>\n"
         "<body>\n"
         "\n"
         "</body>\n"
         "</html>\n",
         342},
        {"ScriptXHTML1",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">\n"
         "<html xmlns=\"\" xml:lang=\"en\" lang=\"en\">\n"
         "<head>\n"
         " <title></title>\n"
         " <meta http-equiv=\"Content-Type\" content=\"text/xml\" />\n"
         " <meta name=\"KeyWords\" content=\"\" />\n"
         " <meta name=\"Description\" content=\"\" />\n"
         " <meta name=\"Author\" content=\"\" />\n"
         " <meta name=\"Generator\" content=\"Text Editor Orvik.1\" />\n"
         "</head>\n"
         "<body>\n"
         "\n"
         "</body>\n"
         "</html>\n",
         417},
        {"ScriptPHP1", "<html>\n <head>\n<title></title>\n </head>\n <body>\n <?php\n \n ?>\n  </body>\n</html>", 78},
        {"ScriptJAVA1",
         "class Hello {\n  public static void main(String args[])\n   {\n     System.out.println(\"\");\n \n   }\n}", 97},
        {"ded2", Cp1251("Проверка"), 8},
        {"StartDLL", "Start Orvik.1", 13},
    };
    for (const auto& c : cases) {
        HostText text;
        // Old content shows whether the export replaces the variable's value or adds to it.
        text.value = "held before";
        Text(c.name)(&text);
        EXPECT_EQ(text.value, c.bytes) << c.name;
        EXPECT_EQ(text.value.size(), c.length) << c.name;
        EXPECT_EQ(text.assignments, 1) << c.name;
    }
}

TEST_F(VaskelLibrary, SdfIsEmptyUntilATextExportRunsAndAgainAfterReloading) {
    ASSERT_NE(Sdf(), nullptr);
    // Even an empty text must point at a terminated string, so a host can read it without a null
    // check.
    ASSERT_NE(Sdf()->data, nullptr);
    EXPECT_EQ(Sdf()->length, 0u);
    EXPECT_STREQ(Sdf()->data, "");

    HostText text;
    Text("ScriptPHP1")(&text);
    // After the PHP export sdf holds the same 8 bytes that ded2 hands out, not the PHP text.
    EXPECT_EQ(QByteArray(Sdf()->data, static_cast<qsizetype>(Sdf()->length)), Cp1251("Проверка"));
    // The terminator sits just past the counted bytes, here at index 8.
    EXPECT_EQ(Sdf()->data[Sdf()->length], '\0');

    // Unloading releases the texts: a fresh load starts empty again.
    library.Free();
    // RTLD_NOLOAD gives a handle only if the library is still resident, so null proves that the
    // last reference is gone. Without this check the reload below could find the old image and its
    // old texts.
    ASSERT_EQ(::dlopen(QFile::encodeName(LibraryPath()).constData(), RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the library stays loaded after it was freed";
    ASSERT_TRUE(library.Load(LibraryPath()));
    EXPECT_EQ(Sdf()->length, 0u);
    EXPECT_STREQ(Sdf()->data, "");
}

TEST_F(VaskelLibrary, TwoCallsGiveIndependentCopies) {
    HostText first, second;
    Text("ScriptXHTML1")(&first);
    const QByteArray kept = first.value;
    Text("ScriptXHTML1")(&second);
    EXPECT_EQ(first.value, second.value);
    // Equal content at different addresses: neither variable borrows the other's buffer.
    EXPECT_NE(first.value.constData(), second.value.constData());
    second.value[0] = 'X';
    EXPECT_EQ(first.value, kept);

    // A caller without a variable only gets the texts assigned.
    Text("ScriptHTML1")(nullptr);
    // A variable whose assign is null must be passed over just like a null variable.
    VaskelTextVar noAssign{nullptr};
    Text("ScriptJAVA1")(&noAssign);
    EXPECT_EQ(Sdf()->length, 8u);
}

TEST_F(VaskelLibrary, FreeFormBeforeShowDoesNothing) {
    const auto before = QApplication::topLevelWidgets().size();
    for (const WindowPair& pair : kPairs) {
        // The call is doubled because a repeated free with no window must be as harmless as the
        // first.
        Free(pair.free)();
        Free(pair.free)();
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

TEST_F(VaskelLibrary, ShowRunsTheWindowModallyCentredOwnedByTheHostAndFreeFormFreesIt) {
    HostWindow host;
    host.show();
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    for (const WindowPair& pair : kPairs) {
        SCOPED_TRACE(pair.show);
        // QPointer turns null when the widget is destroyed, which tells a window that is merely
        // hidden from one that was freed.
        QPointer<QWidget> shown;
        // These hold only while the window is up, so they are gathered inside the modal loop and
        // checked after Show returns.
        bool modal = false, owned = false, centred = false;
        const std::int32_t result = ShowAndClose(pair, vcl::Handle(&host), &host, [&](vcl::TForm& window) {
            shown = &window;
            modal = window.windowModality() == Qt::ApplicationModal && window.isModal();
            owned = window.windowHandle() && window.windowHandle()->transientParent() == host.windowHandle();
            // The centre of a rectangle is rounded to whole pixels, so being off by one in x and
            // one in y, a distance of 2, still counts as centred.
            centred = (window.frameGeometry().center() - desktop.center()).manhattanLength() <= 2;
            EXPECT_EQ(window.windowTitle(), QString::fromUtf8(pair.caption));
        });
        // 2 is the modal result of a window ended by Close.
        EXPECT_EQ(result, 2);
        EXPECT_TRUE(modal);
        EXPECT_TRUE(owned);
        EXPECT_TRUE(centred);
        ASSERT_TRUE(shown) << "the window stays after Show returns, hidden";
        EXPECT_FALSE(shown->isVisible());
        Free(pair.free)();
        EXPECT_FALSE(shown) << "FreeForm frees it";
        Free(pair.free)();  // a second FreeForm finds nothing left
    }
}

TEST_F(VaskelLibrary, ShowReturnsTheModalResultTheWindowEndsWith) {
    HostWindow host;
    host.show();
    // The action sets mrOk itself, so Show gives back 1 instead of the 2 that Close would leave.
    EXPECT_EQ(ShowAndClose(kPairs[0], vcl::Handle(&host), &host, [](vcl::TForm& w) { w.SetModalResult(vcl::mrOk); }), 1);
    Free(kPairs[0].free)();
    // Ending by a modal result notifies the host once, just as closing does.
    EXPECT_EQ(host.received.size(), 1u);
}

TEST_F(VaskelLibrary, NoOwnerWithoutAHostApplicationWindow) {
    QPointer<QWidget> shown;
    // Starts as true so that the check below fails if the action never ran.
    bool owned = true;
    EXPECT_EQ(ShowAndClose(kPairs[1], 0, nullptr, [&](vcl::TForm& window) {
                  shown = &window;
                  owned = window.windowHandle() && window.windowHandle()->transientParent();
              }),
              2);
    EXPECT_FALSE(owned);
    Free(kPairs[1].free)();
    EXPECT_FALSE(shown);
}

TEST_F(VaskelLibrary, OneNotificationPerClosedWindowAndNoneWithoutHostWindow) {
    HostWindow host;
    host.show();
    for (const WindowPair& pair : kPairs) {
        SCOPED_TRACE(pair.show);
        // Each round starts from an empty list, so the count of 1 belongs to this window alone.
        host.received.clear();
        ShowAndClose(pair, vcl::Handle(&host), &host);
        Free(pair.free)();
        ASSERT_EQ(host.received.size(), 1u);
        EXPECT_EQ(host.received[0].msg, 0x0400u);
        EXPECT_EQ(host.received[0].wParam, 0u);
        EXPECT_EQ(host.received[0].lParam, 0);
        EXPECT_TRUE(host.received[0].showRunning) << "sent, not posted";

        host.received.clear();
        // The application handle alone makes the host the owner but not the receiver of the
        // notification.
        ShowAndClose(pair, vcl::Handle(&host), nullptr);
        Free(pair.free)();
        // Runs whatever is still queued, so that a notification posted late would be caught too.
        QCoreApplication::processEvents();
        EXPECT_TRUE(host.received.empty());
    }
}

TEST_F(VaskelLibrary, ASecondShowWithoutFreeFormLeavesTheFirstWindowUntilUnloading) {
    HostWindow host;
    host.show();
    QPointer<QWidget> first, second;
    ShowAndClose(kPairs[0], vcl::Handle(&host), &host, [&](vcl::TForm& w) { first = &w; });
    ShowAndClose(kPairs[0], vcl::Handle(&host), &host, [&](vcl::TForm& w) { second = &w; });
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    // FreeForm knows just the window shown last; the first one is no longer within its reach.
    Free(kPairs[0].free)();
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    EXPECT_EQ(host.received.size(), 2u);

    // A window the host never freed goes with the library.
    library.Free();
    EXPECT_FALSE(first);
}

TEST_F(VaskelLibrary, FreeFormWhileTheWindowIsShownWaitsForTheShowingToEnd) {
    HostWindow host;
    host.show();
    QPointer<QWidget> shown;
    // Looked up beforehand, so that the action can call the export from inside the modal loop.
    const VaskelFreeProc free = Free(kPairs[3].free);
    EXPECT_EQ(ShowAndClose(kPairs[3], vcl::Handle(&host), &host,
                           [&](vcl::TForm& w) {
                               shown = &w;
                               // Destroying the form here would pull it from under its own running
                               // modal loop, so the request has to be put off.
                               free();
                               EXPECT_TRUE(shown);
                           }),
              2);
    // The postponed request is carried out by the time Show returns, without another call.
    EXPECT_FALSE(shown);
    free();
}

} // namespace
