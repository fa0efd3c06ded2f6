/*
 * Follows the text of the Office import filters on its way to six stored converter numbers.
 * BuildConverterList() turns the text into one line per converter, DetectConverterIndexes()
 * searches those lines, and RunConverterDetection() covers the whole search and writes its result
 * to the options file. ReadConverterIndexes() and StoreConverterIndexes() then bring the numbers
 * from the file into the program's option variables.
 */
#include "TestEnvironment.h"
#include "documents/DocumentGlobals.h"
#include "documents/saveas/OfficeConverters.h"
#include "main/options/OptionsFile.h"
#include "win/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace documents;

namespace {

class FakeConverters : public IOfficeConverters {
public:
    explicit FakeConverters(QString text) : text_(std::move(text)) {}
    QString ImportFilterText() const override {
        ++reads;
        return text_;
    }
    mutable int reads = 0;

private:
    QString text_;
};

// Installs fake converters for one test.
struct Installed {
    // The pointer is passed on without ownership, so the converters have to outlive this object:
    // declare them first, as locals are destroyed in reverse order.
    explicit Installed(const IOfficeConverters* c) { SetOfficeConvertersForTesting(c); }
    ~Installed() { SetOfficeConvertersForTesting(nullptr); }
};

const QString kOffice = QStringLiteral(
    "Recover Text from Any File|*.*|"
    "Word 97-2003 Document|*.doc|"
    "Word 6.0/95|*.doc|"
    "Windows Write|*.wri|"
    "Word 2007 Document|*.docx;*.docm");

QString optionValue(const char* key) {
    // Looks in the file itself, not in the option variables; <missing> tells an absent key from a
    // stored value.
    return win::TIniFile(options::OptionsFilePath())
        .ReadString(QStringLiteral("Coding_Text_Office"), QString::fromLatin1(key), QStringLiteral("<missing>"));
}

} // namespace

TEST(ConverterList, OneConverterPerLineAndTheLastOneUnclosed) {
    // The separators take turns: the first becomes " (", the next ")" and a line end. Nothing
    // follows the last mask, so its bracket stays open.
    EXPECT_EQ(BuildConverterList(kOffice),
              (QStringList{QStringLiteral("Recover Text from Any File (*.*)"), QStringLiteral("Word 97-2003 Document (*.doc)"),
                           QStringLiteral("Word 6.0/95 (*.doc)"), QStringLiteral("Windows Write (*.wri)"),
                           QStringLiteral("Word 2007 Document (*.docx;*.docm")}));
    EXPECT_EQ(BuildConverterList(QString()), QStringList{QString()});
}

TEST(ConverterList, OnlyTheFirst601PositionsAreTurnedIntoLines) {
    // Each entry is 100 characters with its "|" separators; positions shift as "|" becomes ")\n".
    QStringList entries;
    // Once converted, an entry takes 92 + 2 + 4 + 2 = 100 characters, so 601 positions hold six
    // whole entries. Converters left joined in the last line share its index.
    for (int i = 0; i < 10; ++i) entries << QStringLiteral("Conv%1").arg(i, 2, 10, QLatin1Char('0')).leftJustified(92, QLatin1Char('x')) + QStringLiteral("|*.c%1").arg(i);
    const QStringList lines = BuildConverterList(entries.join(QLatin1Char('|')));
    ASSERT_GE(lines.size(), 2);
    EXPECT_LT(lines.size(), 10);
    EXPECT_TRUE(lines.last().contains(QLatin1Char('|')));   // later converters stay joined
    EXPECT_TRUE(lines.last().contains(QStringLiteral("*.c9")));
    EXPECT_EQ(FirstLineContaining(lines, QStringLiteral("*.c9")), lines.size() - 1);
    EXPECT_FALSE(lines.first().contains(QLatin1Char('|')));
}

