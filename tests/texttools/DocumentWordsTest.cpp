// The per-paragraph word count against a count of the whole document after every kind of
// edit, with counts done after each edit and after several.
#include "editing/texttools/core/DocumentWords.h"
#include "editing/texttools/core/NumberText.h"
#include "richview/PlainLoadTap.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"

#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

namespace {

using texttools::TDocumentWords;
using texttools::TUnitCounts;
using richview::TPlainLoadFeed;
using richview::TRichDocument;

// Words of the text runs of the top-level paragraphs, counted from scratch.
qint64 wholeCount(QTextDocument& doc) {
    // Adds up words fragment by fragment, so a word whose letters carry two formats counts once
    // per run: "al" plain followed by "pha" bold gives 2. The totals compared with this one have
    // to split words at the same places.
    qint64 words = 0;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        // Child frames are passed over whole, so text typed into table cells stays out of the
        // expected total.
        if (it.currentFrame()) continue;
        for (auto f = it.currentBlock().begin(); !f.atEnd(); ++f)
            if (!f.fragment().charFormat().isImageFormat()) words += texttools::CountWords(f.fragment().text());
    }
    return words;
}

// The callers' line ends in a newline, so the document gets count paragraphs plus an empty last
// one: 2000 lines make 2001 blocks. setPlainText also resets the undo history, so a later undo can
// take back nothing but the edit under test.
void setLines(QTextDocument& doc, int count, const QString& line) {
    QString text;
    for (int i = 0; i < count; ++i) text += line;
    doc.setPlainText(text);
}

QString randomText(QRandomGenerator& rng) {
    static const QStringList pieces = {QStringLiteral("word"), QStringLiteral(" "),      QStringLiteral("\n"),
                                       QStringLiteral("слово"), QStringLiteral("\t"),    QStringLiteral("a"),
                                       QStringLiteral("  "),    QStringLiteral("x\ny"), QStringLiteral("\n\n")};
    // The upper bound is exclusive, so one to seven pieces are joined. Neighbours may fuse into
    // one word ("word" and "a" give "worda"), or the result may hold nothing but blanks.
    QString s;
    for (int n = int(rng.bounded(1, 8)); n > 0; --n) s += pieces[int(rng.bounded(int(pieces.size())))];
    return s;
}

