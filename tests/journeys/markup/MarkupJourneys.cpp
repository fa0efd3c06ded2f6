// The commands of the Text, Edit and Find menus act on the editor the user sees: the rich
// page for text documents, the markup editor for web pages.
#include "Journey.h"

#include "documents/SaveQuestion.h"
#include "documents/core/DocumentRules.h"
#include "editing/find/InsertWindows.h"
#include "editing/markup/SynEditor.h"
#include "editing/texttools/Statistics.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "text/Cp1251.h"
#include "vcl/Dialogs.h"
#include "win/IniFile.h"
#include "win/Shell.h"

#include <Qsci/qscilexerhtml.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <functional>

using testsupport::Journey;

namespace {

// The two editors a document can land in. openWith turns the mode into a file extension, and tests
// that loop over both values put modeName in the failure text, because the same check runs once
// for each editor.
enum class Mode { Rich, Markup };
const char* modeName(Mode m) { return m == Mode::Rich ? "rich" : "markup"; }

// Builds the text that raw bytes give when they are read as Windows-1251, which is how a converted
// text looks in the editor. The bytes D0 96, for example, are "Ж" in UTF-8 but come out here as
// two characters, "Р" and a dash.
QString cp(std::initializer_list<unsigned char> bytes) {
    QByteArray b;
    for (unsigned char c : bytes) b.append(char(c));
    return text::FromCp1251(b);
}

// The changed document is not kept: No to the save question, when there will be one.
void discardChanges(Journey& j) {
    const TMainForm& w = j.Window();
    // Then only registers an answer for a dialog still to come, so this runs before the step that
    // raises the question. The same rule that decides on the question is asked first, so no answer
    // is queued when there will be none. The cast is unchecked: the next modal form has to be the
    // save question.
    if (documents::SaveQuestionNeeded(w.DocumentModified(), w.MarkupEditorVisible(), w.MarkupEditorModified()))
        j.modals.Then([](vcl::TForm& f) { static_cast<TConf_info&>(f).Button2->Click(); });
}

// The answer must be queued before Exit, since the save question comes up while Exit is running.
void exitDiscarding(Journey& j) {
    discardChanges(j);
    j.Exit();
}

// Opens a document holding `content` (Windows-1251): a text file shows on the rich page,
// a web page in the markup editor.
void openWith(Journey& j, Mode mode, const QString& content, const QString& stem = QStringLiteral("doc")) {
    // The extension alone differs between the modes; the content is written the same way. With the
    // default stem, a call overwrites the file that an earlier call in the same mode wrote.
    const QString file = j.Documents() + stem + (mode == Mode::Markup ? QStringLiteral(".html") : QStringLiteral(".txt"));
    // The content passes through Windows-1251, so a text with characters outside that code page
    // cannot be set up here; such text has to come in through the clipboard.
    testsupport::WriteFile(file, text::ToCp1251(content));
    // Opening replaces the document on screen, which an earlier step may have changed, so the
    // answer to its save question is queued before Open.
    discardChanges(j);
    j.Open(file);
    // A wrong editor would make the later checks look at the wrong text. A failed ASSERT returns
    // from this helper only; the calling test goes on with its next statement.
    ASSERT_EQ(j.MarkupVisible(), mode == Mode::Markup) << modeName(mode);
}

// One menu command with the text of the document before it and the text expected after it; `item`
// is the object name of the menu item.
struct TextCase {
    const char* item;
    QString in;
    QString out;
    bool selectAll = false;  // the numbers commands convert a selection only in markup mode
};

} // namespace

