// Printing as a user prints: through the File menu and the print dialog, or the print button
// of the tool bar, to a real printer (a print scheduler of the test's own whose default
// queue writes every job to a PDF file), and the printed file read back as a viewer reads it.
#include "Journey.h"
#include "TestPrinter.h"

#include "documents/SaveQuestion.h"
#include "text/Cp1251.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::Journey;
using testsupport::PdfPageCount;
using testsupport::PdfText;
using testsupport::TestPrinter;

namespace {

// Lines of Cyrillic and Latin words, each numbered so that a lost or repeated line shows.
QStringList numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Строка %1 Съешь же ещё этих мягких булок, line %1 quick brown fox")
                     .arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}

// Words separated by single spaces, lines by a space too: how the text reads, whatever
// the layout of the page put between the words.
QString words(const QString& text) { return text.simplified(); }

// A text file of the user's, opened through File > Open: it shows on the page view.
void openDocument(Journey& j, const QStringList& lines) {
    const QString path = j.Documents() + QStringLiteral("printed.txt");
    testsupport::WriteFile(path, text::ToCp1251(lines.join(QStringLiteral("\r\n"))));
    j.Open(path);
    ASSERT_EQ(j.Text().split(QLatin1Char('\n')).size(), lines.size()) << "the document did not open";
}

// The page count of the status bar ("<size> / <pages> <word>").
int shownPages(const Journey& j) {
    QWidget* pane = j.Widget(QStringLiteral("RzStatusPane2"));
    const QString text = pane ? static_cast<QLabel*>(pane)->text() : QString();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/\\s*(\\d+)\\s")).match(text);
    EXPECT_TRUE(m.hasMatch()) << "no page count in the status bar: " << text.toStdString();
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QPushButton* dialogButton(QWidget* dialog, QDialogButtonBox::ButtonRole role) {
    for (auto* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == role && b->isVisible()) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString() << " cannot be clicked";
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void typeNumber(QSpinBox* box, int value) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible() && box->isEnabled());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Tab);
}

// The print dialog as the user answers it: the test printer is the one chosen; pages from
// `from` to `to` when given (under the dialog's options), then Print or Cancel.
void answerPrintDialog(Journey& j, const TestPrinter& printer, bool print, int from = 0, int to = 0) {
    j.WhenWindow(QStringLiteral("QPrintDialog"), [&printer, print, from, to](QWidget* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        EXPECT_TRUE(printers && printers->currentText() == printer.Name())
            << "the print dialog does not offer the default printer";
        if (from > 0) {
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            if (range && !range->isVisible()) click(dialogButton(dialog, QDialogButtonBox::ResetRole));  // Options >>
            click(range);
            typeNumber(dialog->findChild<QSpinBox*>(QStringLiteral("from")), from);
            typeNumber(dialog->findChild<QSpinBox*>(QStringLiteral("to")), to);
        }
        click(dialogButton(dialog, print ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole));
    });
}

// The printer's file once the scheduler has handed it every job.
void expectPrinted(const TestPrinter& printer, int jobs) {
    ASSERT_TRUE(printer.WaitUntilIdle()) << "the printer never finished the job\n" << printer.Log().toStdString();
    ASSERT_EQ(printer.CompletedJobs(), jobs);
    QFile out(printer.Output());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << "the printer wrote nothing\n" << printer.Log().toStdString();
    ASSERT_TRUE(out.read(5) == "%PDF-") << "the printer's file is no PDF";
}

void discardChanges(Journey& j) {
    const TMainForm& w = j.Window();
    if (w.DocumentModified()) j.modals.Then([](vcl::TForm& f) { static_cast<TConf_info&>(f).Button2->Click(); });
}

enum class Source { Typed, Opened };
enum class Command { PrintMenu, PrintButton };

struct PrintCase {
    const char* name;
    Source source;
    Command command;
};

} // namespace

