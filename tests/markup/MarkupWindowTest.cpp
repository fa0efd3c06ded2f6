/*
 * Drives the main window as a user would, through files that are opened, buttons that are clicked
 * and mouse positions, and checks the state that results. The extension of an opened file decides
 * whether its text goes to the markup editor or to the rich document, and in markup mode also
 * which highlighter is used. Palette, colour, template and clip commands then change the selection
 * of that editor, and saving writes its text back in the encoding of the file. The colouring
 * commands at the end work on the rich editor instead and ask for confirmation first.
 */
#include "UserActions.h"
#include "ScriptedMessageBoxes.h"
#include "DocumentWindowFixture.h"
#include "TestEnvironment.h"
#include "editing/markup/SynEditor.h"
#include "editing/markup/WebKlips.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "synedit/Highlighters.h"
#include "text/Cp1251.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ProgramFolder;

namespace {


// A main window over the real companion library (its page templates), with type lists
// that know the markup extensions.
struct MarkupWindow : testsupport::DocumentWindowFixture {
    // The type lists sort extensions into text, rich and markup files, so the names used by the
    // tests must match one of these patterns to open in the intended mode.
    void SetUp() override {
        MakeWindow(QStringLiteral(VASKEL_LIBRARY),
                   {{"Bases/File_txt.dat", "*.txt\r\n"},
                    {"Bases/File_rich.dat", "*.rtf\r\n"},
                    {"Bases/File_htm.dat", "*.html\r\n*.htm\r\n*.xml\r\n*.xsl\r\n*.url\r\n*.php\r\n"}});
    }
    TSynEditor& ed() const { return *form->SynEditor1; }
    synedit::THighlighterKind highlighter() const { return synedit::HighlighterKindOf(ed().Highlighter()); }
    void press(const char* button) {
        auto* b = form->findChild<vcl::TButton*>(QString::fromLatin1(button));
        // A fatal assertion leaves press alone, not the calling test, which goes on with its own
        // checks after a missing button.
        ASSERT_NE(b, nullptr) << button;
        testsupport::UserClick(b);
    }
};

// Holds Cyrillic letters and CR LF line ends, so a wrong encoding or a changed line end shows up
// in the comparisons.
const QString kPage = QStringLiteral("<html>\r\n<head><title>Пример</title></head>\r\n<body><b>жирный</b> text</body>\r\n</html>");

} // namespace

TEST_F(MarkupWindow, HtmlFileOpensInTheMarkupEditorWithThePalette) {
    const QString path = doc("page.html");
    testsupport::WriteFile(path, text::ToCp1251(kPage));
    open(path);
    EXPECT_TRUE(form->MarkupEditorVisible());
    EXPECT_FALSE(form->MarkupPage->isHidden());
    EXPECT_FALSE(form->SeSkinTabControl3->isHidden());
    EXPECT_TRUE(form->Panel6->Visible());
    EXPECT_EQ(form->SeSkinTabControl3->count(), 9);
    EXPECT_EQ(form->SeSkinTabControl3->tabText(8), QStringLiteral("Шаблоны"));
    EXPECT_EQ(form->DocumentFormat, QStringLiteral("Web format"));
    EXPECT_EQ(ed().Text(), kPage);
    EXPECT_EQ(highlighter(), synedit::THighlighterKind::Html);
    EXPECT_EQ(ed().Highlighter(), form->SynHTMLSyn1);
    // Loading must not count as an edit: the text is unmodified and there is nothing to undo back
    // to an empty editor.
    EXPECT_FALSE(ed().Modified());
    EXPECT_FALSE(ed().CanUndo());
    EXPECT_FALSE(form->DocumentModified());
    // The text lives in one editor at a time, so the rich document stays empty.
    EXPECT_TRUE(form->RichDoc->GetPlainText().isEmpty());
}

// Opens the same page in three encodings and saves it without an edit. The bytes on disk must
// match exactly, so the encoding found on opening has to be kept until the save.
TEST_F(MarkupWindow, SavingWritesTheTextBackUnchanged) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cp1251.html", text::ToCp1251(kPage)},
        {"utf8.html", kPage.toUtf8()},
        {"utf16.html", richview::EncodeText(kPage, richview::kUtf16LE, true)},
    };
    for (const Case& c : cases) {
        const QString path = doc(c.name);
        testsupport::WriteFile(path, c.bytes);
        open(path);
        ASSERT_TRUE(form->MarkupEditorVisible()) << c.name;
        testsupport::UserClick(form->FileSaveCmd);
        EXPECT_EQ(testsupport::ReadFile(path), c.bytes) << c.name;
        EXPECT_TRUE(form->MarkupEditorVisible()) << c.name;
        // Comparing the decoded text as well catches a file that was read in the wrong encoding
        // but written back byte for byte.
        EXPECT_EQ(ed().Text(), kPage) << c.name;  // UTF-8 is read as UTF-8
    }
}