// Runs each case first on the rich page and then in the markup editor, within one run of the
// program. Each case opens its own document, so a result does not depend on the case before it.
TEST(TextMenu, EveryCommandChangesTheTextOfTheVisibleEditor) {
    const QString privet = QStringLiteral("Привет");
    // These four strings are the word "Привет" encoded in KOI8-R, code page 866, ISO 8859-5 and
    // Mac Cyrillic, each read back as Windows-1251. The first letter "П" is F0, 8F, BF and 8F in
    // turn. Used as `out` they check a conversion from Windows-1251, used as `in` the way back.
    const QString koi = cp({0xF0, 0xD2, 0xC9, 0xD7, 0xC5, 0xD4});
    const QString dos = cp({0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2});
    const QString iso = cp({0xBF, 0xE0, 0xD8, 0xD2, 0xD5, 0xE2});
    const QString mac = cp({0x8F, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2});
    // Most conversions appear as pairs, with input and output swapped. Some rows have a value
    // worth tracing: "ghbdtn" is "привет" typed with the Latin keyboard layout on; "Ёж" becomes F0
    // A6, its codes in code page 866; 1994 is M + CM + XC + IV. The number words end in a space,
    // which is part of the expected text.
    const TextCase cases[] = {
        {"CustomItem24", QStringLiteral("ёжик hello"), QStringLiteral("ЁЖИК HELLO")},
        {"CustomItem25", QStringLiteral("ЁЖИК Hello"), QStringLiteral("ёжик hello")},
        {"CustomItem182", QStringLiteral("hello world. new_line"), QStringLiteral("Hello World. New_Line")},
        {"CustomItem183", QStringLiteral("Hello World"), QStringLiteral("hELLO wORLD")},
        {"CustomItem38", QStringLiteral("Щука объём"), QStringLiteral("Shchuka ob'yom")},
        {"CustomItem39", QStringLiteral("ghbdtn"), QStringLiteral("привет")},
        {"CustomItem181", QStringLiteral("Ёж"), cp({0xF0, 0xA6})},
        {"CustomItem37", QStringLiteral("{\\rtf1\\ansi {\\b bold} text}"), QStringLiteral("bold text")},
        {"wintodos", privet, dos},
        {"dostowin", dos, privet},
        {"wintokoi", privet, koi},
        {"koitowin", koi, privet},
        {"WIN_ISO1", privet, iso},
        {"ISO_WIN1", iso, privet},
        {"WIN_MAC1", privet, mac},
        {"MAC_WIN1", mac, privet},
        {"CustomItem105", privet, koi},
        {"CustomItem107", koi, privet},
        {"CustomItem194", QStringLiteral("Ж"), cp({0xD0, 0x96})},
        {"CustomItem195", cp({0xD0, 0x96}), QStringLiteral("Ж")},
        {"CustomItem92", QStringLiteral("21"), QStringLiteral("twenty one "), true},
        {"CustomItem56", QStringLiteral("15"), QStringLiteral("пятнадцать "), true},
        {"CustomItem200", QStringLiteral("1994"), QStringLiteral("MCMXCIV")},
        {"CustomItem201", QStringLiteral("MCMXCIV"), QStringLiteral("1994")},
    };
    Journey j;
    j.Start();
    for (Mode mode : {Mode::Rich, Mode::Markup}) {
        for (const TextCase& c : cases) {
            openWith(j, mode, c.in);
            // The selection has to be made after the document is open and before the command,
            // because the number commands leave an unselected text alone in the markup editor.
            if (c.selectAll) j.Key(QKeySequence::SelectAll);
            j.Menu(QString::fromLatin1(c.item));
            EXPECT_EQ(j.Text(), c.out) << c.item << " in " << modeName(mode);
        }
    }
    // Checked once after both modes: none of the commands may have brought up a message box on the
    // way.
    EXPECT_TRUE(j.boxes.shown.empty());
    exitDiscarding(j);
}

TEST(TextMenu, NumbersNeedASelectionInTheMarkupEditorAndHugeRomanNumbersAreRefused) {
    Journey j;
    j.Start();
    // Nothing is selected here, so the command that turns 21 into "twenty one " must leave 15 as
    // it is.
    openWith(j, Mode::Markup, QStringLiteral("15"));
    j.Menu(QStringLiteral("CustomItem92"));
    EXPECT_EQ(j.Text(), QStringLiteral("15"));

    for (Mode mode : {Mode::Rich, Mode::Markup}) {
        // The boxes shown add up over the whole journey, so the list is emptied for the count of
        // one below to belong to this mode.
        j.boxes.shown.clear();
        // 2147483647 is the largest signed 32-bit number. It must be refused with one message and
        // the text left unchanged, while 4000 below is still converted, to four Ms, although
        // customary Roman numerals end at 3999.
        openWith(j, mode, QStringLiteral("2147483647"));
        j.Menu(QStringLiteral("CustomItem200"));
        EXPECT_EQ(j.Text(), QStringLiteral("2147483647")) << modeName(mode);
        // ASSERT rather than EXPECT, since the next line reads the first entry and needs it to
        // exist.
        ASSERT_EQ(j.boxes.shown.size(), 1u) << modeName(mode);
        EXPECT_EQ(j.boxes.shown[0].text, j.Window().LngSecurity67);
        openWith(j, mode, QStringLiteral("4000"));
        j.Menu(QStringLiteral("CustomItem200"));
        EXPECT_EQ(j.Text(), QStringLiteral("MMMM")) << modeName(mode);
    }
    exitDiscarding(j);
}

