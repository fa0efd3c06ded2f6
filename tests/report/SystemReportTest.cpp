// The system report: its lines from fixed probe answers, the saved file and the subject.
#include "ReportTestSupport.h"

#include "text/Cp1251.h"
#include "vcl/SysUtils.h"
#include "win/Registry.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace vaskel::report;
using reporttest::FixedProbes;

// The whole report as FixedProbes should produce it. Headings start at the margin and values are
// indented by one space; an empty string separates sections. There are 50 lines here, two of them
// process names, which is where the 48 fixed lines in the live test come from.
const char* const kExpectedReport[] = {
    "Memory",
    " Memory Usage: 42 %",
    " RAM: 8589934592 bytes",
    " Free RAM: 4294967296 bytes",
    " Page: 1000 bytes",
    " Free Page: 999 bytes",
    " Virtual: 140737488351232 bytes",
    " Free Virtual: 140737000000000 bytes",
    "",
    "System",
    " Build OS: 76",
    " OS Version 6.1 build No 76",
    " Platform: Linux",
    "",
    "Folders",
    " Win Dir: n/a",
    " Sys Dir: /usr/lib/x86_64-linux-gnu",
    " Current Dir: /home/анна",
    "",
    "Hardware",
    " Processor Level: Pentium Pro",
    " CPU: 2893.5 MHz",
    " Drive A: Path does not exists",
    " Drive B: Path does not exists",
    " Drive C: Fixed",
    " Drive D: Path does not exists",
    " Drive E: Path does not exists",
    " Drive F: Path does not exists",
    " Drive G: Path does not exists",
    " Computer Name: box",
    " KeyBoard Language: Russian (Russia)",
    " Video Card: HDMI-1",
    "",
    "Processes",
    " Processes run: 2",
    " /usr/bin/one",
    " Unknown",
    "",
    "Addition #2",
    " User Name: anna",
    " Registered Owner: Anna",
    " Registered Organization: Home",
    " OS: 6.1 (76.Debian GNU/Linux 12 (bookworm))",
    " Time and Data: 05.03.2024",
    " User Name (Registry): ",
    " Build Lab: lab",
    "",
    "Addition #3",
    " Current drive size: 1024 MB",
    " Drive C: size: 102400 MB",
};

// The table holds Cyrillic text, so the literals are decoded as UTF-8.
QStringList Expected() {
    QStringList lines;
    for (const char* l : kExpectedReport) lines << QString::fromUtf8(l);
    return lines;
}

TEST(SystemReport, LinesFollowTheFixedOrderWithTheProbeValues) {
    FixedProbes probes;
    // The lines are compared as a whole, so one different decimal separator in the CPU line would
    // fail the entire test.
    if (QLocale::system().decimalPoint() != QStringLiteral(".")) GTEST_SKIP() << "the clock line uses the locale's separator";
    std::vector<int> progress;
    const QStringList lines = BuildSystemReport(probes, [&](int p) { progress.push_back(p); });
    EXPECT_EQ(lines, Expected());
    // The progress steps are part of what callers rely on: ten rising values, the last being 68.
    // The extra brackets keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(progress, (std::vector<int>{3, 4, 5, 8, 18, 28, 38, 48, 58, 68}));
}

TEST(SystemReport, SectionsAreSeparatedByOneEmptyLineAndTheTextEndsWithCrLf) {
    FixedProbes probes;
    // Zero processes is the edge case: the section then consists of its heading and the count
    // alone.
    for (int processCount : {0, 1, 3}) {
        probes.processes.clear();
        for (int i = 0; i < processCount; ++i) probes.processes << QStringLiteral("Unknown");
        const QStringList lines = BuildSystemReport(probes);
        // A heading is the first line or any line after an empty one. Two empty lines in a row
        // would put an empty string into this list and fail the comparison.
        QStringList heads;
        for (int i = 0; i < lines.size(); ++i)
            if (i == 0 || lines[i - 1].isEmpty()) heads << lines[i];
        EXPECT_EQ(heads, (QStringList{"Memory", "System", "Folders", "Hardware", "Processes", "Addition #2", "Addition #3"}));
        // Seven sections need six separators, and no empty line follows the last section.
        EXPECT_EQ(lines.count(QString()), 6);
        EXPECT_TRUE(lines.contains(QStringLiteral(" Processes run: %1").arg(processCount)));
        EXPECT_EQ(lines.count(QStringLiteral(" Unknown")), processCount);
        const QString text = ReportText(lines);
        EXPECT_TRUE(text.endsWith(QStringLiteral(" Drive C: size: 102400 MB\r\n")));
        // Every line is terminated, the last included, so there are as many line ends as lines.
        // The equal count of plain line feeds proves that each belongs to a CRLF pair.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), lines.size());
        EXPECT_EQ(text.count('\n'), lines.size()) << "no bare line feeds";
    }
}

