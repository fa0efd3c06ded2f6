// Starting and leaving the program as a user does, again and again: the window comes back
// where it was, stored values stay as they were, and every way out ends the program.
#include "Journey.h"

#include "documents/SaveQuestion.h"
#include "documents/StatusGlyph.h"
#include "editing/markup/SynEditor.h"
#include "richview/Rulers.h"
#include "win/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <Qsci/qscilexerhtml.h>
#include <gtest/gtest.h>

using testsupport::Journey;

namespace {

const QString kOptionsFile = QStringLiteral("Options_Orvik.1.ini");
const QString kUnwritableCaption = QStringLiteral("Ошибка открытия программы");

// Every key of the options file as "section/key" = value.
QMap<QString, QString> storedOptions(const Journey& j) {
    const win::TIniFile ini(j.File(kOptionsFile));
    QMap<QString, QString> all;
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section))
            all[section.toLower() + QLatin1Char('/') + key.toLower()] = ini.ReadString(section, key, QString());
    return all;
}

QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The places below are chosen for the screen the test registration configures.
constexpr QSize kScreen(1280, 1024);

int boxesCaptioned(const Journey& j, const QString& caption) {
    int n = 0;
    for (const auto& box : j.boxes.shown) n += box.caption == caption;
    return n;
}

// Runs the application's event loop until it ends or the time is up; what `act` does starts
// from inside the loop.
bool loopEnds(const std::function<void()>& act, int ms = 10000) {
    bool timedOut = false;
    QTimer::singleShot(0, act);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(ms);
    QApplication::exec();
    return !timedOut;
}

// What Qt writes to the error output while `act` runs, but the offscreen platform's notices
// of what it cannot do for a window.
QStringList qtMessagesDuring(const std::function<void()>& act) {
    static QStringList* caught = nullptr;
    QStringList messages;
    caught = &messages;
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support"))) caught->append(text);
    });
    act();
    qInstallMessageHandler(before);
    caught = nullptr;
    return messages;
}

} // namespace

TEST(Restarts, FiveStartsFromAFreshInstallChangeNothingTheUserDidNotChange) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
    Journey j;
    QRect atExit;
    QMap<QString, QString> afterSecond;
    QRect secondExit;
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(run);
        j.Start();
        const QRect frame = j.Window().frameGeometry();
        if (run == 1) {
            EXPECT_EQ(frame.size(), QSize(845, 680));  // the default text's preset for the screen
            // The side panel's pop-up speaks the interface language.
            EXPECT_EQ(j.Window().CustomItem149->Caption(), QStringLiteral("Закрыть"));
        }
        else EXPECT_EQ(frame, atExit);                          // back where it was left
        EXPECT_TRUE(screenArea().contains(frame)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x'
                                                  << frame.height();
        atExit = frame;
        j.Exit();
        const QMap<QString, QString> stored = storedOptions(j);
        EXPECT_EQ(stored.value(QStringLiteral("chick/timesave")), QStringLiteral("600000"));
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/left")).toInt(), atExit.x());
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/top")).toInt(), atExit.y());
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/width")).toInt(), atExit.width());
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/height")).toInt(), atExit.height());
        if (run == 2) {
            afterSecond = stored;
            secondExit = atExit;
        }
        if (run == 5) {
            EXPECT_EQ(atExit, secondExit);
            for (auto it = afterSecond.cbegin(); it != afterSecond.cend(); ++it)
                EXPECT_EQ(stored.value(it.key(), QStringLiteral("<missing>")), it.value()) << it.key().toStdString();
            EXPECT_EQ(stored.size(), afterSecond.size());
        }
    }
}

