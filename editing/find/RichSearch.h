#pragma once
// Text search and replace on the rich document, from its caret.
#include <QString>

namespace richview {
class TRichDocument;
}

namespace findtools {

struct TSearchOptions {
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
};

// Searches from the caret (the selection's end downwards, its start upwards) and selects
// what it finds; false, with caret and selection unchanged, when nothing is found.
bool SearchText(richview::TRichDocument& doc, const QString& text, const TSearchOptions& options);
// Replaces the selection when it is the text searched for (as the options compare).
bool ReplaceSelection(richview::TRichDocument& doc, const QString& text, const QString& replacement,
                      const TSearchOptions& options);
// Replaces every occurrence in the document as one undo step; answers the count.
int ReplaceAll(richview::TRichDocument& doc, const QString& text, const QString& replacement,
               const TSearchOptions& options);

} // namespace findtools