// One random edit of the kinds the editor makes.
void randomEdit(QTextDocument& doc, QRandomGenerator& rng) {
    // characterCount includes the final paragraph separator, so end is the last valid cursor
    // position. An empty document has one character, which gives end 0 and leaves 0 as the sole
    // position drawn.
    const int end = doc.characterCount() - 1;
    QTextCursor c(&doc);
    c.setPosition(int(rng.bounded(end + 1)));
    // Insertions take three of the nine outcomes and deletions two, so the text tends to grow and
    // later edits have something to work on.
    switch (rng.bounded(9)) {
    case 0:
    case 1:
    case 2: c.insertText(randomText(rng)); break;
    case 3:
    case 4: {
        // Clamped to end because a position past it would be refused by the cursor. A drawn length
        // of 0 leaves the selection empty, and the removal then does nothing.
        c.setPosition(std::min(end, c.position() + int(rng.bounded(40))), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        break;
    }
    case 5: {  // a formatted run splits the paragraph's runs
        c.setPosition(std::min(end, c.position() + int(rng.bounded(12))), QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(rng.bounded(2) ? QFont::Bold : QFont::Normal);
        c.mergeCharFormat(bold);
        break;
    }
    case 6:
        if (doc.isUndoAvailable()) doc.undo();
        break;
    case 7:
        if (doc.isRedoAvailable()) doc.redo();
        break;
    case 8:
        // A table comes up in a quarter of these draws and an image in the rest. The words put
        // into the cell lie in a child frame, so wholeCount does not see them.
        if (rng.bounded(4) == 0) {
            QTextTable* t = c.insertTable(2, 2);
            t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cell words here"));
        } else {
            QTextImageFormat image;
            image.setName(QStringLiteral("pic"));
            c.insertImage(image);
        }
        break;
    }
}

// Units replaced between counts are the only ones counted again, wherever the edits fall.
TEST(UnitCounts, CountsOnlyTheUnitsAnEditReplaced) {
    // At unit first, before units give way to now new ones. Positions refer to the list as the
    // preceding edits of the same case left it.
    struct Edit {
        int first, before, now;
    };
    // Waiting units must shift with later edits. In "an edit before another moves it", unit 6
    // waits, then one unit at 2 becomes three, so 6 moves by 2 and the units asked are 2, 3, 4 and
    // 8. In "units removed before waiting ones", four units become one, and 8 moves back by 3 to
    // 5. In "an edit over another", waiting units 5 and 6 fall inside the replaced range 4 to 6
    // and disappear into the new unit 4.
    const struct Case {
        const char* name;
        std::vector<Edit> edits;  // applied between two counts
        std::vector<int> asked;   // units counted again, in order
    } cases[] = {
        {"a unit typed in", {{4, 1, 1}}, {4}},
        {"a unit split in two", {{4, 1, 2}}, {4, 5}},
        {"three units joined", {{2, 3, 1}}, {2}},
        {"the last unit", {{9, 1, 1}}, {9}},
        {"an edit after another", {{2, 1, 1}, {6, 1, 3}}, {2, 6, 7, 8}},
        {"an edit before another moves it", {{6, 1, 1}, {2, 1, 3}}, {2, 3, 4, 8}},
        {"an edit over another", {{5, 1, 2}, {4, 3, 1}}, {4}},
        {"units removed before waiting ones", {{8, 1, 1}, {1, 4, 1}}, {1, 5}},
    };
    for (const Case& c : cases) {
        std::vector<int> words = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        TUnitCounts counts;
        counts.Reset(int(words.size()));
        // This first count takes in the ten starting units, so whatever the second count asks for
        // is due to the edits.
        ASSERT_TRUE(counts.Update(-1, [&](int unit) { return words[unit]; }));
        // New units get values from 100 up, unlike the starting 1 to 10, so a stale count left in
        // place would show in the total.
        int next = 100;
        for (const Edit& e : c.edits) {
            // The vector goes through the same replacement as the counts, because the callback of
            // the next Update looks words up by their new index.
            words.erase(words.begin() + e.first, words.begin() + e.first + e.before);
            for (int i = 0; i < e.now; ++i) words.insert(words.begin() + e.first + i, next++);
            counts.Replace(e.first, e.before, e.now);
        }
        std::vector<int> asked;
        ASSERT_TRUE(counts.Update(-1, [&](int unit) {
            asked.push_back(unit);
            return words[unit];
        }));
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(counts.Total(), std::accumulate(words.begin(), words.end(), qint64(0))) << c.name;
        EXPECT_EQ(counts.Units(), int(words.size())) << c.name;
    }
}

TEST(DocumentWords, FollowsEveryEditOfTheDocument) {
    // With one edit per count a single change is followed at a time; with 3 and 17 several changes
    // pile up and must be merged before the count.
    for (const int editsPerCount : {1, 3, 17}) {
        QTextDocument doc;
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), QImage(4, 4, QImage::Format_RGB32));
        doc.setPlainText(QStringLiteral("one two\nthree\n\nfour  five six"));
        TDocumentWords words(&doc);
        // The seed is fixed per round, so a failure reported with its step can be reproduced.
        QRandomGenerator rng(20240 + editsPerCount);
        for (int step = 0; step < 1500; ++step) {
            randomEdit(doc, rng);
            // Counts fall on multiples of editsPerCount. For 17 the last one is at step 1496, so
            // three edits are still waiting when setPlainText replaces the whole text below.
            if (step % editsPerCount) continue;
            ASSERT_TRUE(words.Update());
            ASSERT_EQ(words.Total(), wholeCount(doc)) << "edits per count " << editsPerCount << ", step " << step;
        }
        doc.setPlainText(QStringLiteral("a b c"));
        words.Update();
        EXPECT_EQ(words.Total(), 3);
        doc.clear();
        words.Update();
        EXPECT_EQ(words.Total(), 0);
    }
}