TEST(TextMenu, ConversionsKeepEachRunsFormattingAndCharactersOutsideTheCodePage) {
    Journey j;
    j.Start();
    const QString file = j.Documents() + QStringLiteral("styled.rtf");
    // The first paragraph is centred (\qc) and has a plain, a bold and a red run; the second is
    // right-aligned (\qr). \cf1 is red because the empty entry before the first semicolon of the
    // colour table is number 0.
    testsupport::WriteFile(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                 "\\pard\\qc plain {\\b bold} {\\cf1 red}\\par\\pard\\qr right\\par}");
    j.Open(file);
    ASSERT_FALSE(j.MarkupVisible());
    j.Menu(QStringLiteral("CustomItem24"));
    EXPECT_EQ(j.Text(), QStringLiteral("PLAIN BOLD RED\nRIGHT"));
    // What the page shows: the bold run is still bold, the red one red, and each paragraph
    // keeps its own alignment.
    QTextDocument* doc = j.Window().rve_2->RichDocument()->Document();
    const QTextBlock first = doc->begin();
    // The mask drops the vertical alignment bits, so only the horizontal part is compared.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    bool boldSeen = false, redSeen = false;
    // A fragment is a stretch of text with one character format. Had the conversion flattened the
    // formatting, the three words would share a fragment, which cannot be both bold and not bold,
    // so a check would fail. The two flags start as false, so a word that is missing altogether
    // fails too.
    for (auto it = first.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.text().contains(QStringLiteral("BOLD"))) boldSeen = f.charFormat().fontWeight() >= QFont::Bold;
        if (f.text().contains(QStringLiteral("RED"))) redSeen = f.charFormat().foreground().color() == QColor(255, 0, 0);
        if (f.text().contains(QStringLiteral("PLAIN"))) {
            EXPECT_LT(f.charFormat().fontWeight(), int(QFont::Bold));
        }
    }
    EXPECT_TRUE(boldSeen);
    EXPECT_TRUE(redSeen);

    // A character Windows-1251 lacks (pasted from another program) goes to UTF-8 as itself,
    // and comes back.
    for (Mode mode : {Mode::Rich, Mode::Markup}) {
        // The document starts empty because the file is written in Windows-1251, which has no code
        // for the Chinese character; the clipboard brings it in instead.
        openWith(j, mode, QString(), QStringLiteral("pasted"));
        QApplication::clipboard()->setText(QStringLiteral("Ж\u4E2D"));
        j.Menu(QStringLiteral("CustomItem71"));
        j.Menu(QStringLiteral("CustomItem194"));
        // "Ж" becomes D0 96 and U+4E2D becomes E4 B8 AD, so two characters turn into five, one for
        // each UTF-8 byte.
        EXPECT_EQ(j.Text(), cp({0xD0, 0x96, 0xE4, 0xB8, 0xAD})) << modeName(mode);
        j.Menu(QStringLiteral("CustomItem195"));
        EXPECT_EQ(j.Text(), QStringLiteral("Ж\u4E2D")) << modeName(mode);
        // "Ж" has the code 86 in code page 866. The other character has none there and must stay
        // as it is rather than turn into a question mark.
        j.Menu(QStringLiteral("wintodos"));
        EXPECT_EQ(j.Text(), cp({0x86}) + QStringLiteral("\u4E2D")) << modeName(mode);
    }
    exitDiscarding(j);
}

TEST(TextMenu, WordCountAndStatisticsCountTheVisibleText) {
    Journey j;
    j.Start();
    for (Mode mode : {Mode::Rich, Mode::Markup}) {
        openWith(j, mode, QStringLiteral("<p>one two</p>\r\nthree"));
        // The caret is at the start after opening, so the text becomes "four <p>one two</p>" and
        // "three" on the next line. Split at white space that is four words; a tag counts as part
        // of the word it touches.
        j.Type(QStringLiteral("four "));
        auto* pane = qobject_cast<QLabel*>(j.Widget(QStringLiteral("RzStatusPane11")));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->text(), QStringLiteral("Число слов: 4")) << modeName(mode);
        QString words, lines;
        // The handler is queued before the click that opens the dialog. It copies the captions out
        // while the form exists and then closes it, so the checks can run after the click has
        // returned.
        j.modals.Then([&](vcl::TForm& f) {
            auto& stats = dynamic_cast<TForm7&>(f);
            words = stats.Label1->Caption();
            lines = stats.Label3->Caption();
            f.SetModalResult(vcl::mrOk);
        });
        j.Click(QStringLiteral("RzStatusPane11"));
        EXPECT_EQ(words, QStringLiteral("4 слов.")) << modeName(mode);
        if (mode == Mode::Markup) {
            EXPECT_EQ(lines, QStringLiteral("всего строк: 2"));
        }
    }
    exitDiscarding(j);
}

