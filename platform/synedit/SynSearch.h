#pragma once
// Search and replace in the markup editor with the editor pack's option flags.
#include <functional>

#include <QString>

namespace synedit {

class TSynEdit;

enum TSearchOption : int {
    ssoMatchCase = 1,
    ssoWholeWord = 2,
    ssoBackwards = 4,
    ssoEntireScope = 8,
    ssoSelectedOnly = 16,
    ssoReplace = 32,
    ssoReplaceAll = 64,
    ssoPrompt = 128,
};

enum class TReplaceAnswer { Yes, No, All, Cancel };

// The flags of the five search booleans; entire scope when searching from the caret is off.
int SearchOptionsToFlags(bool caseSensitive, bool wholeWord, bool backwards, bool fromCaret, bool selectionOnly);

// Searches from the caret (or the whole text / the selection by the flags); the match found
// is selected. With ssoReplace the match is replaced; with ssoReplaceAll every match is;
// with ssoPrompt each replacement is asked first. Answers the number of matches found
// (replaced ones with a replace). A search for an empty text finds nothing.
int SearchReplace(TSynEdit& editor, const QString& search, const QString& replacement, int flags,
                  const std::function<TReplaceAnswer(int start, int length)>& prompt = {});

} // namespace synedit
