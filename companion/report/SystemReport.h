#pragma once
// The system report: built line by line from the probes, saved as "report.log" in
// Windows-1251 with CR LF after every line.
#include "SystemProbes.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vaskel::report {

// The probes the report asks, behind one interface so that a test can give fixed answers.
class ISystemProbes {
public:
    virtual ~ISystemProbes() = default;
    virtual std::uint64_t MemoryLoadPercent() = 0;
    virtual std::uint64_t TotalPhysicalMemory() = 0;
    virtual std::uint64_t AvailablePhysicalMemory() = 0;
    virtual std::uint64_t TotalPageFile() = 0;
    virtual std::uint64_t AvailablePageFile() = 0;
    virtual std::uint64_t TotalVirtualMemory() = 0;
    virtual std::uint64_t AvailableVirtualMemory() = 0;
    virtual OsVersion OsVersionParts() = 0;
    virtual QString PlatformName() = 0;
    virtual QString OsVersionString() = 0;
    virtual QString WindowsFolder() = 0;
    virtual QString SystemFolder() = 0;
    virtual QString CurrentFolder() = 0;
    virtual QString ProcessorLevelText() = 0;
    virtual double MeasureCpuClock() = 0;
    virtual QString DriveTypeText(const QString& root) = 0;
    virtual QString ComputerNameText() = 0;
    virtual QString DefaultLanguageName() = 0;
    virtual QString VideoCardName() = 0;
    virtual int ListProcesses(TProcArray& names) = 0;
    virtual QString UserNameText() = 0;
    virtual OwnerInfo RegisteredOwnerInfo() = 0;
    virtual QString TodayText() = 0;  // today's date, the locale's short format
    // HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Windows NT\CurrentVersion", empty when absent.
    virtual QString CurrentVersionValue(const QString& name) = 0;
    virtual QString CurrentDriveSizeText() = 0;
    virtual QString SystemDriveSizeText() = 0;
};

// The machine's own answers.
class TMachineProbes : public ISystemProbes {
public:
    std::uint64_t MemoryLoadPercent() override;
    std::uint64_t TotalPhysicalMemory() override;
    std::uint64_t AvailablePhysicalMemory() override;
    std::uint64_t TotalPageFile() override;
    std::uint64_t AvailablePageFile() override;
    std::uint64_t TotalVirtualMemory() override;
    std::uint64_t AvailableVirtualMemory() override;
    OsVersion OsVersionParts() override;
    QString PlatformName() override;
    QString OsVersionString() override;
    QString WindowsFolder() override;
    QString SystemFolder() override;
    QString CurrentFolder() override;
    QString ProcessorLevelText() override;
    double MeasureCpuClock() override;
    QString DriveTypeText(const QString& root) override;
    QString ComputerNameText() override;
    QString DefaultLanguageName() override;
    QString VideoCardName() override;
    int ListProcesses(TProcArray& names) override;
    QString UserNameText() override;
    OwnerInfo RegisteredOwnerInfo() override;
    QString TodayText() override;
    QString CurrentVersionValue(const QString& name) override;
    QString CurrentDriveSizeText() override;
    QString SystemDriveSizeText() override;
};

// The report's lines, without line ends. progress gets the bar's position as the
// sections are done (3, 4, 5, 8, 18, 28, 38, 48, 58, 68).
QStringList BuildSystemReport(ISystemProbes& probes, const std::function<void(int)>& progress = {});

// Every line followed by CR LF.
QString ReportText(const QStringList& lines);

// Writes the report whole (Windows-1251, CR LF), replacing any earlier file; throws
// vcl::Exception when it cannot be written.
void SaveSystemReport(const QString& path, const QStringList& lines);

// The "FileVersion" entry of a file's version block; empty without one.
QString ReadFileVersionOf(const QString& fileName);
// "Auto-Report Error Editor v" + the main program's file version.
QString ReportMailSubject(const QString& programFolder);

inline constexpr const char* kReportFileName = "report.log";

} // namespace vaskel::report