// The word-count pane after each kind of edit of a longer document, at its end, in its
// middle and at its start, against the words of the text the editor shows.
TEST(TextMenu, WordCountPaneFollowsEveryEditOfALongDocument) {
    // A long count goes on from the event loop: the pane is read once it shows what is awaited,
    // or after a bound that no loaded host reaches.
    const auto shown = [](Journey& j, const QString& awaited) {
        const auto* pane = qobject_cast<QLabel*>(j.Widget(QStringLiteral("RzStatusPane11")));
        if (!pane) return QString();
        // The result of the wait is not used: on a timeout the text shown is returned as it is,
        // and the caller's comparison fails with both values in the message.
        QTest::qWaitFor([&] { return pane->text() == awaited; }, 10000);
        j.Idle(100);  // and no later count replaces it
        return pane->text();
    };
    const auto expected = [](Journey& j) {
        // Counts the words from the editor's text, separately from the program's own counter: a
        // word is a run of characters without space, tab or line break, and empty parts are
        // dropped.
        const QStringList words = j.Text().split(QRegularExpression(QStringLiteral("[ \t\r\n]+")), Qt::SkipEmptyParts);
        return QStringLiteral("Число слов: ") + QString::number(words.size());
    };
    QString longText;
    // Each line has seven words, "line", the number, "of", "the", "long", "text," and "слово", so
    // 4000 lines make the 28000 expected below.
    for (int i = 0; i < 4000; ++i) longText += QStringLiteral("line %1 of the long text, слово\r\n").arg(i);
    Journey j;
    j.Start();
    for (Mode mode : {Mode::Rich, Mode::Markup}) {
        openWith(j, mode, longText, QStringLiteral("long"));
        EXPECT_EQ(shown(j, QStringLiteral("Число слов: 28000")), QStringLiteral("Число слов: 28000")) << modeName(mode);
        // The steps build on each other, so their order matters: each one starts from the text and
        // caret the last one left. Counted by hand from 28000: typing at the end gives 28002, the
        // new paragraph 28004, six Backspaces leave "fresh" and 28003, and joining makes
        // "morefresh" and 28002.
        const struct Step {
            const char* what;
            std::function<void()> act;
        } steps[] = {
            {"typing at the end", [&] { j.Key(QKeySequence(Qt::CTRL | Qt::Key_End)); j.Type(QStringLiteral(" two more")); }},
            {"a new paragraph", [&] { j.Key(QKeySequence(Qt::Key_Return)); j.Type(QStringLiteral("fresh words")); }},
            {"deleting back", [&] { for (int i = 0; i < 6; ++i) j.Key(QKeySequence(Qt::Key_Backspace)); }},
            {"joining paragraphs", [&] { j.Key(QKeySequence(Qt::Key_Home)); j.Key(QKeySequence(Qt::Key_Backspace)); }},
            {"typing in the middle", [&] {
                 j.Key(QKeySequence(Qt::CTRL | Qt::Key_Home));
                 // Moves well inside the text, so the edit has many lines before and after it. The
                 // space that ends the typed text keeps "middle" apart from the word that follows,
                 // which makes three new words, 28005.
                 for (int i = 0; i < 30; ++i) j.Key(QKeySequence(Qt::Key_Down));
                 j.Type(QStringLiteral("in the middle "));
             }},
            {"deleting forward at the start", [&] {
                 j.Key(QKeySequence(Qt::CTRL | Qt::Key_Home));
                 // Five deletions remove "line" and the space after it, one word less: 28004.
                 for (int i = 0; i < 5; ++i) j.Key(QKeySequence(Qt::Key_Delete));
             }},
            {"pasting lines", [&] {
                 // Adds five words on two lines, 28009. The final line break keeps "three" from
                 // running into the text at the caret, and the next step undoes this paste.
                 QApplication::clipboard()->setText(QStringLiteral("pasted one\r\npasted two three\r\n"));
                 j.Key(QKeySequence::Paste);
             }},
            {"undoing the paste", [&] { j.Key(QKeySequence::Undo); }},
            {"undoing more", [&] { j.Key(QKeySequence::Undo); j.Key(QKeySequence::Undo); }},
        };
        for (const Step& step : steps) {
            const QString before = j.Text();
            step.act();
            // A step that changed nothing would leave an old count correct, so the edit itself is
            // checked before the pane.
            EXPECT_NE(j.Text(), before) << step.what << " in " << modeName(mode);
            // The expected text is worked out anew after the step; it is both what the wait looks
            // for and what the result is compared with.
            EXPECT_EQ(shown(j, expected(j)), expected(j)) << step.what << " in " << modeName(mode);
        }
    }
    exitDiscarding(j);
}