TEST_F(MarkupWindow, EditsAreSavedAndMarkTheDocumentModified) {
    const QString path = doc("edit.htm");
    testsupport::WriteFile(path, text::ToCp1251(kPage));
    open(path);
    ed().SetCaretPos(0);
    // Nothing is selected at caret 0, so this inserts. The letter ё exists in code page 1251,
    // which lets the file keep its encoding when saved.
    ed().SetSelText(QStringLiteral("<!-- ё -->\r\n"));
    EXPECT_TRUE(ed().Modified());
    EXPECT_TRUE(form->DocumentModified());
    testsupport::UserClick(form->FileSaveCmd);
    EXPECT_EQ(testsupport::ReadFile(path), text::ToCp1251(QStringLiteral("<!-- ё -->\r\n") + kPage));
    EXPECT_FALSE(form->DocumentModified());
}

TEST_F(MarkupWindow, HighlighterFollowsTheExtension) {
    struct Case {
        const char* name;
        synedit::THighlighterKind kind;
    } cases[] = {{"data.xml", synedit::THighlighterKind::Xml},
                 {"style.XSL", synedit::THighlighterKind::Xml},
                 {"link.url", synedit::THighlighterKind::Ini},
                 {"index.php", synedit::THighlighterKind::Html},
                 {"page.htm", synedit::THighlighterKind::Html}};
    for (const Case& c : cases) {
        const QString path = doc(c.name);
        // Every file gets the same INI-like content, so a difference in highlighter can come from
        // the name alone.
        testsupport::WriteFile(path, "[InternetShortcut]\r\nURL=http://example.org/\r\n");
        open(path);
        EXPECT_TRUE(form->MarkupEditorVisible()) << c.name;
        EXPECT_EQ(highlighter(), c.kind) << c.name;
    }
}

TEST_F(MarkupWindow, PlainFileLeavesMarkupModeAndDropsTheMarkupText) {
    const QString html = doc("a.html");
    testsupport::WriteFile(html, "<p>x</p>");
    open(html);
    ASSERT_TRUE(form->MarkupEditorVisible());
    const QString txt = doc("b.txt");
    testsupport::WriteFile(txt, "plain");
    open(txt);
    EXPECT_FALSE(form->MarkupEditorVisible());
    EXPECT_TRUE(form->MarkupPage->isHidden());
    EXPECT_FALSE(form->Panel6->Visible());
    // Leaving markup mode also empties the markup editor, so text of the previous file cannot
    // linger behind the new one.
    EXPECT_TRUE(ed().Text().isEmpty());
    EXPECT_EQ(form->RichDoc->GetPlainText(), QStringLiteral("plain"));
}

TEST_F(MarkupWindow, NewDocumentLeavesMarkupMode) {
    const QString html = doc("a.html");
    testsupport::WriteFile(html, "<p>x</p>");
    open(html);
    form->FileNew(nullptr);
    EXPECT_FALSE(form->MarkupEditorVisible());
    EXPECT_TRUE(ed().Text().isEmpty());
}

TEST_F(MarkupWindow, PaletteButtonsWrapTheSelection) {
    const QString html = doc("t.html");
    testsupport::WriteFile(html, "word");
    open(html);
    ed().SetSel(0, 4);
    press("SeSkinSpeedButton9");
    EXPECT_EQ(ed().Text(), QStringLiteral("<b>word</b>"));
    // The new text has 11 characters and the button steps back 4, hence 7.
    EXPECT_EQ(ed().CaretPos(), 7);  // before "</b>"
    ed().SetCaretPos(0);
    press("SeSkinSpeedButton18");  // a paragraph with nothing selected: the opening tag alone
    EXPECT_EQ(ed().Text(), QStringLiteral("<p><b>word</b>"));
    EXPECT_EQ(ed().CaretPos(), 3);
    press("SeSkinSpeedButton22");
    EXPECT_EQ(ed().Text(), QStringLiteral("<p><h1></h1><b>word</b>"));
    // The heading goes in at 3, has 9 characters and steps back 5, so the caret lands between its
    // tags at 3 + 9 - 5 = 7.
    EXPECT_EQ(ed().CaretPos(), 7);
    EXPECT_TRUE(form->DocumentModified());
    // One undo takes back the whole heading and leaves the paragraph tag, so an insertion is a
    // single step.
    ed().undo();
    EXPECT_EQ(ed().Text(), QStringLiteral("<p><b>word</b>"));
}

