/*
 * Drives the main window's print commands, print preview and page setup dialog through simulated
 * clicks, then checks the resulting PDF, the layout's format or the recorded message boxes. The
 * fixture replaces the form's printer, print dialog and default printer source with lambdas, and
 * two of these read fixture fields, so a test steers a print by setting those fields before the
 * click. Windows that open modally are handled by a script queued beforehand, because the click
 * does not return until the window closes. Margins travel through the options file: they are
 * written there, reread by a handler, and show up once the pages are formatted.
 */
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "documents/StatusGlyph.h"
#include "editing/print/PrintWindows.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/PrintPreview.h"
#include "richview/RichDocument.h"
#include "win/IniFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

using testsupport::ProgramFolder;

namespace {

// Waits without a time limit, so the output is complete when it is read. A program that cannot be
// started gives an empty string, which callers see as no pages or no text.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path) {
    // Picks the count out of pdfinfo's report: for "Pages:          2" the text after the six
    // characters of the label is trimmed and gives 2. A missing or unreadable PDF has no such line
    // and yields -1, which no expected count equals.
    for (const QString& line : run(QStringLiteral("pdfinfo"), {path}).split('\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// The "-" sends pdftotext's result to standard output, where run() collects it, instead of to a
// file next to the PDF.
QString pdfText(const QString& path) { return run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}); }

struct PrintWindow : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    QTemporaryDir out;
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ModalScript modal;
    QString pdf;
    int dialogs = 0;
    bool acceptDialog = true;
    int from = 0, to = 0;

