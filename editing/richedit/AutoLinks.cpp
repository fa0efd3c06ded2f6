/*
 * Recognises addresses in text and turns them into links, either for the word before the caret or
 * across a whole document. Both ways cut trailing punctuation off a word, test it with
 * LooksLikeAddress and take the link target from AddressTarget. The caret version works through
 * the rich document's undo group and cursor, while the sweep changes the text document directly.
 */
#include "AutoLinks.h"

#include "richview/RichDocument.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace richedit {

namespace {

const QRegularExpression& mailPattern() {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return re;
}

// Trailing punctuation ends a sentence, not the address.
QString trimmed(QString word) {
    while (!word.isEmpty() && QStringLiteral(".,;:!?)\"'").contains(word.back())) word.chop(1);
    return word;
}

// Callers pass an empty format and merge the result, so the word keeps its font and colour and
// gains just the link properties.
QTextCharFormat linkFormat(QTextCharFormat f, const QString& target) {
    f.setAnchor(true);
    f.setAnchorHref(target);
    return f;
}

} // namespace

bool LooksLikeAddress(const QString& word) {
    static const char* const prefixes[] = {"http://", "https://", "ftp://", "file://", "mailto:", "www."};
    for (const char* p : prefixes) {
        const QString prefix = QString::fromLatin1(p);
        if (word.size() > prefix.size() && word.startsWith(prefix, Qt::CaseInsensitive)) return true;
    }
    return mailPattern().match(word).hasMatch();
}

QString AddressTarget(const QString& word) {
    if (word.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) return QStringLiteral("http://") + word;
    // The colon test leaves a word that already begins with "mailto:" as it is.
    if (!word.contains(QLatin1Char(':')) && word.contains(QLatin1Char('@'))) return QStringLiteral("mailto:") + word;
    return word;
}

bool DetectHyperlinkBeforeCaret(richview::TRichDocument& doc) {
    QTextCursor caret = doc.TextCursor();
    bool made = false;
    if (!caret.hasSelection()) {
        const QTextBlock block = caret.block();
        const QString text = block.text();
        const int end = caret.positionInBlock();
        int start = end;
        while (start > 0 && !text.at(start - 1).isSpace() && text.at(start - 1) != QChar::ObjectReplacementCharacter) --start;
        const QString word = trimmed(text.mid(start, end - start));
        if (LooksLikeAddress(word)) {
            QTextCursor range(doc.Document());
            range.setPosition(block.position() + start);
            range.setPosition(block.position() + start + int(word.size()), QTextCursor::KeepAnchor);
            // A word that is already a link keeps its target and adds no undo step.
            if (!range.charFormat().isAnchor()) {
                doc.BeginUndoGroup(richview::UndoType::Insert);
                range.mergeCharFormat(linkFormat(QTextCharFormat(), AddressTarget(word)));
                doc.EndUndoGroup();
                made = true;
            }
        }
    }
    caret = doc.TextCursor();
    QTextCharFormat after = caret.charFormat();
    if (after.isAnchor()) {
        after.setAnchor(false);
        after.setAnchorHref(QString());
        caret.setCharFormat(after);
        // The caret is a copy, so its changed format has to be stored back in the document.
        doc.SetTextCursor(caret);
    }
    return made;
}

int MarkLinks(QTextDocument& doc) {
    int count = 0;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        auto it = word.globalMatch(b.text());
        while (it.hasNext()) {
            const auto m = it.next();
            const QString w = trimmed(m.captured());
            if (!LooksLikeAddress(w)) continue;
            QTextCursor c(&doc);
            // Trimming cuts at the end alone, so the start of the match still holds. Changing
            // formats leaves the text as it is, so later matches keep their positions.
            c.setPosition(b.position() + int(m.capturedStart()));
            c.setPosition(b.position() + int(m.capturedStart()) + int(w.size()), QTextCursor::KeepAnchor);
            c.mergeCharFormat(linkFormat(QTextCharFormat(), AddressTarget(w)));
            ++count;
        }
    }
    return count;
}

} // namespace richedit
