/*
 * Exercises the tools that insert something into the document or look at what could be inserted:
 * dates and times, symbols, files, the clipboard viewer and the go-to-line window. Modal windows
 * are driven by queueing a script on the fixture's modal member before the click that opens them,
 * because the click returns only after the window has closed. The script therefore checks the
 * window, and the code after the click checks the document. The file tests replace the form's
 * browse dialog with a callback that supplies the path.
 */
#include "FindFixture.h"
#include "HangGuard.h"
#include "UserActions.h"
#include "editing/find/DateFormats.h"
#include "editing/find/InsertWindows.h"
#include "main/options/OptionsFile.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

// Zero-based number of the paragraph chosen last; it keeps its value between uses of the
// go-to-line window.
extern int GoToLineNumber;

namespace {

TEST(DateFormats, PatternsOfTheDateAndTimeWindow) {
    const QDateTime when(QDate(2026, 3, 5), QTime(7, 8, 9));
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    const QChar sep = QLocale(c).dateFormat(QLocale::ShortFormat).contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('.');
    // The expected strings below are written with slashes, so the test stops here if the locale
    // data uses another separator.
    ASSERT_EQ(sep, QLatin1Char('/'));
    // The letter m means the month in a date and the minutes after an hour: "dd/MM/yyyy" gives 03
    // for March, while "HH:MM" gives 08. Characters that are no pattern letters, as in "[x]", come
    // out unchanged.
    struct Case { const char* pattern; const char* expected; } cases[] = {
        {"dd/MM/yyyy", "05/03/2026"},
        {"dd/MM/yy", "05/03/26"},
        {"dd/M/yy", "05/3/26"},
        {"d mmmm yyyy", "5 March 2026"},
        {"dd mmm. yyyy", "05 Mar. 2026"},
        {"dddd, mmmm d, yyyy", "Thursday, March 5, 2026"},
        {"HH:MM:SS", "07:08:09"},
        {"HH:MM", "07:08"},
        {"h:m:s", "7:8:9"},
        {"ddd", "Thu"},
        {"[x]", "[x]"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(findtools::FormatDateTime(QString::fromLatin1(k.pattern), when, c), QString::fromUtf8(k.expected)) << k.pattern;
    // the locale's separators stand for "/" and ":"
    EXPECT_EQ(findtools::FormatDateTime(QStringLiteral("dd/MM/yyyy"), when, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("05.03.2026"));
    const QStringList entries = findtools::DateTimeEntries(when, c);
    ASSERT_EQ(entries.size(), 9);
    // The last of the nine entries joins the long time and the short date, in that order.
    EXPECT_EQ(entries[8], findtools::LongTimeText(when.time(), c) + QLatin1Char(' ') + findtools::ShortDateText(when.date(), c));
    // A locale's long time format can include the time zone, which must not appear in the inserted
    // text.
    EXPECT_FALSE(findtools::LongTimeText(when.time(), c).contains(QLatin1String("UTC")));
}

TEST_F(MainWindowTools, DateAndTimeCommandsInsertAtTheCaret) {
    setText(QStringLiteral("[]"));
    caretAt(1);
    testsupport::UserClick(form->Action24);
    EXPECT_EQ(text(), QStringLiteral("[") + findtools::ShortDateText(QDate::currentDate()) + QStringLiteral("]"));
    setText(QString());
    // The clock moves on between the click and the check, so only the presence of a colon is
    // tested, not the exact time.
    testsupport::UserClick(form->Action23);
    EXPECT_FALSE(text().isEmpty());
    EXPECT_TRUE(text().contains(QLatin1Char(':')));
}

TEST_F(MainWindowTools, DateAndTimeWindowInsertsTheChosenEntry) {
    setText(QString());
    form->avt->SetChecked(true);
    // The window switches this timer off while it is open and on again afterwards, so it has to be
    // running beforehand for either check to mean anything.
    form->Timer18->SetEnabled(true);
    QString chosen;
    modal.Then([&](vcl::TForm& f) {
        auto& w = static_cast<TTim_and_Dat&>(f);
        EXPECT_FALSE(form->Timer18->Enabled());
        EXPECT_EQ(w.ListBox1->count(), 9);
        EXPECT_EQ(w.Caption(), form->LngMenu6);
        // OK without a chosen entry does nothing
        testsupport::UserClick(w.Button1);
        EXPECT_TRUE(w.isVisible());
        w.ListBox1->setCurrentRow(6);
        // The entry is read from the window itself, since entries built again later could hold
        // another time. It is stored outside the script because the window is gone when the click
        // returns.
        chosen = w.ListBox1->item(6)->text();
        // Enter in the list does what OK does with a chosen row: it inserts the entry and closes
        // the window.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.ListBox1, &enter);
    });
    testsupport::UserClick(form->Action25);
    EXPECT_EQ(text(), chosen);
    EXPECT_TRUE(form->Timer18->Enabled());
}

TEST_F(MainWindowTools, SymbolGridHoldsCodes32To255RowByRow) {
    EXPECT_EQ(TSymbols::CellText(0, 0), QStringLiteral(" "));
    EXPECT_EQ(TSymbols::CellText(0, 1), QStringLiteral("!"));
    // A row has 22 columns, so a cell's code is 32 + 22 * row + column: (1, 0) gives 54 and (10,
    // 3) gives 255, the last code. The next cell, (10, 4), is empty.
    EXPECT_EQ(TSymbols::CellText(1, 0), QString(QChar(32 + 22)));
    EXPECT_EQ(TSymbols::CellText(10, 3), QString(text::Cp1251ToChar(255)));
    EXPECT_EQ(TSymbols::CellText(10, 4), QString());
}

TEST_F(MainWindowTools, SymbolTableBuildsTextKeepsFavouritesAndRebuildsTheSubmenu) {
    setText(QString());
    // No favourites yet (the start-up reader took the default ones).
    win::TIniFile(options::OptionsFilePath()).WriteString(QStringLiteral("Symbols"), QStringLiteral("Dopsymbol"), QString());
    // The form read the favourites when it was built, so clearing the options file alone would
    // leave the old ones in these fields.
    form->OptSymbolsDopsymbol.clear();
    form->OptSymbolsDopsymbol2.clear();
    modal.Then([&](vcl::TForm& f) {
        auto& w = static_cast<TSymbols&>(f);
        EXPECT_TRUE(w.SeSkinButton14->Enabled());
        // 32 + 22 + 11 = 65, the code of "A".
        w.StringGrid1->setCurrentCell(1, 11);  // 'A'
        const QString a = TSymbols::CellText(1, 11);
        EXPECT_EQ(a, QStringLiteral("A"));
        for (int i = 0; i < 3; ++i) emit w.StringGrid1->cellDoubleClicked(1, 11);
        EXPECT_EQ(w.Edit1->Text(), QStringLiteral("AAA"));
        // preview grows one point a step up to 36 points
        EXPECT_EQ(w.Panel1->font().pointSize(), 20);
        // Starting at 20 points, 16 steps reach 36. The call after that stops the growth and no
        // longer enlarges the preview.
        for (int i = 0; i < 16; ++i) w.GrowSymbolIdle();
        EXPECT_EQ(w.Panel1->font().pointSize(), 36);
        w.GrowSymbolIdle();
        EXPECT_TRUE(w.GrowthStopped());
        testsupport::UserClick(w.SeSkinButton14);
        EXPECT_TRUE(w.isVisible());
        // Each click adds the "AAA" from Edit1 to the favourites in Edit2. Thirteen clicks would
        // make 39 characters, but the field stops at 36.
        for (int i = 0; i < 13; ++i) testsupport::UserClick(w.SeSkinButton29);  // 39 characters asked
        EXPECT_EQ(w.Edit2->Text(), QString(36, QLatin1Char('A')));
        w.Edit2->SetText(QStringLiteral("§©"));
        testsupport::UserClick(w.SeSkinButton28);
    });
    testsupport::UserClick(form->Action26);
    EXPECT_EQ(text(), QStringLiteral("AAA"));
    EXPECT_EQ(win::TIniFile(options::OptionsFilePath()).ReadString(QStringLiteral("Symbols"), QStringLiteral("Dopsymbol"), QString()),
              QStringLiteral("§©"));
    EXPECT_EQ(form->OptSymbolsDopsymbol, QStringLiteral("§©"));
    // the submenu: the placeholder and one item per favourite
    ASSERT_EQ(form->CustomItem9->Count(), 3);
    // Index 0 is the placeholder, so the second favourite is at index 2.
    vcl::TMenuItem* copyright = form->CustomItem9->Items(2);
    EXPECT_EQ(copyright->Caption(), QStringLiteral("©"));
    testsupport::UserClick(copyright);
    EXPECT_EQ(text(), QStringLiteral("AAA©"));
}

TEST_F(MainWindowTools, ReadOnlyDocumentDisablesInsertingFromTheSymbolTable) {
    form->CustomItem4->SetChecked(true);
    modal.Then([](vcl::TForm& f) {
        EXPECT_FALSE(static_cast<TSymbols&>(f).SeSkinButton14->Enabled());
        // Without this the window would stay open and the click that opened it would not return.
        f.Close();
    });
    testsupport::UserClick(form->Action26);
}

TEST_F(MainWindowTools, PlaceholderItemFollowsItsCheckBoxAndSurvivesARebuild) {
    EXPECT_FALSE(form->CustomItem10->Visible());
    form->CheckBox1->SetChecked(true);
    EXPECT_TRUE(form->CustomItem10->Visible());
    form->Button95->Click();
    // The comparison is by pointer: a rebuild has to keep this very item in first place, not
    // delete it and create another.
    EXPECT_EQ(form->CustomItem9->Items(0), form->CustomItem10);
    EXPECT_TRUE(form->CustomItem10->Visible());
}

TEST_F(MainWindowTools, InternetSymbolsInsertTheirHints) {
    ASSERT_EQ(form->CustomItem116->Count(), 17);
    setText(QString());
    testsupport::UserClick(form->CustomItem116->Items(0));
    // The second symbol lands after the first, so the caret moves behind each insertion.
    testsupport::UserClick(form->CustomItem116->Items(14));
    EXPECT_EQ(text(), QStringLiteral(":-)<:-|"));
    EXPECT_EQ(form->CustomItem116->Items(16)->Caption(), QStringLiteral("   (?)"));
}

TEST_F(MainWindowTools, InsertFileTakesPlainTextOrTheTextOfRtfAndIgnoresFailures) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("a.txt"));
    const QString rtf = dir.filePath(QStringLiteral("b.rtf"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text::ToCp1251(QStringLiteral("Привет")));
    }
    {
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi {\\b Bold} text}");
    }
    QString chosen;
    QString title;
    // Takes the place of the browse dialog. An empty chosen returns false, as a cancelled dialog
    // would, and the start folder and title passed by the form are recorded or checked on the way.
    form->BrowseForFileName = [&](QString& name, const QString& dirName, const QString& t, const QString&) {
        EXPECT_EQ(dirName, QStringLiteral("c:\\Install"));
        title = t;
        name = chosen;
        return !chosen.isEmpty();
    };
    setText(QString());
    chosen = plain;
    testsupport::UserClick(form->pasteFileCmd);
    EXPECT_EQ(text(), QStringLiteral("Привет"));
    EXPECT_EQ(title, form->LngSpelling123);
    chosen = rtf;
    testsupport::UserClick(form->pasteFileCmd);
    // The RTF file adds only its text, "Bold text", after what is already there, with no control
    // words.
    EXPECT_EQ(text(), QStringLiteral("ПриветBold text"));
    chosen = dir.filePath(QStringLiteral("missing.txt"));
    // A path that doesn't exist is passed over without a message, and so is the cancelled dialog
    // after it. The next test covers things that exist but are refused, which do show one.
    testsupport::UserClick(form->pasteFileCmd);
    chosen.clear();
    testsupport::UserClick(form->pasteFileCmd);
    EXPECT_EQ(text(), QStringLiteral("ПриветBold text"));
    EXPECT_TRUE(boxes.shown.empty());
}

// A pipe, a device, a folder, an oversize file and a file that is no text are refused with
// a message and never read from; the document stays as it was.
TEST_F(MainWindowTools, InsertFileRefusesWhatIsNoRegularTextFileWithoutBlocking) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    // Opening a pipe for reading waits until something opens it for writing, and nothing does
    // here. The command has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte more than 16 MiB. Resizing sets the length without the test having to write the
        // data.
        ASSERT_TRUE(f.resize(16 * 1024 * 1024 + 1));
    }
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the bytes contain zeros; without it the QByteArray would end
        // at the first one.
        f.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20));
    }
    const QString utf16 = dir.filePath(QStringLiteral("wide.txt"));
    {
        QFile f(utf16);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // FF FE marks little-endian UTF-16, followed by "Wide" at two bytes a character, 10 bytes
        // in all. It holds zero bytes as the picture does, yet has to be accepted as text.
        f.write(QByteArray("\xFF\xFEW\0i\0d\0e\0", 10));
    }
    QString chosen;
    form->BrowseForFileName = [&](QString& name, const QString&, const QString&, const QString&) {
        name = chosen;
        return true;
    };
    const struct {
        QString file;
        const char* said;
    } refused[] = {{fifo, "не обычный файл"},
                   {QStringLiteral("/dev/zero"), "не обычный файл"},
                   {dir.path(), "не обычный файл"},
                   {big, "слишком велик"},
                   {picture, "не текстовый"}};
    setText(QStringLiteral("kept"));
    // Puts a limit of 60 seconds on the loop, since a read from the pipe or from /dev/zero might
    // never end.
    testsupport::HangGuard guard("Insert file on a pipe, a device and an oversize file", std::chrono::seconds(60));
    for (const auto& r : refused) {
        // Hides the fixture's member of the same name, so the count starts from zero for each
        // file.
        testsupport::ScriptedMessageBoxes boxes;
        chosen = r.file;
        testsupport::UserClick(form->pasteFileCmd);
        ASSERT_EQ(boxes.shown.size(), 1u) << r.file.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromUtf8(r.said))) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.shown[0].caption, form->LngSecurity49);
        EXPECT_EQ(text(), QStringLiteral("kept")) << r.file.toStdString();
    }
    testsupport::ScriptedMessageBoxes none;
    setText(QString());
    chosen = utf16;
    testsupport::UserClick(form->pasteFileCmd);
    EXPECT_EQ(text(), QStringLiteral("Wide"));
    EXPECT_TRUE(none.shown.empty());
}

