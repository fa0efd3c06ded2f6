/*
 * Creates QScintilla lexers by kind, tells the kind of an existing lexer and recolours HTML ones.
 * The kind is not stored anywhere: it is recovered from the lexer's runtime class, so a kind added
 * to the factory also needs a cast test, placed before that of its base class.
 */
#include "Highlighters.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerxml.h>

namespace synedit {

QsciLexer* CreateHighlighter(THighlighterKind kind, QObject* parent) {
    switch (kind) {
    case THighlighterKind::Html: {
        auto* html = new QsciLexerHTML(parent);
        // Tag names match in either case, so DIV is styled as the known tag div.
        html->setCaseSensitiveTags(false);
        return html;
    }
    case THighlighterKind::Xml: {
        auto* xml = new QsciLexerXML(parent);
        // Braces belong to the text in XML; only markup is styled.
        xml->setScriptsStyled(false);
        return xml;
    }
    case THighlighterKind::Ini: return new QsciLexerProperties(parent);
    case THighlighterKind::None: break;
    }
    return nullptr;
}

THighlighterKind HighlighterKindOf(const QsciLexer* lexer) {
    // XML derives from HTML: test it first.
    if (qobject_cast<const QsciLexerXML*>(lexer)) return THighlighterKind::Xml;
    if (qobject_cast<const QsciLexerHTML*>(lexer)) return THighlighterKind::Html;
    if (qobject_cast<const QsciLexerProperties*>(lexer)) return THighlighterKind::Ini;
    return THighlighterKind::None;
}

void SetHtmlColours(QsciLexer& lexer, const QColor& text, const QColor& tags, const QColor& values) {
    // XML lexers pass this cast too, as they derive from the HTML one; other lexers are left
    // untouched.
    auto* html = qobject_cast<QsciLexerHTML*>(&lexer);
    if (!html) return;
    html->setColor(text, QsciLexerHTML::Default);
    for (int style : {QsciLexerHTML::Tag, QsciLexerHTML::UnknownTag}) html->setColor(tags, style);
    // The lexer styles a value by how it is written: double-quoted, single-quoted, bare or
    // numeric.
    for (int style : {QsciLexerHTML::HTMLDoubleQuotedString, QsciLexerHTML::HTMLSingleQuotedString, QsciLexerHTML::HTMLValue,
                      QsciLexerHTML::HTMLNumber})
        html->setColor(values, style);
}

} // namespace synedit
