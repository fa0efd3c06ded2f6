#pragma once
// Colouring of the work buffer's text: markup, links and program keywords.
#include <QColor>
#include <QString>

class QTextDocument;

namespace markup {

// Tags ("<" or "{" to ">" or "}") in tagColor, quoted values inside them in stringColor,
// everything else in textColor.
void HighlightMarkup(QTextDocument& doc, const QColor& textColor, const QColor& tagColor, const QColor& stringColor);
// Web, file and mail addresses and "www." from their prefix to the next space: linkColor
// and underlined; spaces get windowTextColor and no style; the rest keeps its own.
void HighlightUrls(QTextDocument& doc, const QColor& linkColor, const QColor& windowTextColor);
// The keyword tests, on the word in lower case.
bool CheckList000(const QString& word);  // bold
bool CheckList001(const QString& word);  // bold and underlined
// Keywords bold (CheckList000) or bold and underlined (CheckList001); the last word of
// the first line first loses its style.
void HighlightKeywords(QTextDocument& doc);
// Whether one of the link prefixes, in its listed spellings, starts at `at`.
bool LinkPrefixAt(const QString& text, int at);

} // namespace markup
