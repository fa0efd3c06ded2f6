#pragma once
// The markup editor's highlighters: HTML, XML and INI.
#include <QString>

class QColor;
class QObject;
class QsciLexer;

namespace synedit {

enum class THighlighterKind { None, Html, Xml, Ini };

// A new highlighter of the kind, owned by parent; nullptr for None.
QsciLexer* CreateHighlighter(THighlighterKind kind, QObject* parent);
// The kind of a highlighter made by CreateHighlighter; None for nullptr or another.
THighlighterKind HighlighterKindOf(const QsciLexer* lexer);

// Foreground colours of an HTML highlighter: plain text, tags, and attribute values.
void SetHtmlColours(QsciLexer& html, const QColor& text, const QColor& tags, const QColor& values);

} // namespace synedit