TEST(Restarts, TheWindowComesBackWhereTheUserLeftItAndStaysOnTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
    Journey j;
    j.Start();
    // The user drags the window and pulls its corner (the window system moves and sizes it).
    j.Window().windowHandle()->setGeometry(QRect(300, 200, 700, 500));
    j.Idle();
    const QRect left = j.Window().frameGeometry();
    j.Restart();
    EXPECT_EQ(j.Window().frameGeometry(), left);
    j.Exit();

    // Stored on a bigger screen than this one.
    {
        win::TIniFile ini(j.File(kOptionsFile));
        ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Left"), 1900);
        ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Top"), 1500);
        ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Width"), 2400);
        ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Height"), 1800);
        ini.WriteString(QStringLiteral("TMainForm"), QStringLiteral("NormalPos"), QStringLiteral("1900,1500,4300,3300"));
        ini.WriteInteger(QStringLiteral("Editor"), QStringLiteral("Width"), 2396);
        ini.WriteInteger(QStringLiteral("Editor"), QStringLiteral("Height"), 1796);
    }
    j.Start();
    const QRect frame = j.Window().frameGeometry();
    EXPECT_TRUE(screenArea().contains(frame)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x'
                                              << frame.height();
    EXPECT_EQ(frame.size(), screenArea().size());
    j.Exit();
}

TEST(Restarts, AStartWithoutTheLibraryLeavesTheStoredValuesForTheNextStart) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
    Journey j;
    j.Start();
    j.Menu(QStringLiteral("CustomItem209"));  // View > Status bar: off
    EXPECT_FALSE(j.Window().statusBar()->isVisible());
    j.Window().windowHandle()->setGeometry(QRect(222, 111, 760, 560));
    j.Idle();
    const QRect left = j.Window().frameGeometry();
    j.Exit();
    const QMap<QString, QString> before = storedOptions(j);

    const QString library = j.File(QStringLiteral("libvaskel.so"));
    ASSERT_TRUE(QFile::rename(library, library + QStringLiteral(".away")));
    j.Start();
    EXPECT_FALSE(j.boxes.shown.empty());  // the missing library is told
    j.Exit();
    EXPECT_EQ(storedOptions(j), before);

    ASSERT_TRUE(QFile::rename(library + QStringLiteral(".away"), library));
    j.Start();
    EXPECT_FALSE(j.Window().statusBar()->isVisible());
    EXPECT_EQ(j.Window().frameGeometry(), left);
    j.Exit();
    const QMap<QString, QString> after = storedOptions(j);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key(), QStringLiteral("<missing>")), it.value()) << it.key().toStdString();
}

TEST(Restarts, ViewChoicesAndTheAutosavePeriodComeBack) {
    Journey j;
    j.Start();
    j.Menu(QStringLiteral("CustomItem209"));  // View > Status bar: off
    j.Menu(QStringLiteral("CustomItem210"));  // View > Ruler: off
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        j.Restart();
        EXPECT_FALSE(j.Window().statusBar()->isVisible());
        EXPECT_FALSE(j.Window().RVRuler1_s->isVisible());
        EXPECT_FALSE(j.Window().CustomItem209->Checked());
        EXPECT_EQ(j.Window().avto22->Interval(), 600000);
    }
    j.Exit();
    const QMap<QString, QString> stored = storedOptions(j);
    for (const char* key : {"chick/use_ssl9", "chick/use_ssl8", "chick/use_ssl6", "chick/use_ssl5"})
        EXPECT_EQ(stored.value(QString::fromLatin1(key)), QStringLiteral("0")) << key;
    EXPECT_EQ(stored.value(QStringLiteral("chick/timesave")), QStringLiteral("600000"));
}

TEST(UnwritableOptions, ToldOnceTheDocumentIsSavedAndTheProgramEnds) {
    Journey j;
    // Its name is taken by a folder: no user can write it.
    ASSERT_TRUE(QDir().mkpath(j.File(kOptionsFile)));
    j.Start();
    EXPECT_EQ(boxesCaptioned(j, kUnwritableCaption), 1);
    EXPECT_EQ(j.boxes.shown.size(), 1u);
    for (const auto& box : j.boxes.shown)
        if (box.caption != kUnwritableCaption) ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
    // The interface texts come from the language file (the built-in untitled name is "Document").
    EXPECT_TRUE(j.Caption().startsWith(QStringLiteral("Документ - Orvik.1"))) << j.Caption().toStdString();

    const QString file = j.Documents() + QStringLiteral("kept.txt");
    testsupport::WriteFile(file, QByteArray("first\r\n"));
    j.Open(file);
    j.Type(QStringLiteral("work to keep "));
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(testsupport::ReadFile(file).contains("work to keep")) << testsupport::ReadFile(file).toStdString();
    j.Exit();
    EXPECT_FALSE(QFile::exists(j.File(QStringLiteral("OrvikError_log.log"))));
    EXPECT_TRUE(QFileInfo(j.File(kOptionsFile)).isDir());
}