TEST(FindMenu, FindFindNextReplaceAndReplaceAllInTheMarkupEditor) {
    Journey j;
    j.Start();
    // The offsets checked below come from this text: "cat" inside the tags starts at 3, after
    // "<b>", the second "cat" at 15 and "Cat" at 19.
    openWith(j, Mode::Markup, QStringLiteral("<b>cat</b> dog cat Cat"));
    j.Menu(QStringLiteral("FindItem"));
    ASSERT_NE(j.Widget(QStringLiteral("FindReplaceDialog")), nullptr);
    EXPECT_EQ(j.Widget(QStringLiteral("ReplaceEdit")), nullptr);  // find only
    j.TypeInto(QStringLiteral("FindEdit"), QStringLiteral("cat"));
    j.Click(QStringLiteral("FindNextButton"));
    auto* editor = j.Window().SynEditor1;
    EXPECT_EQ(editor->selectedText(), QStringLiteral("cat"));
    EXPECT_EQ(editor->SelStart(), 3);
    j.Menu(QStringLiteral("FindNextItem"));
    EXPECT_EQ(editor->SelStart(), 15);
    j.Menu(QStringLiteral("FindNextItem"));
    EXPECT_EQ(editor->SelStart(), 19);  // "Cat": case ignored
    EXPECT_TRUE(j.boxes.shown.empty());
    // There is no match after offset 19, and the search does not start again from the top: it
    // reports this in one message box.
    j.Menu(QStringLiteral("FindNextItem"));
    ASSERT_EQ(j.boxes.shown.size(), 1u);
    EXPECT_EQ(j.boxes.shown[0].text, QStringLiteral("Текст на найден"));
    EXPECT_EQ(j.Text(), QStringLiteral("<b>cat</b> dog cat Cat"));  // the markup text, not the hidden page

    j.Menu(QStringLiteral("ReplaceItem"));
    ASSERT_NE(j.Widget(QStringLiteral("ReplaceEdit")), nullptr);
    j.TypeInto(QStringLiteral("ReplaceEdit"), QStringLiteral("fox"));
    // The last search left the caret at the end of the text, so it goes back to the start for
    // Replace to begin with the first match.
    j.Key(QKeySequence(QStringLiteral("Ctrl+Home")));
    j.Click(QStringLiteral("ReplaceButton"));  // selects the first one
    j.Click(QStringLiteral("ReplaceButton"));  // replaces it and goes on to the next
    EXPECT_EQ(j.Text(), QStringLiteral("<b>fox</b> dog cat Cat"));
    // "fox" is as long as "cat", so the next match is still at 15.
    EXPECT_EQ(editor->SelStart(), 15);
    j.boxes.shown.clear();
    j.Click(QStringLiteral("ReplaceAllButton"));
    // The matches left are "cat" at 15 and "Cat" at 19, with case ignored as before, hence the 2
    // in the message.
    EXPECT_EQ(j.Text(), QStringLiteral("<b>fox</b> dog fox fox"));
    ASSERT_EQ(j.boxes.shown.size(), 1u);
    EXPECT_TRUE(j.boxes.shown[0].text.contains(QLatin1Char('2'))) << j.boxes.shown[0].text.toStdString();
    // one undo step
    j.Menu(QStringLiteral("CustomItem67"));
    EXPECT_EQ(j.Text(), QStringLiteral("<b>fox</b> dog cat Cat"));
    exitDiscarding(j);
}

TEST(FindMenu, TheCommandsFollowTheModeEachTimeItChanges) {
    Journey j;
    j.Start();
    auto& w = j.Window();
    // The second round checks that the menu items are linked again when a mode comes back, not
    // just the first time it is entered.
    for (int round = 0; round < 2; ++round) {
        openWith(j, Mode::Markup, QStringLiteral("<i>x</i>"));
        EXPECT_EQ(w.FindItem->LinkedAction(), w.aSynFind1);
        EXPECT_EQ(w.FindNextItem->LinkedAction(), w.aSynFindNext1);
        EXPECT_EQ(w.ReplaceItem->LinkedAction(), w.aSynReplace1);
        EXPECT_EQ(w.CustomItem67->LinkedAction(), w.aSynUndo1);
        openWith(j, Mode::Rich, QStringLiteral("x"));
        EXPECT_EQ(w.FindItem->LinkedAction(), w.rvActionFind1);
        EXPECT_EQ(w.ReplaceItem->LinkedAction(), w.rvActionReplace1);
        EXPECT_EQ(w.CustomItem67->LinkedAction(), w.rvActionUndo1);
    }
    // The Undo tool button undoes typing in the markup editor, not on the hidden page.
    openWith(j, Mode::Markup, QStringLiteral("abc"));
    j.Type(QStringLiteral("Z"));
    EXPECT_EQ(j.Text(), QStringLiteral("Zabc"));
    // The undo and redo buttons of the tool bar are a separate way in from the menu items checked
    // above, so they are tried on real typing.
    j.Click(QStringLiteral("SeSkinSpeedButton13"));
    EXPECT_EQ(j.Text(), QStringLiteral("abc"));
    j.Click(QStringLiteral("RedoBtn"));
    EXPECT_EQ(j.Text(), QStringLiteral("Zabc"));
    exitDiscarding(j);
}

