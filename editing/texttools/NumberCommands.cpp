// Numbers in words, Roman numerals, duplicate lines, the word-count pane and statistics.
#include "Statistics.h"
#include "core/NumberText.h"
#include "core/TextRewrite.h"
#include "main/MainForm.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

void TMainForm::numberToWords(bool english) {
    // in the markup editor only a selection is converted
    if (MarkupEditorVisible() && MarkupTextSurface && !MarkupTextSurface->HasSelection()) return;
    rewriteText({}, [this, english](const QString& text) {
        switch (texttools::CheckNumberText(text)) {
        case texttools::NumberCheck::Empty: vcl::Abort();
        case texttools::NumberCheck::NotNumber:
            vcl::MessageBox(LngSecurity5, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR, OptPorametrBringToFront);
            vcl::Abort();
        case texttools::NumberCheck::TooLarge:
            vcl::MessageBox(LngSecurity6, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR, OptPorametrBringToFront);
            vcl::Abort();
        case texttools::NumberCheck::Ok: break;
        }
        return texttools::NumberToWords(text, english ? texttools::WordsLanguage::English : texttools::WordsLanguage::Russian);
    });
}

void TMainForm::CustomItem56Click(QObject*) { numberToWords(false); }
void TMainForm::CustomItem92Click(QObject*) { numberToWords(true); }

void TMainForm::CustomItem200Click(QObject*) {
    rewriteText({}, [this](const QString& text) {
        long long value = 0;
        if (!texttools::ParseInteger(text, value)) {
            vcl::MessageBox(LngSecurity67, LngSecurity51, vcl::MB_OK | vcl::MB_ICONWARNING, OptPorametrBringToFront);
            vcl::Abort();
        }
        return texttools::IntToRoman(value);
    });
}

void TMainForm::CustomItem201Click(QObject*) {
    rewriteText({}, [](const QString& text) { return QString::number(texttools::RomanToInt(text)); });
}

void TMainForm::CustomItem213Click(QObject*) {
    try {
        rewriteText(LngSpelling127, [](const QString& text) { return texttools::RemoveDuplicateLines(text); });
    } catch (const std::exception&) {
        // the remover never stops the user with an error
    }
}

void TMainForm::Button93Click(QObject*) {
    int words = 0;
    if (MarkupEditorVisible() && MarkupTextSurface) {
        words = texttools::CountWords(MarkupTextSurface->WholeText());
    } else {
        for (const richview::TItemInfo& item : RichDoc->Items())
            if (item.kind == richview::ItemKind::Text) words += texttools::CountWords(item.text);
    }
    RzStatusPane11->setText(LngSpellingWords + QLatin1Char(' ') + QString::number(words));
}

namespace {
// The caret's line in the laid-out document, from 1.
int caretLineOf(const QTextCursor& caret) {
    int line = 0;
    const QTextBlock caretBlock = caret.block();
    for (QTextBlock b = caret.document()->begin(); b.isValid() && b != caretBlock; b = b.next())
        line += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    const QTextLayout* layout = caretBlock.layout();
    if (layout && layout->lineCount() > 0) {
        const QTextLine current = layout->lineForTextPosition(caret.positionInBlock());
        if (current.isValid()) line += current.lineNumber();
    }
    return line + 1;
}
} // namespace

void TMainForm::ShowTextStatistics() {
    TextStatistics stats;
    if (MarkupEditorVisible() && MarkupTextSurface) {
        const QString text = MarkupTextSurface->WholeText();
        stats.words = texttools::CountWords(text);
        stats.characters = int(text.size());
        stats.caretLine = MarkupTextSurface->CaretLine();
        stats.lines = MarkupTextSurface->LineCount();
    } else {
        const auto items = RichDoc->Items();
        for (const richview::TItemInfo& item : items) {
            if (item.kind != richview::ItemKind::Text) continue;
            stats.words += texttools::CountWords(item.text);
            stats.characters += int(item.text.size());
        }
        stats.caretLine = caretLineOf(RichDoc->TextCursor());
        stats.lines = int(items.size());
    }
    PauseAutosave();
    struct Resume {
        TMainForm* form;
        ~Resume() { form->ResumeAutosave(); }
    } resume{this};
    const auto form = std::make_unique<TForm7>(this, stats);
    form->ShowModal();
}
