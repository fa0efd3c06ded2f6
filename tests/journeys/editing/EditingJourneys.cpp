// Typing on the rich page as the user does it.
#include "Journey.h"

#include <QKeySequence>
#include <gtest/gtest.h>

using testsupport::Journey;

// The Insert key switches to typing over the text: the character after the caret is
// replaced, across a change of formatting, until the end of the paragraph, where typing
// adds again; a second Insert goes back to inserting.
TEST(Typing, OverwriteModeTypesOverTheParagraphAndStopsAtItsEnd) {
    Journey j;
    const QString file = j.Documents() + QStringLiteral("runs.rtf");
    testsupport::WriteFile(file, QByteArray("{\\rtf1\\ansi ab{\\b cd}ef\\par gh}"));
    j.Start();
    j.Open(file);
    ASSERT_EQ(j.Text(), QStringLiteral("abcdef\ngh"));
    j.Key(QKeySequence(Qt::CTRL | Qt::Key_Home));
    j.Key(QKeySequence(Qt::Key_Insert));
    j.Type(QStringLiteral("XYZW"));
    EXPECT_EQ(j.Text(), QStringLiteral("XYZWef\ngh"));
    j.Type(QStringLiteral("1234"));
    EXPECT_EQ(j.Text(), QStringLiteral("XYZW1234\ngh"));
    j.Key(QKeySequence(Qt::Key_Insert));
    j.Key(QKeySequence(Qt::Key_Down));
    j.Key(QKeySequence(Qt::Key_Home));
    j.Type(QStringLiteral("--"));
    EXPECT_EQ(j.Text(), QStringLiteral("XYZW1234\n--gh"));
}
