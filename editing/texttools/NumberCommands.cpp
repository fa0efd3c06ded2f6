// Numbers in words, Roman numerals, duplicate lines, the word-count pane and statistics.
#include "Statistics.h"
#include "core/DocumentWords.h"
#include "core/NumberText.h"
#include "core/TextRewrite.h"
#include "main/MainForm.h"
#include "editing/surface/EditingSurface.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"

#include <QLabel>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <memory>

void TMainForm::numberToWords(bool english) {
    // in the markup editor only a selection is converted
    if (ActiveSurface().IsMarkup() && !ActiveSurface().HasSelection()) return;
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
    }, RewriteKind::Whole);
}

void TMainForm::CustomItem56Click(QObject*) { numberToWords(false); }
void TMainForm::CustomItem92Click(QObject*) { numberToWords(true); }

void TMainForm::CustomItem200Click(QObject*) {
    rewriteText({}, [this](const QString& text) {
        long long value = 0;
        if (!texttools::ParseRomanCandidate(text, value)) {
            vcl::MessageBox(LngSecurity67, LngSecurity51, vcl::MB_OK | vcl::MB_ICONWARNING, OptPorametrBringToFront);
            vcl::Abort();
        }
        return texttools::IntToRoman(value);
    }, RewriteKind::Whole);
}

void TMainForm::CustomItem201Click(QObject*) {
    rewriteText({}, [](const QString& text) { return QString::number(texttools::RomanToInt(text)); }, RewriteKind::Whole);
}

void TMainForm::CustomItem213Click(QObject*) {
    try {
        rewriteText(LngSpelling127, [](const QString& text) { return texttools::RemoveDuplicateLines(text); },
                    RewriteKind::Whole);
    } catch (const std::exception&) {
        // the remover never stops the user with an error
    }
}

// Shows the rich document's word count after each change. The count is kept per paragraph,
// so after a key only the edited paragraph is counted again; a count that takes longer
// (a document just loaded or a large paste) goes on a slice at a time from the event loop,
// and the pane shows the total once it is whole.
class TWordCounter : public QObject {
public:
    TWordCounter(QTextDocument* doc, std::function<void(int)> show, QObject* parent)
        : QObject(parent), words_(doc), show_(std::move(show)) {}
    void Count() {
        if (words_.Update(kSliceMs)) show_(int(words_.Total()));
        else schedule();
    }

private:
    static constexpr int kSliceMs = 8;
    void schedule() {
        if (queued_) return;
        queued_ = true;
        QTimer::singleShot(0, this, [this] {
            queued_ = false;
            Count();
        });
    }

    texttools::TDocumentWords words_;
    std::function<void(int)> show_;
    bool queued_ = false;
};

void TMainForm::showWordCount(int words) {
    RzStatusPane11->setText(LngSpellingWords + QLatin1Char(' ') + QString::number(words));
}

// Made with the window, before any file goes in: a plain text is then counted while it loads.
void TMainForm::createWordCounter() {
    // a long count finishing after a switch to the markup editor leaves its pane alone
    wordCounter_ = new TWordCounter(RichDoc->Document(), [this](int words) {
        if (!MarkupEditorVisible()) showWordCount(words);
    }, this);
}

void TMainForm::Button93Click(QObject*) {
    if (MarkupEditorVisible()) {
        showWordCount(ActiveSurface().WordCount());
        return;
    }
    if (!wordCounter_) createWordCounter();
    wordCounter_->Count();
}

void TMainForm::ShowTextStatistics() {
    const TextStatistics stats = ActiveSurface().Statistics();
    PauseAutosave();
    struct Resume {
        TMainForm* form;
        ~Resume() { form->ResumeAutosave(); }
    } resume{this};
    const auto form = std::make_unique<TForm7>(this, stats);
    form->ShowModal();
}