// After an edit of a long document only its paragraphs are counted again: a count with no
// time to spare finishes (it stops after a few dozen paragraphs once out of time).
TEST(DocumentWords, AnEditCountsOnlyItsParagraphs) {
    // Each edit starts at the beginning of paragraph 1000. Joining removes the break before it, so
    // "gamma" and "alpha" fuse and the two paragraphs hold 5 words instead of 6.
    const struct Case {
        const char* name;
        std::function<void(QTextDocument&, QTextCursor&)> edit;
    } cases[] = {
        {"typing", [](QTextDocument&, QTextCursor& c) { c.insertText(QStringLiteral(" more words")); }},
        {"a new paragraph", [](QTextDocument&, QTextCursor& c) { c.insertText(QStringLiteral("a\nb c")); }},
        {"joining paragraphs", [](QTextDocument&, QTextCursor& c) { c.deletePreviousChar(); }},
        {"deleting across paragraphs", [](QTextDocument&, QTextCursor& c) {
             c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 3);
             c.removeSelectedText();
         }},
        {"bold", [](QTextDocument&, QTextCursor& c) {
             // Bold on the first word leaves the text alone but splits the paragraph into two
             // runs, "alpha" and " beta gamma", which still make 3 words.
             c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             c.mergeCharFormat(bold);
         }},
        {"undo", [](QTextDocument& d, QTextCursor& c) {
             // The insertion adds a paragraph and the undo removes it again, so the text ends as
             // it began although the document changed twice.
             c.insertText(QStringLiteral("x\ny"));
             d.undo();
         }},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        setLines(doc, 2000, QStringLiteral("alpha beta gamma\n"));
        TDocumentWords words(&doc);
        // The full count has to finish before the edit; otherwise the untouched paragraphs would
        // still be waiting and the count without time could not complete.
        ASSERT_TRUE(words.Update());
        QTextCursor cursor(doc.findBlockByNumber(1000));
        c.edit(doc, cursor);
        EXPECT_TRUE(words.Update(0)) << c.name;
        EXPECT_EQ(words.Total(), wholeCount(doc)) << c.name;
    }
}

TEST(DocumentWords, LongCountGoesOnInSlicesThroughEdits) {
    QTextDocument doc;
    setLines(doc, 5000, QStringLiteral("alpha beta gamma delta\n"));
    TDocumentWords words(&doc);
    EXPECT_FALSE(words.Current());
    QRandomGenerator rng(7);
    int slices = 0;
    // The cap of 2000 slices ends the loop if edits keep the count from catching up, and the
    // Current check below then fails instead of the test hanging.
    while (!words.Update(0) && slices < 2000) {
        ++slices;
        randomEdit(doc, rng);  // the user types while the count goes on
    }
    // At least one unfinished slice proves that edits really fell in the middle of a count.
    EXPECT_GT(slices, 0);
    EXPECT_TRUE(words.Current());
    EXPECT_EQ(words.Total(), wholeCount(doc));
}


// Several megabytes in many decoded pieces: line ends of each kind, blank and tab-only
// lines, words of several bytes, and a paragraph longer than a piece.
QByteArray largeText() {
    QRandomGenerator rng(31);
    static const char* const words[] = {"alpha", "бета", "γάμμα", "x", "日本語", "w-w", "\t", "  "};
    static const char* const ends[] = {"\n", "\r\n", "\r", "\n\n", "\n \t \n"};
    QByteArray text;
    bool long_ = false;
    while (text.size() < (4 << 20)) {
        if (!long_ && text.size() > (1 << 20)) {
            long_ = true;
            for (int i = 0; i < 250000; ++i) text += words[rng.bounded(6)] + QByteArray(" ");
        }
        for (int n = int(rng.bounded(12)); n > 0; --n) {
            text += words[rng.bounded(8)];
            if (rng.bounded(3)) text += ' ';
        }
        text += ends[rng.bounded(5)];
    }
    return text;
}