    void SetUp() override {
        // If this fails, googletest skips the test body but still calls TearDown, where resetting
        // the empty form pointer does nothing.
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
        form = std::make_unique<TMainForm>();
        pdf = out.filePath(QStringLiteral("out.pdf"));
        // The lambda captures the fixture and reads pdf when a print starts, so a test may change
        // the path after SetUp and the next print follows it.
        form->MakePrinter = [this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        };
        // The range comes in by reference: the form must propose 1 to the page count, and whatever
        // is left in f and t is what gets printed. The return value plays the part of OK or
        // Cancel.
        form->ShowPrintDialog = [this](QPrinter&, int& f, int& t, int count) {
            ++dialogs;
            EXPECT_EQ(f, 1);
            EXPECT_EQ(t, count);
            if (from) f = from;
            if (to) t = to;
            return acceptDialog;
        };
        form->DefaultPrinterSource = [] { return QStringLiteral("Test printer"); };
        // The commands' enabled state is worked out from the printer source, so it is refreshed
        // after the source has been replaced. Otherwise the state would depend on the machine's
        // own printers.
        form->UpdatePrintCommands();
        boxes.shown.clear();  // what the start-up showed
    }
    void TearDown() override {
        // The form goes first, so it is destroyed while the companion library is still loaded.
        form.reset();
        FreeCompanionLibrary();
    }
    void type(const QString& text) {
        // Appends through a cursor of its own on the document, so the position of the editor's
        // cursor does not matter.
        QTextCursor cursor(form->RichDoc->Document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    // Paragraphs enough for the given number of pages.
    void pages(int n) {
        // Breaks go between pages and not after the last one: n = 3 inserts "Page 1", break, "Page
        // 2", break, "Page 3". A trailing break would add an empty page and spoil the expected
        // counts.
        for (int i = 1; i <= n; ++i) {
            QTextCursor end(form->RichDoc->Document());
            end.movePosition(QTextCursor::End);
            form->RichDoc->SetTextCursor(end);
            form->RichDoc->InsertText(QStringLiteral("Page %1").arg(i));
            if (i < n) form->RichDoc->InsertPageBreak();
        }
    }
    void writeMargins(int left, int top, int right, int bottom) {
        // Changes the stored options and nothing in the form. A test has to make the form reread
        // them, by ttttttClick or the preview's settings button, before the new margins count.
        win::TIniFile ini = options::OpenOptions();
        const QString s = QStringLiteral("LangSpilling");
        ini.WriteInteger(s, QStringLiteral("AHMPageSetupDialog1.MarginsLeft"), left);
        ini.WriteInteger(s, QStringLiteral("AHMPageSetupDialog1.MarginsTop"), top);
        ini.WriteInteger(s, QStringLiteral("AHMPageSetupDialog1.MarginsRight"), right);
        ini.WriteInteger(s, QStringLiteral("AHMPageSetupDialog1.MarginsBottom"), bottom);
    }
};

TEST_F(PrintWindow, PrintCommandPrintsAllPagesOrTheChosenRange) {
    // The greeting lands on the first page, before "Page 1", which is what lets the second half
    // tell page 2 from page 1 by its text.
    type(QStringLiteral("Hello printer\n"));
    pages(2);
    testsupport::UserClick(form->FilePrintCmd);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Hello printer")));
    EXPECT_EQ(form->RzGlyphStatus2->Glyph(), QStringLiteral("MENAL6"));
    EXPECT_TRUE(form->Timer7->Enabled());

    // Without the removal, a second print that wrote nothing would leave the first PDF to be
    // examined.
    QFile::remove(pdf);
    from = to = 2;
    testsupport::UserClick(form->FilePrintCmd);
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_FALSE(pdfText(pdf).contains(QStringLiteral("Hello printer")));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrintWindow, CancelledPrintDialogPrintsNothingButFlashesTheGlyph) {
    type(QStringLiteral("text"));
    acceptDialog = false;
    testsupport::UserClick(form->FilePrintCmd);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(form->RzGlyphStatus2->Glyph(), QStringLiteral("MENAL6"));
}

TEST_F(PrintWindow, PrintFailureShowsTheNoPrinterMessage) {
    type(QStringLiteral("text"));
    // The folder does not exist, so the PDF cannot be opened for writing and the print fails at
    // its start.
    pdf = QStringLiteral("/nonexistent-dir/x/out.pdf");
    testsupport::UserClick(form->FilePrintCmd);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, form->LngSecurity20);
    EXPECT_EQ(boxes.shown[0].caption, form->LngSecurity49);
    EXPECT_EQ(boxes.shown[0].Icon(), unsigned(vcl::MB_ICONERROR));
}

TEST_F(PrintWindow, QuickPrintAsksFirstWhenTheOptionIsOn) {
    type(QStringLiteral("Quick text"));
    form->SeSkinCheckBox13->SetChecked(true);
    // The answer has to be queued before the click that raises the question.
    boxes.Answer(vcl::IDNO);
    testsupport::UserClick(form->QuickPrintCmd);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, form->LngMenu84);
    EXPECT_EQ(boxes.shown[0].caption, form->LngMenu92);
    EXPECT_FALSE(QFile::exists(pdf));

    // The recorded boxes are not cleared in between, so the checks from here on look at the PDF
    // and the dialog count instead of the number of boxes.
    boxes.Answer(vcl::IDYES);
    testsupport::UserClick(form->QuickPrintCmd);
    EXPECT_EQ(dialogs, 0);  // no print dialog
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Quick text")));
}

TEST_F(PrintWindow, PrintMarginsComeFromTheOptionsAndAreZeroWithoutThem) {
    type(QStringLiteral("Margins"));
    // The first start wrote the default options, margins among them.
    form->RVPrint1->FormatPages(*form->rve_2);
    auto f = form->RVPrint1->Layout()->Format();
    EXPECT_EQ(f.leftMm, 20);
    EXPECT_EQ(f.topMm, 26);
    EXPECT_EQ(f.rightMm, 20);
    EXPECT_EQ(f.bottomMm, 25);
    {
        // The inner block ends the life of the ini object before the form reads the options again.
        win::TIniFile ini = options::OpenOptions();
        for (const char* side : {"Left", "Top", "Right", "Bottom"})
            ini.DeleteKey(QStringLiteral("LangSpilling"), QStringLiteral("AHMPageSetupDialog1.Margins") + QLatin1String(side));
    }
    // Called directly to make the form reread the margins. With the four keys gone, each side
    // falls back to 0 and not to the 20/26/20/25 seen above.
    form->ttttttClick(nullptr);
    form->RVPrint1->FormatPages(*form->rve_2);
    f = form->RVPrint1->Layout()->Format();
    EXPECT_EQ(f.leftMm, 0);
    EXPECT_EQ(f.topMm, 0);
    EXPECT_EQ(f.rightMm, 0);
    EXPECT_EQ(f.bottomMm, 0);
    // Four different values, so two sides swapped on the way to the layout would be noticed.
    writeMargins(10, 20, 30, 40);
    form->ttttttClick(nullptr);
    form->RVPrint1->FormatPages(*form->rve_2);
    f = form->RVPrint1->Layout()->Format();
    EXPECT_EQ(f.leftMm, 10);
    EXPECT_EQ(f.topMm, 20);
    EXPECT_EQ(f.rightMm, 30);
    EXPECT_EQ(f.bottomMm, 40);
    // the page editor keeps its own margins
    EXPECT_NE(form->rve_2->PageFormat().leftMm, 10);
}