TEST_F(MarkupWindow, ColourButtonsPresetFromTheSelectionAndInsertTheChoice) {
    const QString html = doc("c.html");
    testsupport::WriteFile(html, "#00FF00 red");
    open(html);
    std::int32_t preset = -1;
    bool accept = true;
    // Stands in for the colour dialog: the argument arrives with the preset and leaves with the
    // choice, and the result tells whether it was accepted. The variables are captured by
    // reference, so the test can read the preset and later turn the same dialog into a cancelled
    // one.
    form->ColorDialog1 = [&](std::int32_t& color) {
        preset = color;
        color = 0x0080FF;  // orange
        return accept;
    };
    ed().SetSel(0, 7);
    press("SeSkinSpeedButton56");
    EXPECT_EQ(preset, 0x00FF00);
    EXPECT_EQ(ed().Text(), QStringLiteral("<font color=\"#FF8000\">#00FF00</font> red"));
    // Selects "red", the last three characters. This second button replaces the selection with the
    // bare colour, where the first wrapped it in a font tag.
    ed().SetSel(ed().Text().size() - 3, 3);
    press("SeSkinSpeedButton57");
    EXPECT_EQ(preset, 0);  // not a colour: black
    EXPECT_EQ(ed().Text(), QStringLiteral("<font color=\"#FF8000\">#00FF00</font> #FF8000"));
    accept = false;
    const QString before = ed().Text();
    ed().SetSel(0, 5);
    press("SeSkinSpeedButton57");
    // The dialog changed its argument here too, but a cancelled choice must leave the text alone.
    EXPECT_EQ(ed().Text(), before);
}

TEST_F(MarkupWindow, TemplatesComeFromTheCompanionLibrary) {
    const QString html = doc("new.html");
    testsupport::WriteFile(html, "");
    open(html);
    const char* const marks[] = {"HTML 4.01 Transitional", "XHTML 1.0 Strict", "<?php", "class"};
    for (int i = 0; i < 4; ++i) {
        // Emptied before each template so that a mark left by the previous one cannot satisfy the
        // check.
        ed().ClearAll();
        press(QStringLiteral("TeEffectSpeedButton%1").arg(i + 1).toLatin1().constData());
        EXPECT_TRUE(ed().Text().contains(QString::fromLatin1(marks[i]))) << i << ed().Text().left(200).toStdString();
        // The caret ends up behind the inserted template, which here is the end of the text.
        EXPECT_EQ(ed().CaretPos(), ed().Text().size()) << i;
    }
}

TEST_F(MarkupWindow, CaretPaneShowsLineColumnAndSelection) {
    const QString html = doc("p.html");
    testsupport::WriteFile(html, "ab\r\ncdef");
    open(html);
    // Sets the pattern itself, so the expected string does not depend on the interface language.
    form->LngSpelling24 = QStringLiteral("Line:%3d  Quantity:%3d");
    // Selects "de" on the second line, which begins at 4. The caret is at the end of the
    // selection, at 7, so the column counted from one is 7 - 4 + 1 = 4.
    ed().SetSel(5, 2);
    form->ShowMarkupCaretPosition();
#ifdef ORVIK_EDITING_AREA
    QLabel* pane = form->RzStatusPane;
#else
    // The pane is looked up by name in this configuration and may not exist, in which case the
    // test is skipped.
    auto* pane = form->findChild<QLabel*>(QStringLiteral("RzStatusPane"));
    if (!pane) GTEST_SKIP() << "no caret pane in this window";
#endif
    EXPECT_EQ(pane->text(), QStringLiteral("Line:  2  Quantity:  4 [2] "));
}

TEST_F(MarkupWindow, SwatchShowsOnlyForUpperCaseColourWords) {
    const QString html = doc("s.html");
    testsupport::WriteFile(html, "FF8000 ff8000 FACADE");
    open(html);
    form->resize(800, 600);
    // The window has to be shown and its events processed first, because the pixel positions asked
    // for below depend on the layout.
    form->show();
    QApplication::processEvents();
    const auto pointAt = [this](int pos) {
        // Scintilla counts positions in bytes, so the character index is converted before its
        // pixel coordinates are requested. The small shift moves the point from the corner into
        // the character.
        const int p = static_cast<int>(ed().positionFromLineIndex(0, pos));
        const int x = static_cast<int>(ed().SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(p)));
        const int y = static_cast<int>(ed().SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(p)));
        return QPoint(x + 2, y + 3);
    };
    // The three words begin at 0, 7 and 14, so 1, 8 and 16 each fall inside one of them.
    QPoint at = pointAt(1);
    form->SynEditor1MouseMove(at.x(), at.y());
    EXPECT_EQ(form->Edit41->Text(), QStringLiteral("#FF8000"));
    EXPECT_TRUE(form->Panel24->Visible());
    EXPECT_EQ(form->Panel24->Widget()->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x00));
    at = pointAt(8);
    form->SynEditor1MouseMove(at.x(), at.y());
    // The word is still shown with a hash in front, but the swatch is hidden because lower-case
    // digits are not accepted.
    EXPECT_EQ(form->Edit41->Text(), QStringLiteral("#ff8000"));
    EXPECT_FALSE(form->Panel24->Visible());
    at = pointAt(16);
    form->SynEditor1MouseMove(at.x(), at.y());
    EXPECT_EQ(form->ListBox6->Items().Get(0), QStringLiteral("#FACADE"));
    EXPECT_TRUE(form->Panel24->Visible());
}

