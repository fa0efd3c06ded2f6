// Numbers in words, Roman numerals, duplicate lines, the word-count pane and statistics.
#include "Statistics.h"
#include "core/NumberText.h"
#include "core/TextRewrite.h"
#include "main/MainForm.h"
#include "editing/surface/EditingSurface.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <QTextBlock>
#include <QTextLayout>

#include <climits>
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

// Words of the rich document's text runs, as the item list gives them (pictures and
// tables hold none). A long document is counted a slice at a time from the event loop,
// so typing does not wait for the count; an edit starts the count again.
class TWordCounter : public QObject {
public:
    TWordCounter(QTextDocument* doc, std::function<void(int)> show, QObject* parent)
        : QObject(parent), doc_(doc), show_(std::move(show)) {
        connect(doc_, &QTextDocument::contentsChange, this, [this] { ++generation_; });
    }
    void Count() {
        ++generation_;
        words_ = 0;
        at_ = doc_->rootFrame()->begin();
        if (doc_->characterCount() <= kSynchronousChars) {
            step(INT_MAX);
            return;
        }
        schedule(generation_);
    }

private:
    static constexpr int kSynchronousChars = 1 << 20;
    static constexpr int kSliceMs = 8;
    void schedule(quint64 generation) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation != generation_) return;  // the document changed: a new count runs
            if (!step(kSliceMs)) schedule(generation);
        });
    }
    // Counts on for up to ms milliseconds; true when the count is done and shown.
    bool step(int ms) {
        QElapsedTimer clock;
        clock.start();
        for (int n = 0; !at_.atEnd(); ++at_, ++n) {
            if ((n & 63) == 63 && clock.elapsed() >= ms) return false;
            if (at_.currentFrame()) continue;
            const QTextBlock block = at_.currentBlock();
            for (auto f = block.begin(); !f.atEnd(); ++f)
                if (!f.fragment().charFormat().isImageFormat()) words_ += texttools::CountWords(f.fragment().text());
        }
        show_(words_);
        return true;
    }

    QTextDocument* doc_;
    std::function<void(int)> show_;
    quint64 generation_ = 0;
    int words_ = 0;
    QTextFrame::iterator at_;
};

void TMainForm::Button93Click(QObject*) {
    const auto show = [this](int words) {
        RzStatusPane11->setText(LngSpellingWords + QLatin1Char(' ') + QString::number(words));
    };
    if (MarkupEditorVisible()) {
        show(ActiveSurface().WordCount());
        return;
    }
    if (!wordCounter_) wordCounter_ = new TWordCounter(RichDoc->Document(), show, this);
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