TEST(FindMenu, RichFindNextSelectsAndTheBrowseButtonsSearchForTheSameText) {
    Journey j;
    j.Start();
    QString many;
    // 200 lines push the word out of the first view, so a scroll bar value above 0 afterwards
    // shows that the page moved to the match.
    for (int i = 0; i < 200; ++i) many += QStringLiteral("line %1\r\n").arg(i);
    openWith(j, Mode::Rich, many + QStringLiteral("needle here\r\nand needle again"));
    auto* page = j.Window().rve_2;
    page->verticalScrollBar()->setValue(0);
    j.Menu(QStringLiteral("FindItem"));
    j.TypeInto(QStringLiteral("FindEdit"), QStringLiteral("needle"));
    j.Click(QStringLiteral("FindNextButton"));
    // Holds the first match by value, so it can be compared with the page's cursor after the next
    // search has moved that on.
    const QTextCursor found = page->RichDocument()->TextCursor();
    EXPECT_EQ(found.selectedText(), QStringLiteral("needle"));
    EXPECT_GT(page->verticalScrollBar()->value(), 0);  // scrolled to the match
    // The round button's "Find", then Down: the next occurrence of the same text.
    j.Click(QStringLiteral("Navigation1"));
    j.Click(QStringLiteral("BrowseObject6"));
    j.Click(QStringLiteral("Navigation2"));
    EXPECT_GT(page->RichDocument()->TextCursor().selectionStart(), found.selectionStart());
    EXPECT_EQ(page->RichDocument()->TextCursor().selectedText(), QStringLiteral("needle"));
    // A label's "&" marks its key (it has a field to go to); none is shown as a character.
    j.Menu(QStringLiteral("ReplaceItem"));
    for (QLabel* l : j.Widget(QStringLiteral("FindReplaceDialog"))->findChildren<QLabel*>())
        if (l->isVisible() && l->text().contains(QLatin1Char('&'))) {
            EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
        }
    exitDiscarding(j);
}

TEST(FindMenu, BrowseUpAndDownSearchForTheDialogsTextWithItsOptions) {
    Journey j;
    j.Start();
    // The matches start at 0 and 13; "Target" at 24 counts only when case is ignored.
    openWith(j, Mode::Rich, QStringLiteral("target start target end Target"));
    j.Key(QKeySequence(QStringLiteral("Ctrl+Home")));
    j.Menu(QStringLiteral("FindItem"));
    j.TypeInto(QStringLiteral("FindEdit"), QStringLiteral("target"));
    j.Click(QStringLiteral("MatchCase"));
    j.Click(QStringLiteral("FindNextButton"));
    // Reads the page's cursor anew at each call and returns the start of the selection with its
    // text, so one comparison covers both the place and the match.
    const auto selection = [&j] {
        const QTextCursor c = j.Window().rve_2->RichDocument()->TextCursor();
        return std::make_pair(c.selectionStart(), c.selectedText());
    };
    EXPECT_EQ(selection(), std::make_pair(0, QStringLiteral("target")));
    // The dialog is closed before browsing, so the buttons have to work from the text and the case
    // option it left behind.
    j.Click(QStringLiteral("CancelButton"));
    j.Click(QStringLiteral("Navigation1"));
    j.Click(QStringLiteral("BrowseObject6"));  // "Find"
    j.Click(QStringLiteral("Navigation2"));    // down
    EXPECT_EQ(selection(), std::make_pair(13, QStringLiteral("target")));
    EXPECT_TRUE(j.boxes.shown.empty());
    j.Click(QStringLiteral("Navigation2"));  // "Target" differs in case
    ASSERT_EQ(j.boxes.shown.size(), 1u);
    EXPECT_EQ(j.boxes.shown[0].text, QStringLiteral("Текст на найден"));
    EXPECT_EQ(j.boxes.shown[0].caption, QStringLiteral("Search and Replace"));
    EXPECT_EQ(selection(), std::make_pair(13, QStringLiteral("target")));  // the selection stays
    j.Click(QStringLiteral("Navigation0"));  // up
    // Searching up from the match at 13 passes over that match and goes to the one at 0.
    EXPECT_EQ(selection(), std::make_pair(0, QStringLiteral("target")));
    exitDiscarding(j);
}

