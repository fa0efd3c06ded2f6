#pragma once
// A rewrite of the text of a rich document in place: every run of one format gets its new
// text with its own format, so bold, colours, fonts and paragraph formats stay.
#include <QString>

#include <functional>

namespace richview {
class TRichDocument;
}

namespace texttools {

using TextRewrite = std::function<QString(const QString&)>;

// Rewrites the characters in [from, to) of the document as one undo step. The rewrite sees
// the range as one text (paragraph breaks as line feeds), so rules that look at the
// neighbouring characters work across runs; when it changes the length, each run is
// rewritten by itself. Pictures and table frames stay. Answers the new end of the range.
int RewriteRuns(richview::TRichDocument& doc, int from, int to, const TextRewrite& rewrite);

} // namespace texttools