// A plain text loaded into the document is counted while it goes in: the total is current
// as soon as the load returns, and edits right after it count as after any other.
TEST(DocumentWords, PlainTextIsCountedWhileItLoads) {
    const QByteArray bytes = largeText();
    const struct Case {
        const char* name;
        std::function<void(TRichDocument&)> load;
        std::function<void(QTextDocument&)> edit;
    } cases[] = {
        {"loaded", [&](TRichDocument& d) { richview::LoadTextBytes(d, bytes, richview::kUtf8); }, [](QTextDocument&) {}},
        {"set whole", [&](TRichDocument& d) { richview::SetDocumentText(d, QString::fromUtf8(bytes)); }, [](QTextDocument&) {}},
        {"a key inside a paragraph", [&](TRichDocument& d) { richview::LoadTextBytes(d, bytes, richview::kUtf8); },
         [](QTextDocument& d) { QTextCursor(d.findBlockByNumber(40)).insertText(QStringLiteral("k ")); }},
        {"a new paragraph", [&](TRichDocument& d) { richview::LoadTextBytes(d, bytes, richview::kUtf8); },
         [](QTextDocument& d) {
             QTextCursor c(d.findBlockByNumber(7));
             c.movePosition(QTextCursor::EndOfBlock);
             c.insertText(QStringLiteral("\nnew words here"));
         }},
        {"two paragraphs joined", [&](TRichDocument& d) { richview::LoadTextBytes(d, bytes, richview::kUtf8); },
         [](QTextDocument& d) { QTextCursor(d.findBlock(d.characterCount() / 2)).deletePreviousChar(); }},
    };
    for (const Case& c : cases) {
        TRichDocument doc;
        QTextDocument& d = *doc.Document();
        d.setPlainText(QStringLiteral("words before the load"));
        TDocumentWords words(&d);
        ASSERT_TRUE(words.Update());
        for (int load = 0; load < 2; ++load) {  // into a counted document, then into a loaded one
            c.load(doc);
            ASSERT_GT(d.blockCount(), 10000) << c.name;
            EXPECT_TRUE(words.Current()) << c.name << ", load " << load;
            EXPECT_EQ(words.Total(), wholeCount(d)) << c.name << ", load " << load;
        }
        c.edit(d);
        EXPECT_TRUE(words.Update(0)) << c.name;
        EXPECT_EQ(words.Total(), wholeCount(d)) << c.name;
    }
}

// Counts made during a load are dropped unless the document holds just what went in; the
// paragraphs are then counted as after an edit.
TEST(DocumentWords, CountsOfALoadFitOnlyTheDocumentItMade) {
    const QString text = QStringLiteral("one two\nthree\n\nfour five six\nseven");
    const struct Case {
        const char* name;
        QString tapped;                                // what the taps are told went in
        std::function<void(QTextDocument&)> between;   // after the text went in, before the end
        bool ends;
        bool current;  // right after the end
    } cases[] = {
        {"the document as told", text, [](QTextDocument&) {}, true, true},
        {"the load broke off", text, [](QTextDocument&) {}, false, false},
        {"fewer paragraphs told than went in", QStringLiteral("one two\nthree"), [](QTextDocument&) {}, true, false},
        {"a key before the end", text, [](QTextDocument& d) { QTextCursor(&d).insertText(QStringLiteral("more words ")); }, true, false},
        {"a paragraph before the end", text, [](QTextDocument& d) { QTextCursor(&d).insertText(QStringLiteral("a\nb ")); }, true, false},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("old words"));
        TDocumentWords words(&doc);
        ASSERT_TRUE(words.Update());
        doc.clear();
        {
            TPlainLoadFeed feed(&doc, {}, {});
            QTextCursor cursor(&doc);
            cursor.beginEditBlock();
            cursor.insertText(text);
            feed.Add(c.tapped);
            feed.Close();
            cursor.endEditBlock();
            EXPECT_FALSE(words.Update(0)) << c.name;  // left to the load's thread
            c.between(doc);
            if (c.ends) feed.End();
        }
        EXPECT_EQ(words.Current(), c.current) << c.name;
        EXPECT_TRUE(words.Update(0)) << c.name;
        EXPECT_EQ(words.Total(), wholeCount(doc)) << c.name;
    }
}

} // namespace