TEST(Closing, TheTitleBarCloseButtonEndsTheProgram) {
    Journey j;
    j.Start();
    // Another window of the session is up as well (a tray icon's window, a tool window).
    QWidget other;
    other.show();
    j.Type(QStringLiteral("draft"));
    bool cancelledStays = false;
    EXPECT_TRUE(loopEnds([&] {
        j.modals.Then([](vcl::TForm& question) { question.SetModalResult(vcl::mrCancel); });
        j.Window().windowHandle()->close();
        cancelledStays = j.Window().isVisible();
        j.modals.Then([](vcl::TForm& question) { static_cast<TConf_info&>(question).Button2->Click(); });
        j.Window().windowHandle()->close();  // "No": nothing to save
    }));
    EXPECT_TRUE(cancelledStays);
    EXPECT_FALSE(j.Window().isVisible());
    j.Exit();
}

TEST(Closing, FileExitEndsTheProgram) {
    Journey j;
    j.Start();
    QWidget other;
    other.show();
    EXPECT_TRUE(loopEnds([&] { j.Menu(QStringLiteral("FileExitItem")); }));
    EXPECT_FALSE(j.Window().isVisible());
    j.Exit();
}

// Start-up, a new document of each kind, a file opened and the way out leave nothing on the
// error output: no file is asked for by an empty name.
TEST(Restarts, StartNewOpenAndExitWriteNoWarnings) {
    Journey j;
    const QString text = j.Documents() + QStringLiteral("letter.txt");
    testsupport::WriteFile(text, QStringLiteral("Письмо\nletter\n").toUtf8());
    const QStringList messages = qtMessagesDuring([&] {
        j.Start();
        j.Menu(QStringLiteral("Filen2"));
        j.Menu(QStringLiteral("FileNewCmd"));
        j.Open(text);
        j.Restart({text});
        j.Exit();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST(CommandLine, AMarkupFileOpensWithTheCursorInTheMarkupEditorInItsColours) {
    Journey j;
    const QString page = j.Documents() + QStringLiteral("page.htm");
    testsupport::WriteFile(page, QByteArray("<html><body class=\"x\">hello</body></html>\r\n"));
    j.Start({page});
    ASSERT_TRUE(j.MarkupVisible());
    EXPECT_TRUE(j.Text().contains(QStringLiteral("hello")));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == j.VisibleEditor() || j.VisibleEditor()->isAncestorOf(focus)))
        << (focus ? focus->metaObject()->className() : "no focus");
    // The stored tag colours of the default text: tags red, attribute values green, text blue.
    auto* html = qobject_cast<QsciLexerHTML*>(j.Window().SynHTMLSyn1);
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->color(QsciLexerHTML::Tag), QColor(255, 0, 0));
    EXPECT_EQ(html->color(QsciLexerHTML::HTMLDoubleQuotedString), QColor(0, 128, 0));
    EXPECT_EQ(html->color(QsciLexerHTML::Default), QColor(0, 0, 255));
    // The status bar tells that the start went well.
    EXPECT_EQ(j.Window().RzGlyphStatus1->Glyph(), QStringLiteral("GOODTEXT"));
    j.Exit();
}

// A file named as a shell user names it, relative to the folder the program is started in:
// that file opens, and the window names it.
TEST(CommandLine, ARelativeFileNameOpensTheFileOfTheStartingFolder) {
    const QString startedIn = QDir::currentPath();
    for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("sub/notes.txt"), QStringLiteral("./sub/../notes.txt")}) {
        Journey j;
        QDir(j.Documents()).mkpath(QStringLiteral("sub"));
        testsupport::WriteFile(j.Documents() + QStringLiteral("notes.txt"), QByteArray("top folder text\r\n"));
        testsupport::WriteFile(j.Documents() + QStringLiteral("sub/notes.txt"), QByteArray("sub folder text\r\n"));
        ASSERT_TRUE(QDir::setCurrent(j.Documents()));
        j.Start({name});
        const bool inSub = name.startsWith(QLatin1String("sub"));
        EXPECT_TRUE(j.Text().contains(inSub ? QStringLiteral("sub folder text") : QStringLiteral("top folder text")))
            << name.toStdString() << ": " << j.Text().left(80).toStdString();
        EXPECT_TRUE(j.Window().windowTitle().contains(QStringLiteral("notes.txt"))) << j.Window().windowTitle().toStdString();
        for (const auto& box : j.boxes.shown) ADD_FAILURE() << name.toStdString() << ": " << box.text.toStdString();
        j.Exit();
        QDir::setCurrent(startedIn);
    }
}