TEST_F(PrintWindow, EmptyDocumentStillFormatsOnePage) {
    // An empty document still has its one empty page, so the print goes out.
    EXPECT_EQ(form->RVPrint1->FormatPages(*form->rve_2), 1);
}

TEST_F(PrintWindow, WithoutADefaultPrinterThePrintCommandsAreDisabled) {
    // An empty printer name is how the source reports that there is no default printer.
    form->DefaultPrinterSource = [] { return QString(); };
    form->UpdatePrintCommands();
    for (vcl::TAction* a : {form->FilePrintCmd, form->QuickPrintCmd, form->PreviewCmd, form->MarginsCmd})
        EXPECT_FALSE(a->Enabled()) << a->Name().toStdString();
    form->DefaultPrinterSource = [] { return QStringLiteral("P"); };
    form->UpdatePrintCommands();
    EXPECT_TRUE(form->FilePrintCmd->Enabled());
}

TEST_F(PrintWindow, PreviewShowsPagesAndKeepsTheNavigationButtonsInStep) {
    pages(3);
    // Sets the autosave option and starts its timer, so the script can see it stopped while the
    // preview is open and the last line can see it running again.
    form->avt->SetChecked(true);
    form->Timer18->SetEnabled(true);
    bool shown = false;
    // Runs while the preview is open. Checks inside it would be passed over silently if no window
    // appeared, hence the flag tested after the click.
    modal.Then([&](vcl::TForm& f) {
        shown = true;
        auto& p = static_cast<TfrmPreview&>(f);
        EXPECT_FALSE(form->Timer18->Enabled());
        EXPECT_EQ(p.rvpp->CurrentPage(), 1);
        // On page 1 of 3 the two backward buttons are off and the forward ones on; on page 3 it is
        // the reverse.
        EXPECT_EQ(p.Label1->text(), QStringLiteral("1 ") + p.WordOf + QStringLiteral(" 3"));
        EXPECT_FALSE(p.Button1->Enabled());
        EXPECT_FALSE(p.Button2->Enabled());
        EXPECT_TRUE(p.Button3->Enabled());
        testsupport::UserClick(p.Button3);
        EXPECT_EQ(p.Label1->text(), QStringLiteral("2 ") + p.WordOf + QStringLiteral(" 3"));
        EXPECT_TRUE(p.Button1->Enabled());
        testsupport::UserClick(p.Button4);
        EXPECT_EQ(p.rvpp->CurrentPage(), 3);
        EXPECT_FALSE(p.Button3->Enabled());
        EXPECT_FALSE(p.Button4->Enabled());
        // One arrow key goes to the page view and the other to the window itself, because page
        // turning must work whichever of them receives the key.
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(p.rvpp, &left);
        EXPECT_EQ(p.rvpp->CurrentPage(), 2);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&p, &right);
        EXPECT_EQ(p.rvpp->CurrentPage(), 3);
        // Ends the modal run, which lets the click on PreviewCmd return.
        p.Close();
    });
    testsupport::UserClick(form->PreviewCmd);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(form->Timer18->Enabled());  // autosave is on again
}

