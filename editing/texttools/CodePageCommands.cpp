// The code-page conversions of the Text menu, the code-page pane and its popup.
#include "core/CodePageConvert.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTextEdit>

void TMainForm::ConvertCodePage(int code) {
    // Both surfaces hold Unicode: the decoded text is given back as it is.
    rewriteText(QStringLiteral("Подождите, идет преобразование текста."), [this, code](const QString& text) {
        // Progress comes back here every 1000 bytes of a table pass. Code 2 makes two passes, so
        // its bar runs from the start twice.
        return texttools::ConvertCodePage(code, text, [this](int pos, int len) { tableProgress(pos, len); });
    });
}

// The number selects the case in texttools::ConvertCodePage: 1 to 6 convert to Windows-1251 and 7
// to 12 convert from it, so both places must change together.
void TMainForm::dostowinClick(QObject*) { ConvertCodePage(1); }
void TMainForm::koitowinClick(QObject*) { ConvertCodePage(2); }
void TMainForm::ISO_WIN1Click(QObject*) { ConvertCodePage(3); }
void TMainForm::MAC_WIN1Click(QObject*) { ConvertCodePage(4); }
void TMainForm::CustomItem107Click(QObject*) { ConvertCodePage(5); }
void TMainForm::CustomItem195Click(QObject*) { ConvertCodePage(6); }
void TMainForm::wintodosClick(QObject*) { ConvertCodePage(7); }
void TMainForm::wintokoiClick(QObject*) { ConvertCodePage(8); }
void TMainForm::WIN_ISO1Click(QObject*) { ConvertCodePage(9); }
void TMainForm::WIN_MAC1Click(QObject*) { ConvertCodePage(10); }
void TMainForm::CustomItem105Click(QObject*) { ConvertCodePage(11); }
void TMainForm::CustomItem194Click(QObject*) { ConvertCodePage(12); }

void TMainForm::Button79Click(QObject*) {
    texttools::CodePageGuess guess;
    try {
        guess = texttools::GuessCodePageOfFile(filename->Text());
        lastGuessDos_ = guess.dos;
    } catch (const std::exception&) {
        // After a failed guess the DOS flag of the last successful one is used again.
        guess.dos = lastGuessDos_;
    }
    // Five characters are just enough for the RTF signature that CodePagePaneText looks for.
    const QString loaded = Editor ? Editor->toPlainText().left(5) : QString();
    const QString pane = texttools::CodePagePaneText(guess, loaded);
    RzStatusPane10->setText(pane);
    RzStatusPane10->setFixedWidth(texttools::CodePagePaneWidth(pane));
    if (Editor) {
        QTextCursor c = Editor->textCursor();
        // Moves the caret to the start of the document and drops the selection.
        c.setPosition(0);
        Editor->setTextCursor(c);
    }
}

void TMainForm::ConvertLoadedFileToWin1251() {
    if (!options::ReadBool(options::OpenOptions(), options::OptionId::ChickAutoConvertToWin)) return;
    // The pane's text decides the conversion, so Button79 must have run for this file first, and
    // these strings must match those of CodePagePaneText. WIN and UTF-8 match no branch and
    // convert nothing.
    const QString pane = RzStatusPane10->text();
    if (pane == QLatin1String("DOS")) dostowin->Click();
    else if (pane == QLatin1String("KOI8")) koitowin->Click();
    else if (pane == QLatin1String("RTF(ANSI)")) CustomItem37->Click();
    Button79->Click();
}

void TMainForm::Button94Click(QObject*) {
    // Emptied first, so a repeated call does not double the entries.
    PM2->Clear();
    for (int i = 0; i < CustomItem35->Count(); ++i) {
        vcl::TMenuItem* sub = CustomItem35->Items(i);
        auto* item = new vcl::TMenuItem(PM2, QString(), sub->Caption());
        // Index in CustomItem35 with separators counted: wintodos, after six items and a
        // separator, gets 7.
        item->Tag = i;
        item->OnClick = sub->OnClick;
        // The enabled state comes from the parent menu, the visibility from each item. Both are
        // copied once, so later changes need another rebuild.
        item->SetEnabled(CustomItem35->Enabled());
        item->SetVisible(sub->Visible());
        PM2->Add(item);
    }
}

void TMainForm::RzStatusPane10MouseUp() {
    // Screen position just above the status bar: with the window's top at 50, a height of 700 and
    // a bar of 24, y is 50 + 700 - 24 - 10 = 716.
    const QPoint at(geometry().left() + RzStatusPane10->x(), geometry().top() + height() - statusBar()->height() - 10);
    PM2->Menu()->popup(at);
}
