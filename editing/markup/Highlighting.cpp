/*
 * Colours the text of a QTextDocument in place by merging character formats over ranges of
 * positions. Each pass takes the plain text once, walks it by index and uses the indexes directly
 * as cursor positions, so a pass must not insert or delete characters. Merging keeps the
 * attributes that a format does not set: the markup pass changes only the foreground, the keyword
 * pass only the style. Nothing is remembered between calls, so text typed later is not coloured
 * until the next run.
 */
#include "Highlighting.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace markup {

namespace {

void colourRange(QTextDocument& doc, int from, int to, const QTextCharFormat& format) {
    // Callers may pass an empty range, for instance when the colour changes at the very first
    // character; it is skipped here.
    if (to <= from) return;
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    c.mergeCharFormat(format);
}

QTextCharFormat colourFormat(const QColor& color) {
    QTextCharFormat f;
    f.setForeground(color);
    return f;
}

// The document's characters as positions: paragraph ends count one, as the buffer does.
QString documentChars(const QTextDocument& doc) {
    // toPlainText swaps separators and non-breaking spaces one for one for line feeds and plain
    // spaces, so indexes still fit, and a non-breaking space divides words and links like an
    // ordinary one.
    QString text = doc.toPlainText();
    return text;
}

// Built on first use and kept. LinkPrefixAt compares with case, so a spelling counts only if it is
// listed here.
const QStringList& prefixes() {
    static const QStringList list = QStringLiteral(
        "http:// HTTP:// Http:// hTTP:// htTP:// httP:// HTtP:// HTtp:// HTTp:// hTTp:// htTp:// hTtp:// hTtP:// "
        "file:// FILE:// File:// FiLE:// FIlE:// FILe:// fILE:// fILe:// fiLE:// fIlE:// filE:// FilE:// fIle:// "
        "https:// HTTPS:// Https:// HttPs:// HttPS:// HttpS:// hTTps:// hTtps:// htTps:// HTtpS:// HTtPs:// HTTPs:// "
        "HtTps:// HtTPs:// HtTpS:// HtTPS:// htTPs:// htTPS:// httpS:// hTTpS:// httPS:// hTtPS:// hTtpS:// "
        "mailto: MAILTO: Mailto: MailTo: MailTO: MAILto: mAILTO: maILTO: maiLTO: mailTo: mailtO: MaILTO: MaiLTO: "
        "MaiLTo: MaIlTO: MAIlTO: MAiLTO: MAiLtO: MAiLTo: mAiLTo: mAiLTO: "
        "www. WWW. wWW. WwW. WWw. wWw. Www.")
                                         .split(QLatin1Char(' '));
    return list;
}

} // namespace

// One pass with two flags, inTag and inString. For a{b "c"} the runs are 0 to 1 in the text
// colour, 1 to 5 in the tag colour, 5 to 6 in the string colour and 6 to 8 in the tag colour.
void HighlightMarkup(QTextDocument& doc, const QColor& textColor, const QColor& tagColor, const QColor& stringColor) {
    const QString text = documentChars(doc);
    // Runs of one colour are applied together.
    int runStart = 0;
    QColor runColor = textColor, previous = textColor;
    bool inTag = false, inString = false;
    const auto flush = [&](int end) { colourRange(doc, runStart, end, colourFormat(runColor)); };
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // The opening sign sets the flag before the colour is chosen and the closing sign clears
        // it afterwards, so both signs take the tag colour.
        if (ch == QLatin1Char('<') || ch == QLatin1Char('{')) inTag = true;
        QColor color;
        if (inTag && ch == QLatin1Char('"')) {
            inString = !inString;
            // An opening quote takes the colour of the character before it and a closing quote the
            // tag colour, so the quotes themselves stay out of the string colour.
            color = inString ? previous : tagColor;
        } else {
            color = !inTag ? textColor : (inString ? stringColor : tagColor);
        }
        if (ch == QLatin1Char('>') || ch == QLatin1Char('}')) inTag = false;
        if (color != runColor) {
            flush(i);
            runStart = i;
            runColor = color;
        }
        previous = color;
    }
    // The last run has no colour change after it to trigger its flush. For an empty document the
    // range is empty and nothing happens.
    flush(static_cast<int>(text.size()));
}