TEST(ConverterDetection, RulesOfTheSixIndexes) {
    // The numbers stand for Import_doc_normal, Import_doc_95, Import_wri, Import_all_text_open,
    // Import_docx and Import_docm, in this order. They count lines from 0, and -1 means not found.
    // One line may serve two: *.docx;*.docm gives 4 twice.
    struct Case { const char* text; ConverterIndexSet expected; } cases[] = {
        {"", {-1, -1, -1, -1, -1, -1}},
        {"Recover Text from Any File|*.*|Word 97-2003 Document|*.doc|Word 6.0/95|*.doc|Windows Write|*.wri|Word 2007|*.docx;*.docm",
         {1, 2, 3, 0, 4, 4}},
        // No text recovery: only that index is missing.
        {"Word 97|*.doc|Word 6.0|*.doc|Write|*.wri|Word 2007|*.docx|Word 2007 macro|*.docm", {0, 1, 2, -1, 3, 4}},
        // Two "word 97" lines: the later wins; two "*.docx" lines: the earlier wins.
        {"WORD 97 a|*.doc|Word 2007 a|*.docx|word 97 B|*.doc|Word 2007 b|*.docx", {2, -1, -1, -1, 1, -1}},
        // "*.docx" contains "*.doc": a Word 97 name with only *.docx still counts.
        {"Word 97 new|*.docx", {0, -1, -1, -1, 0, -1}},
        // A word in the masks part does not need the mask on another line.
        {"Text|*.txt|Word 6|*.rtf", {-1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectConverterIndexes(BuildConverterList(QString::fromUtf8(c.text))), c.expected) << c.text;
}

TEST(ConverterDetection, NoneInstalledWritesMinusOneForEveryKey) {
    // Old values go into the file first, to show that a search without result overwrites them.
    testsupport::WriteProgramFile(QStringLiteral("Options_Orvik.1.ini"),
                                  "[Coding_Text_Office]\r\nImport_doc_normal=3\r\nImport_all_text_open=5\r\n");
    const ConverterIndexSet found = RunConverterDetection();
    EXPECT_EQ(found, (ConverterIndexSet{-1, -1, -1, -1, -1, -1}));
    for (const char* key : {"Import_doc_normal", "Import_doc_95", "Import_wri", "Import_all_text_open", "Import_docx", "Import_docm"})
        EXPECT_EQ(optionValue(key), QStringLiteral("-1")) << key;
    // With 5 in the variables beforehand, a -1 found there afterwards must have come from the
    // file.
    StoreConverterIndexes({5, 5, 5, 5, 5, 5});
    StoreConverterIndexes(ReadConverterIndexes());
    EXPECT_EQ(OptCodingTextOfficeImportAllTextOpen, -1);
    EXPECT_EQ(OptCodingTextOfficeImportDocm, -1);
}

TEST(ConverterDetection, InstalledConvertersAreReadOnceAndWritten) {
    FakeConverters office(kOffice);
    Installed installed(&office);
    EXPECT_EQ(RunConverterDetection(), (ConverterIndexSet{1, 2, 3, 0, 4, 4}));
    EXPECT_EQ(optionValue("Import_doc_95"), QStringLiteral("2"));
    EXPECT_EQ(optionValue("Import_all_text_open"), QStringLiteral("0"));
    RunConverterDetection();
    EXPECT_EQ(office.reads, 1);  // the list stays fixed for the run
}

TEST(ConverterDetection, MissingKeysReadAsTheirDefaults) {
    // An absent key gives its own default, unlike the -1 written when a search finds nothing.
    EXPECT_EQ(ReadConverterIndexes(), (ConverterIndexSet{3, 2, 1, 5, 7, 1}));
}

TEST(ConverterDetection, AFailingWriteEndsTheDetectionAndKeepsEarlierKeys) {
    testsupport::WriteProgramFile(QStringLiteral("Options_Orvik.1.ini"), "[Coding_Text_Office]\r\nImport_wri=4\r\n");
    const QString folder = testsupport::ProgramFolder();
    // The folder loses its write permission, not the file; the execute permission stays so that
    // files inside can still be reached.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Restore {
        QString folder;
        // Runs when the test skips or fails too, so the folder doesn't stay read-only for later
        // tests.
        ~Restore() { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    } restore{folder};
    if (QFileInfo(folder).isWritable()) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_THROW(RunConverterDetection(), win::EIniFileException);
    // Write access comes back before the file is read; the destructor sets the same permissions
    // once more without effect.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(optionValue("Import_wri"), QStringLiteral("4"));
}