TEST_F(PrintWindow, OnePageDocumentDisablesAllFourButtons) {
    type(QStringLiteral("one page"));
    modal.Then([](vcl::TForm& f) {
        auto& p = static_cast<TfrmPreview&>(f);
        for (auto* b : {p.Button1, p.Button2, p.Button3, p.Button4}) EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
        p.Close();
    });
    testsupport::UserClick(form->PreviewCmd);
}

TEST_F(PrintWindow, ZoomTextsSetTheZoomOrShowTheRangeMessage) {
    type(QStringLiteral("zoom"));
    // Uses the global preview window without opening it modally, so its methods can be called
    // straight from the test.
    TfrmPreview& p = *frmPreview;
    p.ShowSource(form->RVPrint1->Layout());
    form->RVPrint1->FormatPages(*form->rve_2);
    p.ShowSource(form->RVPrint1->Layout());
    // The order of the rows matters. The limits 10 and 500 are both accepted, and a refused text
    // keeps the zoom in force, so the last four rows expect the 500 set by the row before them.
    struct Case { const char* text; double zoom; bool message; } cases[] = {
        {"75", 75, false}, {"75%", 75, false}, {" 200% ", 200, false}, {"10", 10, false}, {"500", 500, false},
        {"9", 500, true},  {"501", 500, true}, {"abc", 500, true},     {"", 500, true},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the count below belongs to this text alone.
        boxes.shown.clear();
        p.ApplyZoomText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(p.rvpp->ZoomPercent(), c.zoom) << c.text;
        ASSERT_EQ(boxes.shown.size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Please enter number from 10 to 500"));
            EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Scale"));
            EXPECT_EQ(boxes.shown[0].Icon(), unsigned(vcl::MB_ICONERROR));
        }
    }
    // Enter in the box applies its text and shows the zoom with "%"
    p.cmb->setEditText(QStringLiteral("50"));
    // Sent to the combo box's inner line edit, which is the widget that has the keyboard focus
    // when a user types there.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(p.cmb->lineEdit(), &enter);
    EXPECT_DOUBLE_EQ(p.rvpp->ZoomPercent(), 50);
    EXPECT_EQ(p.cmb->currentText(), QStringLiteral("50%"));
}

TEST_F(PrintWindow, ZoomModeEntriesFollowTheLanguageTexts) {
    TfrmPreview& p = *frmPreview;
    form->LngPreview5 = QStringLiteral("Breite");
    form->LngPreview6 = QStringLiteral("Ganze Seite");
    form->LngPreview7 = QStringLiteral("Vorschau");
    // The click makes the preview take up the changed texts: its caption and the two entries at
    // positions 7 and 8, which follow the fixed percentages.
    p.Button7->Click();
    EXPECT_EQ(p.Caption(), QStringLiteral("Vorschau"));
    EXPECT_EQ(p.cmb->itemText(7), QStringLiteral("Breite"));
    EXPECT_EQ(p.cmb->itemText(8), QStringLiteral("Ganze Seite"));
    // The mode is recognised by comparing with the current language's text. If that failed, the
    // word would be treated as a number and raise the range message, which the last check rules
    // out.
    p.ApplyZoomText(QStringLiteral("Breite"));
    EXPECT_EQ(p.rvpp->ZoomMode(), richview::TZoomMode::PageWidth);
    p.ApplyZoomText(QStringLiteral("Ganze Seite"));
    EXPECT_EQ(p.rvpp->ZoomMode(), richview::TZoomMode::FullPage);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrintWindow, SettingsButtonRereadsMarginsAndReopensThePreview) {
    type(QStringLiteral("settings"));
    int shows = 0;
    modal.Then([&](vcl::TForm& f) {
        ++shows;
        writeMargins(5, 5, 5, 5);
        // The script does not close the window; the button does, which is why the outer click
        // returns. Reopening is left to Timer19, so the preview has been shown once at this point.
        testsupport::UserClick(static_cast<TfrmPreview&>(f).Button6);
    });
    testsupport::UserClick(form->PreviewCmd);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(form->RVPrint1->MarginsMm, QMarginsF(5, 5, 5, 5));
    EXPECT_TRUE(form->Timer19->Enabled());
    modal.Then([&](vcl::TForm& f) {
        ++shows;
        EXPECT_EQ(form->RVPrint1->Layout()->Format().leftMm, 5);
        f.Close();
    });
    // Stands in for the timer's tick. The second script has to be queued before it, since the
    // preview opens inside this call. The timer is off afterwards, so the preview reopens once and
    // not repeatedly.
    form->Timer19->Fire();
    EXPECT_EQ(shows, 2);
    EXPECT_FALSE(form->Timer19->Enabled());
}