bool LinkPrefixAt(const QString& text, int at) {
    for (const QString& p : prefixes())
        if (QStringView(text).mid(at).startsWith(p)) return true;
    return false;
}

void HighlightUrls(QTextDocument& doc, const QColor& linkColor, const QColor& windowTextColor) {
    const QString text = documentChars(doc);
    QTextCharFormat link;
    link.setForeground(linkColor);
    link.setFontUnderline(true);
    link.setFontWeight(QFont::Normal);
    link.setFontItalic(false);
    link.setFontStrikeOut(false);
    QTextCharFormat space;
    space.setForeground(windowTextColor);
    space.setFontUnderline(false);
    space.setFontWeight(QFont::Normal);
    space.setFontItalic(false);
    space.setFontStrikeOut(false);
    bool inLink = false;
    int linkStart = -1;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !inLink && LinkPrefixAt(text, i)) {
            inLink = true;
            linkStart = i;
        }
        const bool end = i == text.size();
        if (end || text.at(i) == QLatin1Char(' ')) {
            if (inLink) colourRange(doc, linkStart, i, link);
            inLink = false;
            if (!end) colourRange(doc, i, i + 1, space);
        }
    }
}

// Words are split only at spaces and line feeds, so punctuation stays attached. That is why "end."
// and "end;" are listed beside "end".
bool CheckList000(const QString& word) {
    static const QStringList words = {QStringLiteral("private"), QStringLiteral("begin"), QStringLiteral("or"),
                                      QStringLiteral("end"),     QStringLiteral("end."),  QStringLiteral("end;"),
                                      QStringLiteral("then"),    QStringLiteral("var"),   QStringLiteral("for"),
                                      QStringLiteral("do"),      QStringLiteral("if"),    QStringLiteral("to"),
                                      QStringLiteral("string"),  QStringLiteral("while"), QStringLiteral("of"),
                                      QStringLiteral("array")};
    return words.contains(word.toLower());
}

bool CheckList001(const QString& word) {
    const QString w = word.toLower();
    return w == QLatin1String("function") || w == QLatin1String("procedure");
}

void HighlightKeywords(QTextDocument& doc) {
    const QString text = documentChars(doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat boldUnderline = bold;
    boldUnderline.setFontUnderline(true);
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontUnderline(false);
    plain.setFontItalic(false);
    plain.setFontStrikeOut(false);

    // The last word of the first line, with its line end, first loses its style.
    const int lineEnd = static_cast<int>(text.indexOf(QChar(QChar::LineFeed)));
    // A text without a line feed gives -1 and an empty first line gives 0; neither has a word to
    // treat.
    if (lineEnd > 0) {
        int from = lineEnd;
        while (from > 0 && text.at(from - 1) != QLatin1Char(' ') && text.at(from - 1) != QChar(QChar::LineFeed)) --from;
        const QString word = text.mid(from, lineEnd - from).trimmed();
        // In "procedure Foo" followed by a new line, Foo and its line end, 10 to 14, are made
        // plain. The loop below runs later, so a keyword at this place still gets its bold back.
        colourRange(doc, from, lineEnd + 1, CheckList001(word) ? boldUnderline : plain);
    }
    int start = 0;
    // Two separators in a row give an empty word, which is in neither list, and start still
    // advances by one, so the loop ends even on empty text.
    while (start <= text.size()) {
        int end = start;
        while (end < text.size() && text.at(end) != QLatin1Char(' ') && text.at(end) != QChar(QChar::LineFeed)) ++end;
        QString word = text.mid(start, end - start);
        // A carriage return is dropped for the comparison only; the coloured range still includes
        // it.
        word.remove(QLatin1Char('\r'));
        if (CheckList000(word)) colourRange(doc, start, end, bold);
        else if (CheckList001(word)) colourRange(doc, start, end, boldUnderline);
        start = end + 1;
    }
}

} // namespace markup
