#pragma once
// Addresses typed in the rich page become hyperlinks; the work buffer's link detection.
#include <QString>

class QTextDocument;
namespace richview {
class TRichDocument;
}

namespace richedit {

// A web, file or mail address ("http://", "https://", "ftp://", "file://", "mailto:",
// "www." or name@host.domain).
bool LooksLikeAddress(const QString& word);
// The link target of an address: "www." gets "http://", a bare mail address "mailto:".
QString AddressTarget(const QString& word);

// When the word just before the caret is an address that is not yet a link, it becomes
// one (one undo step). Either way the caret's format leaves the link, so that what is
// typed next is not part of it. Answers whether a link was made.
bool DetectHyperlinkBeforeCaret(richview::TRichDocument& doc);

// Every address in a document becomes a link; answers how many were made.
int MarkLinks(QTextDocument& doc);

} // namespace richedit
