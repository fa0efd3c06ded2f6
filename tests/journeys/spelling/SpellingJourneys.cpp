// Live spelling as the user meets it on a long document.
#include "Journey.h"

#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/SpellMarks.h"

#include <QElapsedTimer>
#include <QKeySequence>
#include <gtest/gtest.h>

using testsupport::Journey;

namespace {

// The words the page shows underlined.
QStringList markedWords(const Journey& j) {
    richview::TLiveSpelling* spelling = j.Window().rve_2->LiveSpelling();
    QStringList words;
    for (const auto& m : spelling->Marks()) words << spelling->MarkedWord(m);
    return words;
}

// Until the pages are cut and every paragraph is checked (at most a minute).
bool settle(Journey& j) {
    QElapsedTimer clock;
    clock.start();
    const richview::TPageEditor* page = j.Window().rve_2;
    // Idling comes before the first look, so work set off by opening or typing can begin before
    // Busy() is asked. Running out of time gives false, which stops the test at its ASSERT.
    while (clock.elapsed() < 60000) {
        j.Idle(20);
        if (page->Layout()->Complete() && !page->LiveSpelling()->Busy()) return true;
    }
    return false;
}

} // namespace

TEST(LiveSpelling, AFiveMegabyteTextIsMarkedAndSoIsAWordTypedAtItsEnd) {
    const QString line = QStringLiteral("the house is green and the water is cold, дом стоит на берегу реки\n");
    // Counted in UTF-8 bytes, where a Cyrillic letter takes two: 5242880 / 87 gives 60262 lines,
    // though each has just 67 characters.
    const int lines = 5 * 1024 * 1024 / int(line.toUtf8().size());
    QString text;
    text.reserve(lines * line.size());
    for (int i = 0; i < lines; ++i) {
        QString l = line;
        // One misspelling each in the first, middle (index 30131) and last line, in both
        // languages, shows that checking reaches the whole text.
        if (i == 0) l.replace(QStringLiteral("house"), QStringLiteral("houze"));
        if (i == lines / 2) l.replace(QStringLiteral("реки"), QStringLiteral("рекии"));
        if (i == lines - 1) l.replace(QStringLiteral("green"), QStringLiteral("gren"));
        text += l;
    }
    Journey j;
    const QString file = j.Documents() + QStringLiteral("long.txt");
    testsupport::WriteFile(file, text.toUtf8());
    j.Start();
    j.Open(file);
    ASSERT_TRUE(settle(j));
    // The lists must match exactly, so a stray, repeated or out-of-order mark fails too.
    EXPECT_EQ(markedWords(j), QStringList({"houze", "рекии", "gren"}));

    j.Key(QKeySequence(Qt::CTRL | Qt::Key_End));
    // The text ends with a line break, so these words form a new last line.
    j.Type(QStringLiteral("one more wrongg line"));
    ASSERT_TRUE(settle(j));
    EXPECT_TRUE(j.Text().endsWith(QStringLiteral("one more wrongg line")));
    EXPECT_EQ(markedWords(j), QStringList({"houze", "рекии", "gren", "wrongg"}));
}
