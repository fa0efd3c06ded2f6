// Case, transliteration, layout swap and the RTF text commands of the Text menu.
#include "core/CodePageConvert.h"
#include "core/TextRewrite.h"
#include "editing/surface/EditingSurface.h"
#include "main/MainForm.h"
#include "main/language/SafeFormat.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "vcl/Dialogs.h"

#include "vcl/CommonDialogs.h"
#include <QFileInfo>

void TMainForm::CustomItem24Click(QObject*) { rewriteText({}, texttools::ToUpperCase); }
void TMainForm::CustomItem25Click(QObject*) { rewriteText({}, texttools::ToLowerCase); }
void TMainForm::CustomItem182Click(QObject*) { rewriteText({}, texttools::ToTitleCase); }
void TMainForm::CustomItem183Click(QObject*) { rewriteText({}, texttools::ToInvertedTitleCase); }
void TMainForm::CustomItem38Click(QObject*) { rewriteText(LngMenu18, texttools::TransliterateCyrillic); }

void TMainForm::CustomItem39Click(QObject*) {
    rewriteText(LngMenu18, [](const QString& text) {
        QString out = text;
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (i % 1000 == 999) vcl::Application().ProcessMessages();
            out[i] = texttools::SwapLayoutChar(out[i]);
        }
        return out;
    });
}

void TMainForm::CustomItem181Click(QObject*) {
    rewriteText({}, [](const QString& text) {
        return texttools::ThroughCp1251(text, [](const QByteArray& bytes) { return text::FromCp1251(texttools::AnsiToAscii(bytes)); });
    });
}

void TMainForm::CustomItem37Click(QObject*) { rewriteText({}, texttools::RtfSourceToPlainText, RewriteKind::Whole); }

// Writes the text as an HTML page. The document itself is left as it is: the page is
// made from a copy (the whole document with its formatting, or the selected text).
void TMainForm::CustomItem157Click(QObject*) {
    QString fileName;
    const bool chosen = ChooseHtmlFileName ? ChooseHtmlFileName(fileName) : [&] {
        fileName = vcl::GetSaveFileName(this, QString(), QString(), QStringLiteral("HTML (*.html);;All (*)")).value_or(QString());
        return !fileName.isEmpty();
    }();
    if (!chosen || fileName.isEmpty()) return;
    if (QFileInfo::exists(fileName)) {
        const int answer = vcl::MessageBox(language::SafeFormat(LngSpelling23, {language::FormatArg::Text(fileName)}), LngMenu92,
                                           vcl::MB_YESNOCANCEL | vcl::MB_ICONINFORMATION, OptPorametrBringToFront);
        if (answer != vcl::IDYES) return;
    }
    if (textToolsBusy_) return;
    textToolsBusy_ = true;
    showProgressMessage(LngSecurity47);
    // a failed write is not reported, as with the other exports
    TEditingSurface& surface = ActiveSurface();
    if (surface.IsMarkup()) {
        // the markup text as plain text
        richview::TRichDocument copy;
        richview::SetDocumentText(copy, surface.HasSelection() ? surface.SelectedText() : surface.WholeText());
        richview::SaveHtmlFile(copy, fileName);
    } else if (RichDoc->SelectionExists()) {
        richview::TRichDocument copy;
        richview::SetDocumentText(copy, RichDoc->GetSelText());
        richview::SaveHtmlFile(copy, fileName);
    } else {
        richview::SaveHtmlFile(*RichDoc, fileName);
    }
    hideProgressMessage();
    textToolsBusy_ = false;
}