// What the page view shows is what comes out of the printer: every page of it, every line
// in its words and letters, one job.
TEST(Printing, PrintsThePagesThePageViewShows) {
    const QString typed = QStringLiteral("Привет, мир! Hello, world. Ёлка и ель");
    // The first case is the first run of a fresh installation, the others run on the folder
    // it leaves.
    const PrintCase cases[] = {
        {"opened document of pages, File > Print, dialog accepted", Source::Opened, Command::PrintMenu},
        {"typed text, File > Print, dialog accepted", Source::Typed, Command::PrintMenu},
        {"opened document of pages, print button of the tool bar", Source::Opened, Command::PrintButton},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrinter printer;
        ASSERT_TRUE(printer.Running());
        Journey j;
        j.Start();
        QStringList lines;
        if (c.source == Source::Typed) {
            j.Type(typed);
            lines << typed;
        } else {
            lines = numberedLines(150);
            openDocument(j, lines);
        }
        const int pages = shownPages(j);
        if (c.source == Source::Opened) {
            EXPECT_GE(pages, 3);
        }

        if (c.command == Command::PrintMenu) {
            answerPrintDialog(j, printer, true);
            j.Menu(QStringLiteral("PrintItem"));
        } else {
            j.Click(QStringLiteral("PrintToolButton"));
        }
        expectPrinted(printer, 1);
        EXPECT_EQ(PdfPageCount(printer.Output()), pages);
        const QString printed = words(PdfText(printer.Output()));
        for (const QString& line : lines) {
            EXPECT_TRUE(printed.contains(words(line))) << "not printed: " << line.toStdString();
        }
        // Each line once: the pages neither repeat nor skip a stretch.
        EXPECT_EQ(printed.count(QStringLiteral("булок")), c.source == Source::Opened ? lines.size() : 0);
        discardChanges(j);
        j.Exit();
    }
}

// Pages chosen in the print dialog are the pages printed, and only they.
TEST(Printing, ThePageRangeOfThePrintDialogPrintsThosePagesOnly) {
    TestPrinter printer;
    ASSERT_TRUE(printer.Running());
    Journey j;
    j.Start();
    openDocument(j, numberedLines(150));
    ASSERT_GE(shownPages(j), 3);

    answerPrintDialog(j, printer, true);
    j.Menu(QStringLiteral("PrintItem"));
    expectPrinted(printer, 1);
    const QString second = words(PdfText(printer.Output(), 2, 2));
    ASSERT_FALSE(second.isEmpty());

    answerPrintDialog(j, printer, true, 2, 2);
    j.Menu(QStringLiteral("PrintItem"));
    expectPrinted(printer, 2);
    EXPECT_EQ(PdfPageCount(printer.Output()), 1);
    EXPECT_EQ(words(PdfText(printer.Output())), second);
    j.Exit();
}

// Cancel in the print dialog sends nothing to the printer.
TEST(Printing, CancellingThePrintDialogPrintsNothing) {
    TestPrinter printer;
    ASSERT_TRUE(printer.Running());
    Journey j;
    j.Start();
    j.Type(QStringLiteral("не печатать, do not print"));
    answerPrintDialog(j, printer, false);
    j.Menu(QStringLiteral("PrintItem"));
    ASSERT_TRUE(printer.WaitUntilIdle());
    EXPECT_EQ(printer.CompletedJobs(), 0);
    EXPECT_FALSE(QFile::exists(printer.Output()));
    discardChanges(j);
    j.Exit();
}

// Without a printer the print commands are greyed out where the user meets them; a printer
// set up while the program runs enables them, and they go grey again when it goes.
TEST(Printing, PrintPreviewAndPageSetupNeedAPrinter) {
    // File > Print, Preview and Page setup, the print and preview buttons of the tool bar,
    // the print link of the side panel.
    const char* commands[] = {"PrintItem", "pred", "tttttt", "PrintToolButton", "SeSkinSpeedButton4", "AHMCommandLabel5"};
    const auto expectAll = [&](Journey& j, bool enabled) {
        for (const char* name : commands)
            EXPECT_EQ(j.Enabled(QString::fromLatin1(name)), enabled) << name << (enabled ? " disabled" : " enabled");
    };
    const auto waitFor = [](Journey& j, bool enabled) {
        QElapsedTimer clock;
        clock.start();
        while (j.Enabled(QStringLiteral("PrintItem")) != enabled && clock.elapsed() < 15000) j.Idle(100);
    };

    TestPrinter::NoPrintServer();
    Journey j;
    j.Start();
    expectAll(j, false);
    {
        TestPrinter printer;
        ASSERT_TRUE(printer.Running());
        waitFor(j, true);
        expectAll(j, true);
    }
    waitFor(j, false);
    expectAll(j, false);
    j.Exit();
}