TEST(SystemReport, TheMachinesOwnReportHasEveryLine) {
    TMachineProbes machine;
    const QStringList lines = BuildSystemReport(machine);
    const int processes = lines.indexOf(QStringLiteral("Processes"));
    ASSERT_GT(processes, 0);
    // The count follows the heading directly, and the names follow the count. The number is parsed
    // back from the text because the set of running processes changes between calls.
    const int count = lines[processes + 1].mid(QStringLiteral(" Processes run: ").size()).toInt();
    EXPECT_GT(count, 0);
    // The sum catches a dropped or doubled line anywhere. With two processes it is 50; the empty
    // line then sits four lines after the "Processes" heading and "Addition #2" five after it.
    EXPECT_EQ(lines.size(), 48 + count);
    EXPECT_EQ(lines[processes + 2 + count], QString());
    EXPECT_EQ(lines.indexOf(QStringLiteral("Addition #2")), processes + 3 + count);
    EXPECT_TRUE(lines.contains(QStringLiteral(" Platform: Linux")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Drive A: ") + DriveTypeText(QStringLiteral("A:"))));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Win Dir: ") + WindowsFolder()));
    EXPECT_FALSE(lines.contains(QStringLiteral(" Win Dir: n/a")));
    EXPECT_FALSE(lines.contains(QStringLiteral(" Build Lab: ")));  // the distribution's build is there
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral(" Drive C: size: ")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" MB")));
}

TEST(SystemReport, RegistryValuesComeFromTheNtKeyOfTheStore) {
    TMachineProbes machine;
    // Without the values: what the system itself tells.
    EXPECT_EQ(machine.CurrentVersionValue(QStringLiteral("BuildLab")), DistributionBuild());
    EXPECT_EQ(machine.CurrentVersionValue(QStringLiteral("RegisteredOwner")), RegisteredOwnerInfo().owner);
    {
        win::TRegistry reg;
        reg.RootKey = win::HKEY::LocalMachine;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"), true));
        reg.WriteString(QStringLiteral("BuildLab"), QStringLiteral("2600.xpsp"));
        reg.WriteString(QStringLiteral("RegisteredOwner"), QStringLiteral("Owner"));
    }
    EXPECT_EQ(machine.CurrentVersionValue(QStringLiteral("BuildLab")), QStringLiteral("2600.xpsp"));
    EXPECT_EQ(machine.CurrentVersionValue(QStringLiteral("RegisteredOwner")), QStringLiteral("Owner"));
    // A name without a stored value or a fallback gives an empty string.
    EXPECT_EQ(machine.CurrentVersionValue(QStringLiteral("Missing")), QString());
}

TEST(SystemReport, FileIsWindows1251WithCrLfAndReplacesAnEarlierOne) {
    const QString path = testsupport::ProgramFolder() + QStringLiteral("report.log");
    // The earlier file is far longer than the new one, so any bytes left over from it would show
    // in the comparison.
    testsupport::WriteProgramFile(QStringLiteral("report.log"), QByteArray(100000, 'x'));
    SaveSystemReport(path, {QStringLiteral("Memory"), QStringLiteral(" Current Dir: /home/анна"), QString()});
    // Each Cyrillic letter takes one byte in this encoding, against two in UTF-8. The final empty
    // line still gets its own line end, hence the two CRLF pairs at the close.
    EXPECT_EQ(testsupport::ReadProgramFile(QStringLiteral("report.log")),
              QByteArray("Memory\r\n Current Dir: /home/") + text::ToCp1251(QStringLiteral("анна")) + "\r\n\r\n");
}

TEST(SystemReport, AFileThatCannotBeWrittenIsAnError) {
    QDir(testsupport::ProgramFolder()).mkdir(QStringLiteral("report.log"));  // a folder in the way
    EXPECT_THROW(SaveSystemReport(testsupport::ProgramFolder() + QStringLiteral("report.log"), {QStringLiteral("x")}),
                 vcl::Exception);
    // Missing parent folders are not created; the failure reaches the caller as an exception.
    EXPECT_THROW(SaveSystemReport(testsupport::ProgramFolder() + QStringLiteral("no/such/report.log"), {QStringLiteral("x")}),
                 vcl::Exception);
}

TEST(SystemReport, SubjectCarriesTheMainProgramsFileVersion) {
    const QString folder = testsupport::ProgramFolder();
    // Without a readable version the subject is still usable and simply ends after the "v".
    EXPECT_EQ(ReportMailSubject(folder), QStringLiteral("Auto-Report Error Editor v")) << "no main program";
    testsupport::WriteProgramFile(QStringLiteral("orvik"), "not an ELF file");
    EXPECT_EQ(ReportMailSubject(folder), QStringLiteral("Auto-Report Error Editor v")) << "no version block";
    // Any deliverable carries a block; the library's version is known.
    QFile::remove(folder + QStringLiteral("orvik"));
    // QFile::copy refuses to overwrite an existing file, so the dummy program has to be removed
    // first.
    ASSERT_TRUE(QFile::copy(testsupport::BuiltProgramFolder() + QStringLiteral("libvaskel.so"), folder + QStringLiteral("orvik")));
    EXPECT_EQ(ReadFileVersionOf(folder + QStringLiteral("orvik")), QStringLiteral("2.7.0.0"));
    EXPECT_EQ(ReportMailSubject(folder), QStringLiteral("Auto-Report Error Editor v2.7.0.0"));
}

} // namespace
