// A window with the page editor and a sample document, for looking at the surface:
// pageview_demo [zoom percent] [normal|web|page]
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/Rulers.h"
#include "richview/SpellMarks.h"

#include <QApplication>
#include <QMainWindow>
#include <QTextBlock>
#include <QGridLayout>

using namespace richview;

// Builds a sample document of twelve chapters, puts an editor with two rulers around it in a
// window, applies the arguments and enters the event loop. Text and paragraph format are set
// through cursors on the document, while view mode, spelling and zoom go through the editor. The
// document is declared before the window, so it outlives the editor the window owns.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TRichDocument doc;
    QTextCursor c = doc.TextCursor();
    QTextCharFormat h;
    h.setFontFamilies({QStringLiteral("Arial")});
    h.setFontPointSize(18);
    h.setFontWeight(QFont::Bold);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Times New Roman")});
    body.setFontPointSize(12);
    for (int s = 1; s <= 12; ++s) {
        c.insertText(QStringLiteral("Chapter %1").arg(s), h);
        c.insertBlock();
        for (int p = 0; p < 6; ++p) {
            c.insertText(QStringLiteral("This is paragraph %1 of chapter %2. The quick brown fox jumps over the lazy dog; "
                                        "a page editor shows the text as it will be printed, page after page, with "
                                        "margins, a header and a footer distance. Mispeled wurds are underlined.")
                             .arg(p + 1)
                             .arg(s),
                         body);
            c.insertBlock();
        }
    }
    // Filling in the sample text should not count as a change by the user.
    doc.SetModified(false);

    QMainWindow w;
    auto* editor = new TPageEditor(&doc);
    auto* area = new QWidget;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* corner = new QWidget;
    // Fills the grid cell where the two rulers meet.
    corner->setFixedSize(26, 26);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(new THorizontalRuler(editor), 0, 1);
    grid->addWidget(new TVerticalRuler(editor), 1, 0);
    grid->addWidget(editor, 1, 1);
    w.setCentralWidget(area);
    {
        // some indents and tabs for the ruler to show
        QTextCursor p(doc.Document()->findBlockByNumber(1));
        QTextBlockFormat f;
        f.setLeftMargin(30);
        f.setTextIndent(40);
        f.setRightMargin(20);
        f.setTabPositions({QTextOption::Tab(200, QTextOption::LeftTab), QTextOption::Tab(400, QTextOption::RightTab)});
        p.mergeBlockFormat(f);
        doc.SetTextCursor(p);
    }
    w.resize(1240, 980);
    const QStringList args = app.arguments();
    // The view word is read only as the second argument, so a zoom has to come before it. Any
    // other word leaves the view unchanged.
    if (args.size() > 2) {
        if (args[2] == u"normal") editor->SetViewMode(TViewMode::Normal);
        if (args[2] == u"web") editor->SetViewMode(TViewMode::Web);
    }
    editor->LiveSpelling()->SetCheck([](const QString& word) { return word == u"Mispeled" || word == u"wurds"; });
    editor->LiveSpelling()->Start();
    w.show();
    // Text that is not a number converts to 0.
    editor->SetZoomPercent(args.size() > 1 ? args[1].toDouble() : 100);
    w.activateWindow();
    editor->setFocus();
    return app.exec();
}
