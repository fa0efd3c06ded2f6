// The tools around the editor, reached from the main window's menus: calendar, calculator,
// error report, new-page wizard.
#include "Journey.h"

#include "text/Cp1251.h"
#include "win/IniFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using testsupport::Journey;

TEST(Calendar, ShowsTheNoteOfTodayFromTheDayNotesOfTheLanguage) {
    Journey j;
    // Start comes first in each journey, since the files, menus and keys used afterwards belong to
    // the running program.
    j.Start();
    // What the shipped day notes say of today, or their "no notes" text.
    const win::TIniFile notes(j.File(QStringLiteral("KalendarDay_Russian.ini")));
    const QDate today = QDate::currentDate();
    // The section name is the English month name whatever the system locale is, so 5 March is
    // looked up in section "March" under the key "05.03.", with the closing dot.
    const QString month = QLocale(QLocale::English).standaloneMonthName(today.month());
    QString expected = notes.ReadString(month, today.toString(QStringLiteral("dd.MM.")), QString());
    if (expected.isEmpty()) expected = notes.ReadString(QStringLiteral("NoDay"), QStringLiteral("NoDay"), QString());

    QString shown;
    bool opened = false;
    // The handler has to be queued before the menu call: the checks right after that call already
    // rely on what it recorded. If no dialog came up, opened stays false and the test stops there.
    j.modals.Then([&](vcl::TForm& form) {
        opened = true;
        if (auto* note = form.findChild<QTextEdit*>(QStringLiteral("Label1"))) shown = note->toPlainText();
        form.SetModalResult(vcl::mrCancel);
    });
    j.Menu(QStringLiteral("CustomItem124"));
    ASSERT_TRUE(opened);
    // contains() is true for an empty string, so without this check an empty note would pass
    // whenever the expected text is empty too.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.contains(expected)) << shown.toStdString() << " / " << expected.toStdString();
    j.Exit();
}

TEST(Calculator, EvaluatesWhatIsTypedAndClosesBackToTheEditor) {
    Journey j;
    j.Start();
    struct Case {
        // The expected results are whole numbers or 0.25, which a double holds exactly, so the
        // comparison below can use == without a tolerance.
        const char* typed;
        double result;
    } cases[] = {{"12*3", 36}, {"2+3*4", 14}, {"1/4", 0.25}, {"(1+2)*(3+4)", 21}};
    // The calculator is opened afresh for each expression, so nothing typed for one case can carry
    // over through this loop's window.
    for (const Case& c : cases) {
        QString display;
        j.modals.Then([&](vcl::TForm& w) {
            EXPECT_EQ(w.objectName(), QStringLiteral("Orvik_Calc_Enginer"));
            QTest::keyClicks(&w, QString::fromLatin1(c.typed));
            QTest::keyClick(&w, Qt::Key_Return);
            // The display must be read while the window is still there, after Return has evaluated
            // the input and before Close.
            if (auto* edit = w.findChild<QLineEdit*>(QStringLiteral("Memo1"))) display = edit->text();
            w.Close();
        });
        j.Menu(QStringLiteral("N17"));
        // The display writes the exponent of the decimal unit with "e" (25e-2).
        bool ok = false;
        const double shown = display.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        EXPECT_TRUE(ok && shown == c.result) << c.typed << " shows " << display.toStdString();
    }
    EXPECT_TRUE(j.Window().isVisible());
    j.Exit();
}

TEST(ErrorReport, WritesTheSystemReportIntoTheProgramFolder) {
    Journey j;
    j.Start();
    const QString report = j.File(QStringLiteral("report.log"));
    // A report left from an earlier run would satisfy the existence check below, so it goes first.
    QFile::remove(report);
    bool editorShown = false;
    // The report window gathers the report on its own; then the mail editor comes up.
    j.modals.Then([&](vcl::TForm& report) {
        EXPECT_EQ(report.objectName(), QStringLiteral("InfoSys"));
        // Waits at most 200 times 50 ms, about 10 seconds, and qWait keeps events running so that
        // the window can finish its work. Running out of time is not an error here; the missing
        // report would show it later.
        for (int i = 0; i < 200 && report.isVisible(); ++i) QTest::qWait(50);
    });
    j.modals.Then([&](vcl::TForm& editor) {
        editorShown = editor.objectName() == QLatin1String("frmMessageEditor");
        editor.SetModalResult(vcl::mrCancel);
    });
    // One key press brings up both windows in turn, so both handlers are queued beforehand, in the
    // order in which the windows appear.
    j.Key(QKeySequence(Qt::Key_F2));
    EXPECT_TRUE(editorShown);
    ASSERT_TRUE(QFileInfo::exists(report));
    const QString text = text::FromCp1251(testsupport::ReadFile(report));
    EXPECT_TRUE(text.contains(QStringLiteral("MHz"))) << text.left(400).toStdString();
    j.Exit();
}

TEST(PageWizard, ANewPageOpensInTheMarkupEditor) {
    Journey j;
    j.Start();
    const QString page = j.Documents() + QStringLiteral("start.html");
    // With the page gone beforehand, its existence later proves that the wizard created it.
    QFile::remove(page);
    bool shown = false;
    j.modals.Then([&](vcl::TForm& wizard) {
        shown = wizard.objectName() == QLatin1String("Web");
        auto* name = wizard.findChild<QLineEdit*>(QStringLiteral("Namehtml"));
        // A failed ASSERT inside the lambda leaves only the lambda. The test body goes on and
        // stops at its own check that the page exists.
        ASSERT_NE(name, nullptr);
        name->selectAll();
        QTest::keyClicks(name, page);
        auto* create = wizard.findChild<QWidget*>(QStringLiteral("Button1"));
        ASSERT_NE(create, nullptr);
        QTest::mouseClick(create, Qt::LeftButton);
    });
    j.Menu(QStringLiteral("CustomItem48"));
    j.Idle(300);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QFileInfo::exists(page));
    EXPECT_TRUE(j.MarkupVisible());
    EXPECT_TRUE(j.Text().contains(QStringLiteral("<html"), Qt::CaseInsensitive)) << j.Text().left(200).toStdString();
    EXPECT_TRUE(j.Caption().contains(QStringLiteral("start.html"))) << j.Caption().toStdString();
    // What the user types lands in the page on disk.
    j.Key(QKeySequence(QStringLiteral("Ctrl+End")));
    // The cursor was moved to the end first, so the typed comment follows the generated markup
    // instead of splitting it.
    j.Type(QStringLiteral("<!-- mine -->"));
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(testsupport::ReadFile(page).contains("<!-- mine -->"));
    j.Exit();
}