TEST_F(MarkupWindow, ClipsWindowInsertsTagsAndAttributes) {
    const QString html = doc("k.html");
    testsupport::WriteFile(html, "text");
    open(html);
    // The flag is set by the caller before the window is created; closing the window resets it, as
    // checked at the end.
    ClipsWindowOpen = true;
    TWeb_klips clips(ed(), *form, [this] { form->setFocus(); }, form.get());
    EXPECT_EQ(clips.Caption(), form->LngSpelling107);
    EXPECT_EQ(clips.TeTabControl1->tabText(1), form->LngSpelling110);
    EXPECT_EQ(clips.Button1->Caption(), form->LngMenu48);

    ed().SetSel(0, 4);
    clips.TeSListBox1->SetItemIndex(clips.TeSListBox1->Items().IndexOf(QStringLiteral("A/")));
    testsupport::UserClick(clips.Button1);
    EXPECT_EQ(ed().Text(), QStringLiteral("<A>text</A>"));
    EXPECT_EQ(ed().CaretPos(), 7);
    EXPECT_EQ(clips.Edit1->Text(), QStringLiteral("A/"));

    ed().SetCaretPos(2);
    // The same button inserts from the list of the current tab, so the tab has to be switched
    // before an attribute can be inserted.
    clips.TeTabControl1->setCurrentIndex(1);
    clips.TeSListBox2->SetItemIndex(clips.TeSListBox2->Items().IndexOf(QStringLiteral("HREF")));
    testsupport::UserClick(clips.Button1);
    EXPECT_EQ(ed().Text(), QStringLiteral("<Ahref=\"\">text</A>"));
    // The attribute goes in at 2, has 7 characters and steps back 1, which gives 8.
    EXPECT_EQ(ed().CaretPos(), 8);  // between the quotes

    clips.TeTabControl1->setCurrentIndex(0);
    clips.TeSListBox1->SetItemIndex(-1);  // nothing chosen: nothing inserted
    testsupport::UserClick(clips.Button1);
    EXPECT_EQ(ed().Text(), QStringLiteral("<Ahref=\"\">text</A>"));

    clips.Close();
    EXPECT_FALSE(ClipsWindowOpen);
}

TEST_F(MarkupWindow, ColouringAsksFirstAndLeavesNoFlagOrPanelBehind) {
    form->Editor->setPlainText(QStringLiteral("a <b>x</b> www.site b"));
    // The HTML form carries the character formats, so colouring is visible in it while the plain
    // text stays the same.
    const QString html = form->Editor->toHtml();
    {
        // Each block has its own scripted boxes, so the answers and the list of shown boxes start
        // afresh for the next command.
        testsupport::ScriptedMessageBoxes boxes;
        boxes.Answer(vcl::IDNO);
        form->CustomItem43Click(nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, form->LngSecurity3);
    }
    // Answering No must leave even the formatting untouched.
    EXPECT_EQ(form->Editor->toHtml(), html);
    {
        testsupport::ScriptedMessageBoxes boxes;
        boxes.Answer(vcl::IDYES);
        form->Button32Click(nullptr);
        EXPECT_EQ(boxes.shown.size(), 1u);
    }
    EXPECT_NE(form->Editor->toHtml(), html);
#ifdef ORVIK_EDITING_AREA
    EXPECT_FALSE(form->HighlightingActive);
#endif
    // The panel is not present in every window, so it is checked if found; it must be hidden again
    // once the colouring is done.
    if (auto* panel = form->findChild<vcl::TPanel*>(QStringLiteral("Panel5"))) {
        EXPECT_FALSE(panel->Visible());
    }
    {
        testsupport::ScriptedMessageBoxes boxes;
        boxes.Answer(vcl::IDYES);
        form->CustomItem55Click(nullptr);
    }
    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("a <b>x</b> www.site b"));
}
