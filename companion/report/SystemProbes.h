#pragma once
// Small stateless questions about the machine, answered as the system report prints them.
// Each falls back to an empty or fixed text when the system cannot answer.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vaskel::report {

using TProcArray = QStringList;

// Memory, in bytes (the load in percent). Page file is the swap space; the virtual
// figures are this process's user address space and what of it is not mapped.
std::uint64_t MemoryLoadPercent();
std::uint64_t TotalPhysicalMemory();
std::uint64_t AvailablePhysicalMemory();
std::uint64_t TotalPageFile();
std::uint64_t AvailablePageFile();
std::uint64_t TotalVirtualMemory();
std::uint64_t AvailableVirtualMemory();

// Figures of /proc/meminfo ("MemTotal" etc.) in bytes; 0 for a missing field.
struct MemInfo {
    std::uint64_t total = 0, available = 0, swapTotal = 0, swapFree = 0;
    std::uint64_t LoadPercent() const;
};
MemInfo ParseMemInfo(const QByteArray& text);

struct OsVersion {
    int major = 0, minor = 0, build = 0;
    QString text;  // OsVersionText
};
// The kernel release ("6.1.0-18-amd64") as major, minor and build (the third number).
OsVersion OsVersionParts();
OsVersion ParseKernelRelease(const QString& release);
QString OsVersionText();
// The kernel's name ("Linux").
QString PlatformName();
// "%d.%d (%d.%s)" with the distribution's name in place of the service pack.
QString OsVersionString();

// The folders a support engineer asks for first: the user's home folder in place of the
// Windows folder, the (host's) program folder in place of the system folder.
QString WindowsFolder();
QString SystemFolder();
QString CurrentFolder();

// The x86 family number worded as the report words it; other levels as their number.
QString ProcessorLevelText();
QString ProcessorLevelName(int level);
// The processor's time-stamp clock in MHz, measured over about half a second.
double MeasureCpuClock();
// General floating-point text with the locale's decimal separator, at most 15 digits.
QString CpuClockText(double mhz);

// The kind of a root path: "Path does not exists" when there is none, else "Fixed",
// "Removable", "Remote", "CD-ROM", "RAMDisk" or "?". A drive letter ("A:", "B:", ...)
// stands for the mounted file systems that hold data, in mount order: the kind, the mount
// point, the file system type and the size ("Fixed / (ext4, 102400 MB)").
QString DriveTypeText(const QString& root);
// The file systems behind the drive letters: mount points, pseudo file systems left out.
QStringList DataMountPoints();
enum class DriveKind { Unknown = 0, NoRoot = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };
QString DriveKindText(int kind);
// The kind a mounted file system type stands for.
DriveKind DriveKindOfFileSystem(const QByteArray& type);

QString ComputerNameText();
QString UserNameText();
QString DefaultLanguageName();
// The name of the last screen, empty without one.
QString VideoCardName();

struct OwnerInfo {
    QString owner, organization;
};
// From the program's registry store (HKEY_LOCAL_MACHINE, the NT key); without a stored
// owner, the user's full name from the account database (else the login name).
OwnerInfo RegisteredOwnerInfo();
// The user's full name as the account database holds it (the first field of the comment).
QString UserFullName();
// The distribution's build: its name and version from os-release, and the kernel's build.
QString DistributionBuild();
QString ParseOsRelease(const QByteArray& text);

// Total size of the file system holding the path, as "%d MB"; empty when unknown.
QString DriveSizeText(const QString& path);
QString MegabytesText(std::int64_t bytes);

// Every process of /proc, in identifier order. The Psapi form stores the full path of
// each main executable ("Unknown" when it cannot be read); the Toolhelp form the short
// executable name. Both return the number of processes.
int ListProcessesPsapi(TProcArray& names);
int ListProcessesToolhelp(TProcArray& names);

} // namespace vaskel::report
