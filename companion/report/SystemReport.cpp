/*
 * Builds the system report as a list of lines, turns it into text and saves it in the Cp1251 code
 * page. BuildSystemReport gets its machine data solely through ISystemProbes, so another
 * implementation can supply fixed answers; TMachineProbes is the one that asks the real machine,
 * mostly by forwarding to the free functions of the same names. The lines then pass through
 * ReportText, which SaveSystemReport calls before encoding and writing. The last two functions
 * read a program file's version and make the mail subject from it.
 */
#include "SystemReport.h"

#include "text/Cp1251.h"
#include "vcl/SysUtils.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/VersionInfo.h"

#include <QDate>
#include <QLocale>
#include <QSaveFile>

namespace vaskel::report {

// The report:: prefix is needed in these forwarders: inside the class the bare name finds the
// member first, so the call would recurse without end.
std::uint64_t TMachineProbes::MemoryLoadPercent() { return report::MemoryLoadPercent(); }
std::uint64_t TMachineProbes::TotalPhysicalMemory() { return report::TotalPhysicalMemory(); }
std::uint64_t TMachineProbes::AvailablePhysicalMemory() { return report::AvailablePhysicalMemory(); }
std::uint64_t TMachineProbes::TotalPageFile() { return report::TotalPageFile(); }
std::uint64_t TMachineProbes::AvailablePageFile() { return report::AvailablePageFile(); }
std::uint64_t TMachineProbes::TotalVirtualMemory() { return report::TotalVirtualMemory(); }
std::uint64_t TMachineProbes::AvailableVirtualMemory() { return report::AvailableVirtualMemory(); }
OsVersion TMachineProbes::OsVersionParts() { return report::OsVersionParts(); }
QString TMachineProbes::PlatformName() { return report::PlatformName(); }
QString TMachineProbes::OsVersionString() { return report::OsVersionString(); }
QString TMachineProbes::WindowsFolder() { return report::WindowsFolder(); }
QString TMachineProbes::SystemFolder() { return report::SystemFolder(); }
QString TMachineProbes::CurrentFolder() { return report::CurrentFolder(); }
QString TMachineProbes::ProcessorLevelText() { return report::ProcessorLevelText(); }
double TMachineProbes::MeasureCpuClock() { return report::MeasureCpuClock(); }
QString TMachineProbes::DriveTypeText(const QString& root) { return report::DriveTypeText(root); }
QString TMachineProbes::ComputerNameText() { return report::ComputerNameText(); }
QString TMachineProbes::DefaultLanguageName() { return report::DefaultLanguageName(); }
QString TMachineProbes::VideoCardName() { return report::VideoCardName(); }
// Picks the form that lists full executable paths, not the one with short names and a cap of 1000.
int TMachineProbes::ListProcesses(TProcArray& names) { return ListProcessesPsapi(names); }
QString TMachineProbes::UserNameText() { return report::UserNameText(); }
OwnerInfo TMachineProbes::RegisteredOwnerInfo() { return report::RegisteredOwnerInfo(); }
QString TMachineProbes::TodayText() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }
// Follows the process's current folder at the time of the call, so a change of folder can change
// the drive measured.
QString TMachineProbes::CurrentDriveSizeText() { return DriveSizeText(report::CurrentFolder()); }
// The file system the system itself lives on.
QString TMachineProbes::SystemDriveSizeText() { return DriveSizeText(QStringLiteral("/")); }

// A stored value wins if it is not empty. Only "RegisteredOwner" and "BuildLab" have a substitute;
// any other name without a stored value gives an empty text.
QString TMachineProbes::CurrentVersionValue(const QString& name) {
    QString value;
    win::TRegistry reg;
    reg.RootKey = win::HKEY::LocalMachine;
    if (reg.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"))) {
        value = reg.ReadString(name);
        reg.CloseKey();
    }
    // What the system itself tells in place of values no installer wrote here.
    if (value.isEmpty() && name == QLatin1String("RegisteredOwner")) value = report::RegisteredOwnerInfo().owner;
    if (value.isEmpty() && name == QLatin1String("BuildLab")) value = DistributionBuild();
    return value;
}

