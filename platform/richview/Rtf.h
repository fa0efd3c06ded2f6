#pragma once
// RTF in and out of the rich document.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace richview {

class TRichDocument;

// True when the bytes start (after white space) with "{\rtf".
bool LooksLikeRtf(QByteArrayView bytes);

// Replaces the document's content with the RTF. Bad input is read as far as it makes
// sense; false only when the bytes are not RTF at all (nothing is changed then).
// The undo history is cleared and the modified flag left as it was.
bool ReadRtf(TRichDocument& doc, QByteArrayView rtf);
// Inserts the RTF at the caret, replacing the selection, as one undo step.
bool InsertRtf(TRichDocument& doc, QByteArrayView rtf);
// The plain text of RTF source (paragraphs separated by CR LF).
QString RtfToPlainText(QByteArrayView rtf);

// The whole document as RTF: Windows-1251 as the ANSI code page, \u for the rest.
QByteArray WriteRtf(const TRichDocument& doc);

} // namespace richview