TEST_F(MainWindowTools, ClipboardViewerFollowsTheClipboardAndClearsIt) {
    QGuiApplication::clipboard()->setText(QStringLiteral("first"));
    modal.Then([](vcl::TForm& f) {
        auto& w = static_cast<TBuffer_text&>(f);
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("first"));
        EXPECT_EQ(w.Timer1->Interval(), 1000);
        QGuiApplication::clipboard()->setText(QStringLiteral("second"));
        // Stands for one tick of the one-second timer, so the test needn't wait for it.
        w.Timer1->Fire();
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("second"));
        testsupport::UserClick(w.Button2);
        // Clearing empties the clipboard at once, while the memo keeps showing the old text, as no
        // tick has come since.
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("second"));
        EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &escape);
        EXPECT_FALSE(w.Timer1->Enabled());
    });
    testsupport::UserClick(form->CustomItem93Cmd);
}

TEST_F(MainWindowTools, GoToLineMovesTheRichCaretByParagraphs) {
    setText(QStringLiteral("one\r\ntwo\r\nthree"));
    const auto go = [&](int n) {
        modal.Then([n](vcl::TForm& f) {
            auto& w = static_cast<TPass_links&>(f);
            w.Edit1->setValue(n);
            testsupport::UserClick(w.Button1);
        });
        testsupport::UserClick(form->perCmd);
    };
    struct Case { int n; int caret; } cases[] = {{3, 8}, {0, 0}, {2, 4}, {1, 0}, {9, 0}};
    for (const auto& c : cases) {
        go(c.n);
        EXPECT_EQ(caret(), c.caret) << c.n;
        // The number is stored even when no such paragraph exists: 0 gives -1 and 9 gives 8.
        EXPECT_EQ(GoToLineNumber, c.n - 1);
    }
    // Leaves 2 in GoToLineNumber. The caret is then moved away to 1, so a return to 8 can come
    // only from the stored number.
    go(3);
    caretAt(1);
    // cancelling still moves to the paragraph chosen last
    modal.Then([](vcl::TForm& f) { f.Close(); });
    testsupport::UserClick(form->perCmd);
    EXPECT_EQ(caret(), 8);
}

} // namespace