// Runs synchronously and calls progress, if one is given, on the calling thread between sections.
// Positions only rise, from 3 to 68, so the rest of the scale is left to the caller. The order of
// the appends is the layout of the report, and an empty line closes each section but the last.
QStringList BuildSystemReport(ISystemProbes& p, const std::function<void(int)>& progress) {
    auto step = [&](int position) {
        if (progress) progress(position);
    };
    step(3);
    step(4);
    step(5);
    // These three are fetched before the first section but printed only under "Addition #2".
    const QString today = p.TodayText();
    const QString registryOwner = p.CurrentVersionValue(QStringLiteral("RegisteredOwner"));
    const QString buildLab = p.CurrentVersionValue(QStringLiteral("BuildLab"));
    step(8);

    QStringList r;
    // The percent sign standing alone after the marker is not a marker itself, so arg() leaves it
    // in place: a load of 67 prints "Memory Usage: 67 %".
    r << QStringLiteral("Memory") << QStringLiteral(" Memory Usage: %1 %").arg(p.MemoryLoadPercent())
      << QStringLiteral(" RAM: %1 bytes").arg(p.TotalPhysicalMemory())
      << QStringLiteral(" Free RAM: %1 bytes").arg(p.AvailablePhysicalMemory())
      << QStringLiteral(" Page: %1 bytes").arg(p.TotalPageFile())
      << QStringLiteral(" Free Page: %1 bytes").arg(p.AvailablePageFile())
      << QStringLiteral(" Virtual: %1 bytes").arg(p.TotalVirtualMemory())
      << QStringLiteral(" Free Virtual: %1 bytes").arg(p.AvailableVirtualMemory()) << QString();
    step(18);

    // Asked once, so the build number and the version text in this section come from the same
    // answer.
    const OsVersion os = p.OsVersionParts();
    r << QStringLiteral("System") << QStringLiteral(" Build OS: %1").arg(os.build) << QStringLiteral(" ") + os.text
      << QStringLiteral(" Platform: ") + p.PlatformName() << QString();
    r << QStringLiteral("Folders") << QStringLiteral(" Win Dir: ") + p.WindowsFolder()
      << QStringLiteral(" Sys Dir: ") + p.SystemFolder() << QStringLiteral(" Current Dir: ") + p.CurrentFolder()
      << QString();
    step(28);

    // With TMachineProbes on x86 the clock measurement holds this section for about half a second,
    // and progress rests at 28 meanwhile.
    r << QStringLiteral("Hardware") << QStringLiteral(" Processor Level: ") + p.ProcessorLevelText()
      << QStringLiteral(" CPU: ") + CpuClockText(p.MeasureCpuClock()) + QStringLiteral(" MHz");
    // Always gives seven lines, A to G. With TMachineProbes and two data volumes, A and B are
    // described and C to G say that the path does not exist.
    for (char letter = 'A'; letter <= 'G'; ++letter) {
        const QString drive = QStringLiteral("%1:").arg(QChar(letter));
        // The drive text is appended after arg() has run, so percent signs in a mount point are
        // left alone.
        r << QStringLiteral(" Drive %1 ").arg(drive) + p.DriveTypeText(drive);
    }
    r << QStringLiteral(" Computer Name: ") + p.ComputerNameText()
      << QStringLiteral(" KeyBoard Language: ") + p.DefaultLanguageName()
      << QStringLiteral(" Video Card: ") + p.VideoCardName() << QString();
    step(38);

    TProcArray processes;
    const int count = p.ListProcesses(processes);
    r << QStringLiteral("Processes") << QStringLiteral(" Processes run: %1").arg(count);
    // Both bounds are needed because the count and the list come separately from the probe: a
    // count above the list's size must not index past its end. The line above prints the count as
    // returned.
    for (int i = 0; i < count && i < processes.size(); ++i) r << QStringLiteral(" ") + processes[i];
    r << QString();
    step(48);

    const OwnerInfo owner = p.RegisteredOwnerInfo();
    r << QStringLiteral("Addition #2") << QStringLiteral(" User Name: ") + p.UserNameText()
      << QStringLiteral(" Registered Owner: ") + owner.owner
      << QStringLiteral(" Registered Organization: ") + owner.organization
      << QStringLiteral(" OS: ") + p.OsVersionString() << QStringLiteral(" Time and Data: ") + today
      << QStringLiteral(" User Name (Registry): ") + registryOwner << QStringLiteral(" Build Lab: ") + buildLab
      << QString();
    step(58);

    r << QStringLiteral("Addition #3") << QStringLiteral(" Current drive size: ") + p.CurrentDriveSizeText()
      << QStringLiteral(" Drive C: size: ") + p.SystemDriveSizeText();
    step(68);
    return r;
}

// The last line gets its CR LF too: "a" and "b" become "a\r\nb\r\n", and an empty list gives an
// empty text.
QString ReportText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failed open or
// write leaves an earlier report at this path untouched. Failures throw vcl::Exception with the
// path and the system's reason.
void SaveSystemReport(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    const QByteArray bytes = text::ToCp1251(ReportText(lines));
    // The order counts: commit runs only after a successful open and a complete write, and a short
    // write is treated as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw vcl::Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

QString ReadFileVersionOf(const QString& fileName) {
    // Looks in one fixed string table of the version resource; a version stored under another
    // language block is not searched for.
    return win::TVersionInfo(fileName).Value(QStringLiteral("StringFileInfo\\041904E3\\FileVersion"));
}

// Folder and file name are joined without adding a separator here. The version is read from the
// program file on each call.
QString ReportMailSubject(const QString& programFolder) {
    return QStringLiteral("Auto-Report Error Editor v") +
           ReadFileVersionOf(programFolder + win::ModuleFileName(QStringLiteral("orvik.exe")));
}

} // namespace vaskel::report
