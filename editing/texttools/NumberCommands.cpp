// Numbers in words, Roman numerals, duplicate lines, the word-count pane and statistics.
#include "Statistics.h"
#include "core/NumberText.h"
#include "core/TextRewrite.h"
#include "main/MainForm.h"
#include "editing/surface/EditingSurface.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"

#include <QLabel>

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

void TMainForm::Button93Click(QObject*) {
    RzStatusPane11->setText(LngSpellingWords + QLatin1Char(' ') + QString::number(ActiveSurface().WordCount()));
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
