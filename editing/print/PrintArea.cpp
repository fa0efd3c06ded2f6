// Printing, page setup and print preview of the main window.
#include "PrintWindows.h"
#include "documents/StatusGlyph.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/Rulers.h"

#include <QLocale>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

const QString kJobTitle = QStringLiteral("Orvik.1 Print File...");

// Runs the autosave pause around one of the program's modal windows.
struct AutosavePause {
    // The destructor resumes autosave even when the dialog throws, so a pause cannot outlast its
    // block.
    explicit AutosavePause(TMainForm* f) : form(f) { form->PauseAutosave(); }
    ~AutosavePause() { form->ResumeAutosave(); }
    TMainForm* form;
};

// Uses the same default locale as readDecimal, so the dialog's text can be read back: 12.7 shows
// as 12.70, or as 12,70 where the locale has a decimal comma.
QString marginText(double mm) { return QLocale().toString(std::round(mm * 100) / 100, 'f', 2); }

// The system's conversion error for a text that is no decimal number.
double readDecimal(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) throw vcl::Exception(QStringLiteral("'%1' is not a valid floating point value").arg(text.trimmed()));
    return value;
}

} // namespace

// The order matters: RVPrint1 must exist before ttttttClick loads its margins, the actions before
// the menu items link to them, and all four actions before UpdatePrintCommands switches them.
void TMainForm::createPrintArea() {
    RVPrint1 = new TPrintSource(this);
    SeSkinCheckBox13 = new vcl::TCheckBox(this, QStringLiteral("SeSkinCheckBox13"));
    const auto action = [this](const char* name, const char* caption, void (TMainForm::*handler)(QObject*)) {
        auto* a = new vcl::TAction(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        a->OnExecute = [this, handler](QObject* s) { (this->*handler)(s); };
        a->AttachTo(this);
        return a;
    };
    FilePrintCmd = action("FilePrintCmd", "Print", &TMainForm::FilePrint);
    QuickPrintCmd = action("SeSkinSpeedButton2", "Print", &TMainForm::SeSkinSpeedButton2Click);
    PreviewCmd = action("PreviewCmd", "Preliminary viewing", &TMainForm::predClick);
    MarginsCmd = action("MarginsCmd", "Parameters of page", &TMainForm::ttttttClick);
    const auto item = [this](const char* name, vcl::TAction* linked) {
        auto* i = new vcl::TMenuItem(FileMenu, QString::fromLatin1(name));
        i->SetLinkedAction(linked);
        // Each item goes in before the last entry, so the calls below leave the order tttttt,
        // pred, PrintItem, Exit. The max covers an empty menu, where Count() - 1 would be -1.
        FileMenu->Insert(std::max(0, FileMenu->Count() - 1), i);  // before Exit
        return i;
    };
    tttttt = item("tttttt", MarginsCmd);
    pred = item("pred", PreviewCmd);
    PrintItem = item("PrintItem", FilePrintCmd);
    Timer19->OnTimer = [this](QObject* s) { Timer19Timer(s); };
    {
        const win::TIniFile ini = options::OpenOptions();
        SeSkinCheckBox13->SetChecked(options::ReadBool(ini, options::OptionId::ChickPrintSearch));
    }
    ttttttClick(nullptr);

    // These two live for the whole run; the main block may have made them already.
    if (!FPageProperty) FPageProperty = new TFPageProperty(this);
    if (!frmPreview) frmPreview = new TfrmPreview(this);
    frmPreview->TextsSource = this;
    // The preview is still open when this runs, so it is not shown again from here. The callback
    // reloads the margins, closes the window and leaves the rest to Timer19, so that ShowModal can
    // return first; predClick then formats the pages with the new margins.
    frmPreview->OnSettings = [this] {
        ttttttClick(frmPreview->Button6);
        frmPreview->Close();
        Timer19->SetEnabled(true);
    };
    UpdatePrintCommands();
}

QString TMainForm::ReadDefaultPrinterName() const {
    if (DefaultPrinterSource) return DefaultPrinterSource();
    return QPrinterInfo::defaultPrinterName();
}

// An empty default printer name switches the four actions and the named controls off. Names that
// are not found, or are no TControl, give a null cast and are skipped. CustomItem36 is only
// switched off here; with a printer present its state stays untouched.
void TMainForm::UpdatePrintCommands() {
    const bool printer = !ReadDefaultPrinterName().isEmpty();
    for (vcl::TAction* a : {FilePrintCmd, QuickPrintCmd, PreviewCmd, MarginsCmd}) a->SetEnabled(printer);
    for (const char* name : {"PrintToolButton", "SeSkinSpeedButton4", "AHMCommandLabel5"})
        if (auto* c = qobject_cast<vcl::TControl*>(namedObject(name))) c->SetEnabled(printer);
    if (!printer)
        if (CustomItem36) CustomItem36->SetEnabled(false);
}

void TMainForm::MarkupTextToPageEditor(bool clearUndo) {
    if (!MarkupEditorVisible()) return;
    // Both states are read before Clear and InsertText can change them. The modified flag is put
    // back afterwards, so that printing does not mark the document as edited.
    const bool modified = DocumentModified();
    const bool nothingToUndo = RichDoc->UndoAction() == richview::UndoType::None;
    RichDoc->Clear();
    RichDoc->InsertText(MarkupEditorText());
    SetDocumentModified(modified);
    UpdateModifiedPane(modified);
    if (!clearUndo) return;
    // The hand-over is no edit of the user's: it leaves nothing to undo when there was nothing.
    if (nothingToUndo) {
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
    }
}

namespace {
std::unique_ptr<QPrinter> newPrinter(TMainForm& form) {
    return form.MakePrinter ? form.MakePrinter() : std::make_unique<QPrinter>(QPrinter::HighResolution);
}
} // namespace

// Runs a print job and turns its failures into one error box. EAbort is caught first and passed
// on, so a cancel shows no message. An exception skips whatever the job had left to do.
void TMainForm::RunPrintJob(const std::function<void()>& job) {
    try {
        job();
    } catch (const vcl::EAbort&) {
        throw;
    } catch (const std::exception&) {
        vcl::MessageBox(LngSecurity20, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR, OptPorametrBringToFront);
    }
}

void TMainForm::PrintFormattedSource(QPrinter& printer, int fromPage, int toPage, int copies, bool collate) {
    richview::TPrintOptions options;
    options.fromPage = fromPage;
    options.toPage = toPage;
    options.copies = copies;
    options.collate = collate;
    options.title = kJobTitle;
    // A false result becomes an exception so that it reaches the same error box in RunPrintJob.
    if (!RVPrint1->Print(printer, options)) throw vcl::Exception(QStringLiteral("Printing failed"));
}

void TMainForm::FilePrint(QObject*) {
    RunPrintJob([this] {
        MarkupTextToPageEditor(true);
        // The pages are formatted before the dialog for the page count that limits its range, and
        // again after acceptance; if there are no pages then, nothing is printed.
        const int count = RVPrint1->FormatPages(*rve_2);
        std::unique_ptr<QPrinter> printer = newPrinter(*this);
        int from = 1, to = count;
        bool accepted = false;
        PrintDialogShow(nullptr);
        {
            // Resumes autosave when the block ends, also on an exception, so it is running again
            // before the printing starts.
            struct Close {
                TMainForm* form;
                ~Close() { form->PrintDialogClose(nullptr); }
            } close{this};
            if (ShowPrintDialog) {
                accepted = ShowPrintDialog(*printer, from, to, count);
            } else {
                QPrintDialog dialog(printer.get(), this);
                dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
                dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
                // Without the max, a page count of 0 would give the dialog a range of 1 to 0.
                dialog.setMinMax(1, std::max(1, count));
                dialog.setFromTo(1, std::max(1, count));
                accepted = dialog.exec() == QDialog::Accepted;
                if (accepted && printer->printRange() == QPrinter::PageRange) {
                    from = printer->fromPage();
                    to = printer->toPage();
                }
            }
        }
        if (accepted && RVPrint1->FormatPages(*rve_2) > 0)
            PrintFormattedSource(*printer, from, to, printer->copyCount(), printer->collateCopies());
        RzGlyphStatus2->SetGlyph(QStringLiteral("MENAL6"));
        Timer7->SetEnabled(true);
    });
}

void TMainForm::SeSkinSpeedButton2Click(QObject*) {
    if (SeSkinCheckBox13->Checked() &&
        vcl::MessageBox(LngMenu84, LngMenu92, vcl::MB_YESNO | vcl::MB_ICONINFORMATION, OptPorametrBringToFront) != vcl::IDYES)
        vcl::Abort();
    RunPrintJob([this] {
        MarkupTextToPageEditor(true);
        if (RVPrint1->FormatPages(*rve_2) < 1) return;
        std::unique_ptr<QPrinter> printer = newPrinter(*this);
        PrintFormattedSource(*printer, 0, 0, 1, false);
        RzGlyphStatus2->SetGlyph(QStringLiteral("MENAL6"));
        Timer7->SetEnabled(true);
    });
}

void TMainForm::predClick(QObject*) {
    try {
        MarkupTextToPageEditor(false);
        // FormatPages must run before the layout is handed to the preview; with no pages, no
        // window opens.
        if (RVPrint1->FormatPages(*rve_2) < 1) return;
        frmPreview->ShowSource(RVPrint1->Layout());
        AutosavePause pause(this);
        frmPreview->ShowModal();
    } catch (const vcl::EAbort&) {
        throw;
    } catch (const std::exception&) {
        vcl::MessageBox(LngSecurity63, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR, OptPorametrBringToFront);
    }
}

void TMainForm::Timer19Timer(QObject*) {
    // Switched off first so that it fires once: predClick blocks in the modal preview, and a
    // running timer could start a second one meanwhile.
    Timer19->SetEnabled(false);
    predClick(Timer19);
}

void TMainForm::ttttttClick(QObject*) {
    const win::TIniFile ini = options::OpenOptions();
    using options::OptionId;
    // QMarginsF takes left, top, right, bottom. These whole millimetres go to RVPrint1 alone; the
    // page editor's own margins are set in mitPageSetupClick.
    RVPrint1->MarginsMm = QMarginsF(options::ReadInt(ini, OptionId::LangSpillingMarginsLeft),
                                    options::ReadInt(ini, OptionId::LangSpillingMarginsTop),
                                    options::ReadInt(ini, OptionId::LangSpillingMarginsRight),
                                    options::ReadInt(ini, OptionId::LangSpillingMarginsBottom));
}

// Edits a copy of the page format, so a cancel or a text that readDecimal refuses leaves the page
// editor's format as it was. Resume ends the document update on each of these ways out.
void TMainForm::mitPageSetupClick(QObject*) {
    RichDoc->BeginUpdate();
    struct Resume {
        richview::TRichDocument* doc;
        ~Resume() { doc->EndUpdate(); }
    } resume{RichDoc};
    richview::TPageFormat format = rve_2->PageFormat();
    FPageProperty->PageLeft->SetText(marginText(format.leftMm));
    FPageProperty->PageRight->SetText(marginText(format.rightMm));
    FPageProperty->PageTop->SetText(marginText(format.topMm));
    FPageProperty->PageBottom->SetText(marginText(format.bottomMm));
    FPageProperty->SetRadioGroup1ItemIndex(format.orientation == richview::TPageOrientation::Landscape ? 1 : 0);
    // ListPaper has A4 at 0 and A5 at 1; a format other than A5 is shown as A4.
    FPageProperty->ListPaper->SetItemIndex(format.paper == richview::TPaperFormat::A5 ? 1 : 0);
    int result;
    {
        AutosavePause pause(this);
        result = FPageProperty->ShowModal();
    }
    if (result != vcl::mrOk) return;
    format.leftMm = readDecimal(FPageProperty->PageLeft->Text());
    format.topMm = readDecimal(FPageProperty->PageTop->Text());
    format.rightMm = readDecimal(FPageProperty->PageRight->Text());
    format.bottomMm = readDecimal(FPageProperty->PageBottom->Text());
    format.orientation = FPageProperty->RadioGroup1ItemIndex() == 1 ? richview::TPageOrientation::Landscape
                                                                    : richview::TPageOrientation::Portrait;
    const int paper = FPageProperty->ListPaper->ItemIndex();
    // An index other than 0 or 1, such as -1 for no choice, keeps the old paper size.
    if (paper == 0) format.paper = richview::TPaperFormat::A4;
    if (paper == 1) format.paper = richview::TPaperFormat::A5;
    if (!(format == rve_2->PageFormat())) rve_2->SetPageFormat(format);
    RVRuler1_s->update();
    rulVertical_s->update();
}

// Show and Close handlers must be called in pairs, or autosave stays paused; FilePrint calls this
// pair itself around the print dialog.
void TMainForm::PrintDialogShow(QObject*) { PauseAutosave(); }
void TMainForm::PrintDialogClose(QObject*) { ResumeAutosave(); }
void TMainForm::FontDialog1Show(QObject*) { PauseAutosave(); }
void TMainForm::FontDialog1Close(QObject*) { ResumeAutosave(); }