TEST(EditMenu, ClipboardRoundTripFromTheMenuAndTheToolBarInBothModes) {
    Journey j;
    j.Start();
    for (Mode mode : {Mode::Rich, Mode::Markup}) {
        openWith(j, mode, QStringLiteral("alpha beta"));
        // The clipboard is emptied so that text left by the previous round cannot pass for a fresh
        // copy.
        QApplication::clipboard()->clear();
        // Copy is tied to the selection: disabled while nothing is selected, enabled after Select
        // All.
        EXPECT_FALSE(j.Window().CustomItem70->Enabled()) << modeName(mode);
        j.Key(QKeySequence::SelectAll);
        EXPECT_TRUE(j.Window().CustomItem70->Enabled()) << modeName(mode);
        j.Menu(QStringLiteral("CustomItem70"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha beta")) << modeName(mode);
        j.Menu(QStringLiteral("CustomItem69"));
        EXPECT_EQ(j.Text(), QString()) << modeName(mode);
        j.Menu(QStringLiteral("CustomItem71"));
        EXPECT_EQ(j.Text(), QStringLiteral("alpha beta")) << modeName(mode);
        j.Click(QStringLiteral("SeSkinSpeedButton12"));
        // The menu's paste left the caret after "beta", so pasting with the button adds the second
        // copy right there, without a space.
        EXPECT_EQ(j.Text(), QStringLiteral("alpha betaalpha beta")) << modeName(mode);
        j.Key(QKeySequence::SelectAll);
        j.Click(QStringLiteral("SeSkinSpeedButton5"));
        EXPECT_EQ(j.Text(), QString()) << modeName(mode);
        // The clipboard held a single "alpha beta" until now, so the doubled text shows that the
        // button cut the text and did not just delete it.
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha betaalpha beta")) << modeName(mode);
    }
    exitDiscarding(j);
}

TEST(EditMenu, ReadOnlyRefusesTypingInBothModes) {
    Journey j;
    j.Start();
    for (Mode mode : {Mode::Rich, Mode::Markup}) {
        openWith(j, mode, QStringLiteral("fixed"));
        j.DoubleClick(QStringLiteral("RzStatusPane4"));  // the "RO" pane
        ASSERT_TRUE(j.Window().CustomItem4->Checked()) << modeName(mode);
        j.Type(QStringLiteral("typed"));
        EXPECT_EQ(j.Text(), QStringLiteral("fixed")) << modeName(mode);
        // The second double click lifts the lock again, which the typing below needs, as does the
        // next round.
        j.DoubleClick(QStringLiteral("RzStatusPane4"));
        j.Type(QStringLiteral("x"));
        // "xfixed" also shows that the refused letters were dropped, not held back, and that the
        // caret is still at the start.
        EXPECT_EQ(j.Text(), QStringLiteral("xfixed")) << modeName(mode);
    }
    exitDiscarding(j);
}

namespace {
// Takes the place of the system shell: it notes what would have been opened and reports success,
// so no mail program or browser starts during a test.
struct RecordingShell : win::IShell {
    QStringList opened;
    bool OpenDocument(const QString& pathOrAddress) override {
        opened << pathOrAddress;
        return true;
    }
    bool StartProgram(const QString&, const QStringList&, const QString&) override { return true; }
    bool RestartSelf(const QStringList&) override { return true; }
    void TrimWorkingSet() override {}
};
} // namespace

TEST(ServiceMenu, MailTakesTheMarkupText) {
    RecordingShell shell;
    // Set before the program starts and taken back after it has ended, because the shell is a
    // local object and the pointer to it must not outlive this test.
    win::SetShellForTesting(&shell);
    Journey j;
    j.Start();
    openWith(j, Mode::Markup, QStringLiteral("<p>hello</p>"));
    j.Menu(QStringLiteral("toemail"));
    ASSERT_EQ(shell.opened.size(), 1);
    const QUrlQuery query(QUrl(shell.opened[0]).query());
    EXPECT_TRUE(shell.opened[0].startsWith(QStringLiteral("mailto:")));
    // The body is taken in its encoded form and decoded once here, so the comparison sees the tags
    // as they were in the editor, with their angle brackets.
    EXPECT_EQ(QUrl::fromPercentEncoding(query.queryItemValue(QStringLiteral("body"), QUrl::FullyEncoded).toLatin1()),
              QStringLiteral("<p>hello</p>"));
    exitDiscarding(j);
    win::SetShellForTesting(nullptr);
}

TEST(FormatMenu, WordWrapReachesTheMarkupEditor) {
    Journey j;
    j.Start();
    openWith(j, Mode::Markup, QStringLiteral("<p>x</p>"));
    auto* editor = j.Window().SynEditor1;
    // Wrapping is on from the start, so the first use of the command turns it off and the second
    // turns it on again.
    EXPECT_NE(editor->wrapMode(), QsciScintilla::WrapNone);
    j.Menu(QStringLiteral("pere"));
    EXPECT_EQ(editor->wrapMode(), QsciScintilla::WrapNone);
    j.Menu(QStringLiteral("pere"));
    EXPECT_NE(editor->wrapMode(), QsciScintilla::WrapNone);
    exitDiscarding(j);
}

TEST(EditMenu, InsertsGoToLineAndBookmarkOneWorkInTheMarkupEditor) {
    Journey j;
    j.Start();
    openWith(j, Mode::Markup, QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    auto* editor = j.Window().SynEditor1;
    j.Key(QKeySequence(QStringLiteral("Ctrl+Home")));
    j.Menu(QStringLiteral("CustomItem8"));  // the time, at the caret
    // The pattern wants the time directly before "one" on the first line, which shows that it went
    // in at the caret. The hour may have one digit or more.
    EXPECT_TRUE(j.Text().contains(QRegularExpression(QStringLiteral("^\\d+:\\d\\d:\\d\\done\r\n")))) << j.Text().toStdString();
    EXPECT_TRUE(j.Window().rve_2->RichDocument()->GetPlainText().isEmpty());  // nothing went to the hidden page
    // The form is checked before use, and the handler leaves early if another dialog has opened.
    // It is queued before the menu command, which brings the dialog up.
    j.modals.Then([](vcl::TForm& f) {
        auto* pass = dynamic_cast<TPass_links*>(&f);
        ASSERT_NE(pass, nullptr) << f.objectName().toStdString();
        auto& w = *pass;
        EXPECT_EQ(w.Edit1->maximum(), 5);  // line count + 1
        w.Edit1->setValue(3);
        w.Button1->Click();
    });
    j.Menu(QStringLiteral("per"));
    // CaretY counts from 1, as the 4 after Ctrl+End in this four-line text shows, so entering 3
    // leads to the second line, "two".
    EXPECT_EQ(editor->CaretY(), 2);  // line N - 1
    j.Menu(QStringLiteral("instbook"));
    // The caret leaves the bookmarked line first; otherwise the jump back could do nothing and
    // still pass.
    j.Key(QKeySequence(QStringLiteral("Ctrl+End")));
    EXPECT_EQ(editor->CaretY(), 4);
    j.Menu(QStringLiteral("perebook"));
    EXPECT_EQ(editor->CaretY(), 2);
    exitDiscarding(j);
}

TEST(Startup, MarkupColoursComeFromTheOptionsFile) {
    Journey j;
    j.Start();
    exitDiscarding(j);
    win::TIniFile ini(j.File(QStringLiteral("Options_Orvik.1.ini")));
    // The values are written between two runs, so the second start reads them. Red is the lowest
    // byte and blue the highest: 0x0000FF is QColor(255, 0, 0) and 0xFF0000 is QColor(0, 0, 255).
    ini.WriteInteger(QStringLiteral("WAB"), QStringLiteral("Color1"), 0x0000FF);  // red, as colours are stored
    ini.WriteInteger(QStringLiteral("WAB"), QStringLiteral("Color2"), 0x00FF00);
    ini.WriteInteger(QStringLiteral("WAB"), QStringLiteral("Color3"), 0xFF0000);
    j.Start();
    openWith(j, Mode::Markup, QStringLiteral("<b class=\"x\">text</b>"));
    QsciLexer* html = j.Window().SynEditor1->Highlighter();
    ASSERT_NE(html, nullptr);
    // The colours are read from the lexer's styles, not from drawn pixels: Color1 is plain text,
    // Color2 the tags and Color3 the double-quoted attribute values.
    EXPECT_EQ(html->color(QsciLexerHTML::Default), QColor(255, 0, 0));
    EXPECT_EQ(html->color(QsciLexerHTML::Tag), QColor(0, 255, 0));
    EXPECT_EQ(html->color(QsciLexerHTML::HTMLDoubleQuotedString), QColor(0, 0, 255));
    exitDiscarding(j);
}

TEST(RichPage, AnAddressTypedBeforeASpaceOrEnterBecomesALinkAndWhatFollowsDoesNot) {
    Journey j;
    j.Start();
    openWith(j, Mode::Rich, QString(), QStringLiteral("links"));
    j.Type(QStringLiteral("see www.example.org now"));
    EXPECT_EQ(j.Text(), QStringLiteral("see www.example.org now"));
    QString linked, target;
    const QTextBlock block = j.Window().rve_2->RichDocument()->Document()->begin();
    // Gathers the text of all linked fragments in the paragraph, so a link that ran on over the
    // space or "now" would make `linked` longer than the address.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (!it.fragment().charFormat().isAnchor()) continue;
        linked += it.fragment().text();
        target = it.fragment().charFormat().anchorHref();
    }
    EXPECT_EQ(linked, QStringLiteral("www.example.org"));
    EXPECT_EQ(target, QStringLiteral("http://www.example.org"));
    // Enter ends an address too
    j.Key(QKeySequence(QStringLiteral("Ctrl+End")));
    j.Type(QStringLiteral(" me@mail.example.org"));
    j.Key(QKeySequence(Qt::Key_Return));
    j.Type(QStringLiteral("next"));
    // The block is fetched again after the typing. It now holds both addresses, so the loop picks
    // the mail link by the "mailto:" at the start of its target.
    const QTextBlock mailBlock = j.Window().rve_2->RichDocument()->Document()->begin();
    QString mail;
    for (auto it = mailBlock.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().anchorHref().startsWith(QStringLiteral("mailto:"))) mail += it.fragment().text();
    EXPECT_EQ(mail, QStringLiteral("me@mail.example.org"));
    // The paragraph begun by Enter must not inherit the link format of the address just before it.
    EXPECT_FALSE(mailBlock.next().begin().fragment().charFormat().isAnchor());
    exitDiscarding(j);
}
