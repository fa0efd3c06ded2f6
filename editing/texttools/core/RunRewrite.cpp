/*
 * Applies a text rewrite to part of a rich document without losing character formats. The runs are
 * first copied out with their positions and formats, then the rewrite sees the range as one
 * string, and its result is cut up again by run position and written back inside one undo group.
 */
#include "RunRewrite.h"

#include "richview/RichDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace texttools {

namespace {

struct Run {
    int position;
    QString text;
    QTextCharFormat format;
};

// The text runs inside [from, to), clipped to it, in document order.
std::vector<Run> runsIn(const QTextDocument& doc, int from, int to) {
    std::vector<Run> runs;
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.charFormat().isImageFormat()) continue;
            const int start = std::max(from, f.position());
            const int end = std::min(to, f.position() + f.length());
            if (start >= end) continue;
            QString text = f.text().mid(start - f.position(), end - start);
            // A skipped fragment still takes up its positions in the range, where the rewrite sees
            // line feeds.
            if (text.contains(QChar::ObjectReplacementCharacter)) continue;
            runs.push_back({start, text, f.charFormat()});
        }
    }
    return runs;
}

} // namespace

int RewriteRuns(richview::TRichDocument& doc, int from, int to, const TextRewrite& rewrite) {
    if (to <= from) return to;
    std::vector<Run> runs = runsIn(*doc.Document(), from, to);
    // The range as one text: run characters in place, line feeds between them.
    QString whole(to - from, QLatin1Char('\n'));
    for (const Run& r : runs)
        for (int i = 0; i < r.text.size(); ++i) whole[r.position - from + i] = r.text.at(i);
    const QString rewritten = rewrite(whole);
    // Equal length is taken to mean that characters kept their places, so a run's new text sits at
    // its old offset. Otherwise the rewrite is called again per run.
    const bool sameLength = rewritten.size() == whole.size();

    int end = to;
    doc.BeginUndoGroup(richview::UndoType::Insert);
    // Runs are replaced from last to first: a replacement of another length moves what follows it,
    // so the stored positions of earlier runs stay valid.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const QString replacement = sameLength ? rewritten.mid(it->position - from, it->text.size()) : rewrite(it->text);
        if (replacement == it->text) continue;
        QTextCursor c(doc.Document());
        c.setPosition(it->position);
        c.setPosition(it->position + int(it->text.size()), QTextCursor::KeepAnchor);
        c.insertText(replacement, it->format);
        end += int(replacement.size()) - int(it->text.size());
    }
    doc.EndUndoGroup();
    return end;
}

} // namespace texttools