// The file named at the start is read while the window is built; a file changed meanwhile
// is judged and opened as it is now (here: no text at first, text now), and one left alone
// as it was.
TEST(CommandLine, AFileChangedWhileTheProgramStartsOpensAsItIsNow) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        Journey j;
        const QString notes = j.Documents() + QStringLiteral("notes.txt");
        testsupport::WriteFile(notes, changed ? QByteArray("\x01\x02\x03\x04\x05\x06", 6) : QByteArray("text as it was\r\n"));
        j.Start({notes}, [&] {
            if (changed) testsupport::WriteFile(notes, QByteArray("the text as it is now, a line longer\r\n"));
        });
        EXPECT_TRUE(j.Text().contains(changed ? QStringLiteral("the text as it is now") : QStringLiteral("text as it was")))
            << j.Text().left(80).toStdString();
        for (const auto& box : j.boxes.shown) ADD_FAILURE() << box.text.toStdString();
        j.Exit();
    }
}

// An options file brought from elsewhere: the form-state store ("FormActiveRes") decides
// whether its normal place wins over Left/Top/Width/Height; "Panel_Anim_HT" the buttons'
// animation.
TEST(StoredOptions, FormStateAndButtonAnimationAsStored) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
    struct Case {
        int formActiveRes;
        int panelAnimHT;
        QRect expected;
        bool animation;
    } cases[] = {
        {1, 1, QRect(400, 300, 760, 560), true},
        {0, 0, QRect(100, 80, 760, 560), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formActiveRes);
        Journey j;
        j.Start();
        j.Exit();
        {
            win::TIniFile ini(j.File(kOptionsFile));
            ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("FormActiveRes"), c.formActiveRes);
            ini.WriteInteger(QStringLiteral("Chick"), QStringLiteral("Panel_Anim_HT"), c.panelAnimHT);
            ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Left"), 100);
            ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Top"), 80);
            ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Width"), 760);
            ini.WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("Height"), 560);
            ini.WriteInteger(QStringLiteral("Editor"), QStringLiteral("Width"), 756);
            ini.WriteInteger(QStringLiteral("Editor"), QStringLiteral("Height"), 556);
            ini.WriteString(QStringLiteral("TMainForm"), QStringLiteral("NormalPos"), QStringLiteral("400,300,1160,860"));
        }
        j.Start();
        EXPECT_EQ(j.Window().frameGeometry(), c.expected);
        EXPECT_EQ(j.Window().ButtonAnimation, c.animation);
        j.Exit();
    }
}

TEST(Restarts, AMaximisedWindowComesBackMaximisedAndKeepsItsNormalPlace) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
    Journey j;
    j.Start();
    j.Window().windowHandle()->setGeometry(QRect(150, 120, 800, 600));
    j.Idle();
    const QRect normal = j.Window().frameGeometry();
    j.Window().windowHandle()->setWindowStates(Qt::WindowMaximized);  // the title bar's maximise button
    j.Idle();
    ASSERT_TRUE(j.Window().isMaximized());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        j.Restart();
        EXPECT_TRUE(j.Window().isMaximized());
        const QMap<QString, QString> stored = storedOptions(j);
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/size_window")), QStringLiteral("1"));
        // The place it goes back to when the user restores it.
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/left")).toInt(), normal.x());
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/top")).toInt(), normal.y());
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/width")).toInt(), normal.width());
        EXPECT_EQ(stored.value(QStringLiteral("tmainform/height")).toInt(), normal.height());
    }
    j.Exit();
}