TEST_F(PrintWindow, PageSetupShowsAndAppliesThePageFormat) {
    richview::TPageFormat start = form->rve_2->PageFormat();
    // Has three decimals on purpose: the field shows two, so 12.345 appears as 12.35 in the
    // notation of the current locale.
    start.leftMm = 12.345;
    form->rve_2->SetPageFormat(start);
    modal.Then([](vcl::TForm& f) {
        auto& w = static_cast<TFPageProperty&>(f);
        EXPECT_EQ(w.PageLeft->Text(), QLocale().toString(12.35, 'f', 2));
        EXPECT_EQ(w.RadioGroup1ItemIndex(), 0);
        EXPECT_EQ(w.ListPaper->Items()[w.ListPaper->ItemIndex()], QStringLiteral("A4"));
        // The spaces around the number must be ignored when the text is read.
        w.PageLeft->SetText(QStringLiteral(" 20 "));
        w.PageTop->SetText(QStringLiteral("15.5"));
        w.SetRadioGroup1ItemIndex(1);
        w.ListPaper->SetItemIndex(1);
        static_cast<QAbstractButton*>(w.OkButton->Widget())->click();
    });
    form->mitPageSetupClick(nullptr);
    const auto f = form->rve_2->PageFormat();
    EXPECT_DOUBLE_EQ(f.leftMm, 20);
    EXPECT_DOUBLE_EQ(f.topMm, 15.5);
    EXPECT_EQ(f.orientation, richview::TPageOrientation::Landscape);
    EXPECT_EQ(f.paper, richview::TPaperFormat::A5);
    // The change is applied between a begin and an end of updating. Were the end left out, the
    // document would stay in the updating state.
    EXPECT_FALSE(form->RichDoc->Updating());

    modal.Then([](vcl::TForm& f) {
        auto& w = static_cast<TFPageProperty&>(f);
        // Cancel has to drop this value, so the margin remains the 20 applied by the first run.
        w.PageLeft->SetText(QStringLiteral("99"));
        static_cast<QAbstractButton*>(w.CancelButton->Widget())->click();
    });
    form->mitPageSetupClick(nullptr);
    EXPECT_DOUBLE_EQ(form->rve_2->PageFormat().leftMm, 20);
}

TEST_F(PrintWindow, PageSetupRefusesAPointWhereTheSeparatorIsAComma) {
    // A default-constructed QLocale copies the current default. It is put back right after the
    // throwing call and before the last checks, so later tests do not inherit the comma.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const double before = form->rve_2->PageFormat().leftMm;
    modal.Then([](vcl::TForm& f) {
        auto& w = static_cast<TFPageProperty&>(f);
        // The comma is the Russian decimal separator, so "2.5" is no number here while "2,5" is.
        // The exception must leave the old margin in place and the document out of its updating
        // state.
        w.PageLeft->SetText(QStringLiteral("2.5"));
        w.PageTop->SetText(QStringLiteral("2,5"));
        static_cast<QAbstractButton*>(w.OkButton->Widget())->click();
    });
    EXPECT_THROW(form->mitPageSetupClick(nullptr), vcl::Exception);
    QLocale::setDefault(saved);
    EXPECT_DOUBLE_EQ(form->rve_2->PageFormat().leftMm, before);
    EXPECT_FALSE(form->RichDoc->Updating());
}

} // namespace
