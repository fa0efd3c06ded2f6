/*
 * Answers single questions about the machine from /proc, /sys, the account database, Qt and the
 * program's registry store, and words the answers for a report. Pure parsers such as ParseMemInfo,
 * ParseKernelRelease and ParseOsRelease take text, and thin functions feed them what the system
 * returns, so the parsing can be run on sample input. Nothing is cached: each call asks the system
 * again. A failed query ends in an empty text, a fixed word or 0 and not in an error, so a caller
 * can print the result unchecked.
 */
#include "SystemProbes.h"

#include "win/Paths.h"
#include "win/Registry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMap>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>

#include <chrono>
#include <cmath>
#include <thread>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace vaskel::report {
namespace {

// An unreadable file and an empty one both give an empty array, and the parsers below turn that
// into zeros or empty text.
QByteArray ReadSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();  // /proc files report size 0: read to the end
}

// "Key:   value kB" lines of /proc files.
std::uint64_t FieldKb(const QByteArray& text, const QByteArray& key) {
    // The first line whose key matches exactly decides. "MemTotal:  16384 kB" is cut at the colon
    // and simplified to "16384 kB"; its first word gives 16384, which callers multiply by 1024 to
    // get 16777216 bytes. A missing field or a value that is no number gives 0.
    for (const QByteArray& line : text.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != key) continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const std::uint64_t v = parts.value(0).toULongLong(&ok);
        return ok ? v : 0;
    }
    return 0;
}

MemInfo ReadMemInfo() { return ParseMemInfo(ReadSmallFile(QStringLiteral("/proc/meminfo"))); }

std::uint64_t MappedBytesOfProcess() {
    return FieldKb(ReadSmallFile(QStringLiteral("/proc/self/status")), "VmSize") * 1024;
}

} // namespace

// Rounds to the nearest percent by adding half the divisor: total 1000 and available 335 leave 665
// used, and (66500 + 500) / 1000 gives 67. A total of 0, as after a failed read, returns early
// because it would be the divisor.
std::uint64_t MemInfo::LoadPercent() const {
    if (total == 0) return 0;
    // The figures are unsigned, so an available value above the total must become 0 here; the
    // subtraction would wrap to a huge number.
    const std::uint64_t used = total > available ? total - available : 0;
    return (used * 100 + total / 2) / total;
}

MemInfo ParseMemInfo(const QByteArray& text) {
    MemInfo m;
    m.total = FieldKb(text, "MemTotal") * 1024;
    m.available = FieldKb(text, "MemAvailable") * 1024;
    m.swapTotal = FieldKb(text, "SwapTotal") * 1024;
    m.swapFree = FieldKb(text, "SwapFree") * 1024;
    return m;
}

// These five each read /proc/meminfo anew, so figures fetched one after another belong to slightly
// different moments and need not add up exactly.
std::uint64_t MemoryLoadPercent() { return ReadMemInfo().LoadPercent(); }
std::uint64_t TotalPhysicalMemory() { return ReadMemInfo().total; }
std::uint64_t AvailablePhysicalMemory() { return ReadMemInfo().available; }
std::uint64_t TotalPageFile() { return ReadMemInfo().swapTotal; }
std::uint64_t AvailablePageFile() { return ReadMemInfo().swapFree; }

std::uint64_t TotalVirtualMemory() {
    rlimit limit{};
    // A finite soft limit on the address space binds this process before the hardware layout does,
    // so it takes precedence over the constants below.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
    // The user half of the address space as the kernel lays it out by default.
#if defined(__x86_64__)
    return 0x7FFFFFFFF000ull;
#elif defined(__aarch64__)
    return 1ull << 48;
#else
    return sizeof(void*) == 8 ? (1ull << 47) : 0xC0000000ull;
#endif
}

std::uint64_t AvailableVirtualMemory() {
    const std::uint64_t total = TotalVirtualMemory();
    const std::uint64_t mapped = MappedBytesOfProcess();
    // Stops at 0 instead of wrapping when the mapped size reaches the total. An unreadable status
    // file counts as nothing mapped, which makes the result the whole total.
    return total > mapped ? total - mapped : 0;
}

OsVersion ParseKernelRelease(const QString& release) {
    OsVersion v;
    // Leading digits of each dot-separated part: "6.1.0-18-amd64" -> 6, 1, 0.
    const QStringList parts = release.split('.');
    // Missing parts and parts without leading digits become 0, since value() gives an empty text
    // and toInt() of that is 0. "5.15" therefore yields 5, 15, 0.
    auto number = [&](int i) {
        const QString p = parts.value(i);
        int end = 0;
        while (end < p.size() && p[end].isDigit()) ++end;
        return p.left(end).toInt();
    };
    v.major = number(0);
    v.minor = number(1);
    v.build = number(2);
    v.text = QStringLiteral("OS Version %1.%2 build No %3").arg(v.major).arg(v.minor).arg(v.build);
    return v;
}

OsVersion OsVersionParts() {
    utsname u{};
    // A failed uname still yields a complete OsVersion: parsing the empty text gives 0.0 build 0
    // with its text filled in.
    if (uname(&u) != 0) return ParseKernelRelease(QString());
    return ParseKernelRelease(QString::fromLocal8Bit(u.release));
}

QString OsVersionText() { return OsVersionParts().text; }

QString PlatformName() {
    utsname u{};
    if (uname(&u) != 0) return QStringLiteral("Unknown Platform");
    return QString::fromLocal8Bit(u.sysname);
}

QString OsVersionString() {
    utsname u{};
    if (uname(&u) != 0) return QString();
    const OsVersion v = ParseKernelRelease(QString::fromLocal8Bit(u.release));
    // Only the low 16 bits of the build are shown, so 70000 would print as 4464. The product name
    // goes in last because a later arg() would replace any place marker inside it.
    return QStringLiteral("%1.%2 (%3.%4)").arg(v.major).arg(v.minor).arg(v.build & 0xFFFF).arg(QSysInfo::prettyProductName());
}

QString WindowsFolder() {
    // The account database entry of the effective user comes first; QDir::homePath(), which
    // follows the environment, serves only when that entry has no folder.
    const passwd* pw = getpwuid(geteuid());
    if (pw && pw->pw_dir && *pw->pw_dir) return QString::fromLocal8Bit(pw->pw_dir);
    return QDir::homePath();
}

QString SystemFolder() {
    const QString folder = win::ProgramFolder();
    // Drops one trailing slash, but leaves a lone "/" as it is, since removing it would leave an
    // empty path.
    return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

QString CurrentFolder() {
    char buffer[4096];
    // A path that does not fit the buffer makes getcwd fail, and the answer is then empty, not cut
    // short.
    if (!getcwd(buffer, sizeof buffer)) return QString();
    return QString::fromLocal8Bit(buffer);
}

QString ProcessorLevelName(int level) {
    switch (level) {
    case 3: return QStringLiteral("80386");
    case 4: return QStringLiteral("80486");
    case 5: return QStringLiteral("Pentium");
    case 6: return QStringLiteral("Pentium Pro");
    default: return QString::number(level);
    }
}

QString ProcessorLevelText() {
    const QByteArray info = ReadSmallFile(QStringLiteral("/proc/cpuinfo"));
    // The file repeats its block for each logical processor; the first readable "cpu family" line
    // answers for them all. Family 6 becomes "Pentium Pro", while family 25 stays "25".
    for (const QByteArray& line : info.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "cpu family") continue;
        bool ok = false;
        const int family = line.mid(colon + 1).trimmed().toInt(&ok);
        if (ok) return ProcessorLevelName(family);
    }
    return QStringLiteral("n/a");  // not an x86 processor
}

// Blocks the calling thread for a little over half a second on x86, so it should not be called
// where a pause matters. Elsewhere it reads a figure from the kernel and returns at once.
double MeasureCpuClock() {
#if defined(__x86_64__) || defined(__i386__)
    // Divided by the time that really passed, so a late wake-up does not skew the figure;
    // the count is 64 bits wide, so fast clocks do not wrap.
    using Clock = std::chrono::steady_clock;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto t0 = Clock::now();
    const unsigned long long c0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const unsigned long long c1 = __rdtsc();
    const auto t1 = Clock::now();
    const double micros = std::chrono::duration<double, std::micro>(t1 - t0).count();
    if (micros <= 0) return 0;
    // Ticks per microsecond are MHz: 1500000000 ticks in 500000 microseconds give 3000.
    return static_cast<double>(c1 - c0) / micros;
#else
    // No time-stamp counter to read: the clock the kernel reports.
    const QByteArray info = ReadSmallFile(QStringLiteral("/proc/cpuinfo"));
    for (const QByteArray& line : info.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon >= 0 && line.left(colon).trimmed() == "cpu MHz") return line.mid(colon + 1).trimmed().toDouble();
    }
    // This file holds kHz, hence the division by 1000: 1800000 becomes 1800. If it is missing, the
    // empty text converts to 0 and the clock is reported as 0.
    const QByteArray khz =
        ReadSmallFile(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).trimmed();
    return khz.toDouble() / 1000.0;
#endif
}

QString CpuClockText(double mhz) {
    QLocale locale = QLocale::system();
    // Without this option a locale could print 3000.5 with a thousands separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(mhz, 'g', 15);
}

// The numbers are the values of DriveKind, which callers cast to int, so the enum and this switch
// must change together. "?" is the text for DriveKind::Unknown; "Unknown" appears only for numbers
// outside the enum.
QString DriveKindText(int kind) {
    switch (kind) {
    case 0: return QStringLiteral("?");
    case 1: return QStringLiteral("Path does not exists");
    case 2: return QStringLiteral("Removable");
    case 3: return QStringLiteral("Fixed");
    case 4: return QStringLiteral("Remote");
    case 5: return QStringLiteral("CD-ROM");
    case 6: return QStringLiteral("RAMDisk");
    default: return QStringLiteral("Unknown");
    }
}

DriveKind DriveKindOfFileSystem(const QByteArray& type) {
    static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs", "ceph", "glusterfs"};
    static const char* const ram[] = {"tmpfs", "ramfs", "devtmpfs"};
    static const char* const disc[] = {"iso9660", "udf"};
    // Types are compared whole and by exact case. An empty type is Unknown, and a type in none of
    // the lists, such as ext4, counts as Fixed.
    for (const char* t : remote)
        if (type == t) return DriveKind::Remote;
    for (const char* t : ram)
        if (type == t) return DriveKind::RamDisk;
    for (const char* t : disc)
        if (type == t) return DriveKind::CdRom;
    if (type.isEmpty()) return DriveKind::Unknown;
    return DriveKind::Fixed;
}

namespace {

// What a mount point holds: pseudo file systems of the kernel hold no data of the user's.
bool HoldsData(const QStorageInfo& volume) {
    // tmpfs is not listed, so a tmpfs mount with a size above 0 is kept and takes a drive letter.
    static const char* const pseudo[] = {"proc", "sysfs", "cgroup", "cgroup2", "devpts", "mqueue", "debugfs",
                                         "tracefs", "securityfs", "pstore", "bpf", "autofs", "configfs",
                                         "fusectl", "hugetlbfs", "binfmt_misc", "nsfs", "efivarfs", "rpc_pipefs",
                                         "devtmpfs", "squashfs", "ramfs"};
    const QByteArray type = volume.fileSystemType();
    for (const char* t : pseudo)
        if (type == t) return false;
    return volume.isValid() && volume.isReady() && volume.bytesTotal() > 0;
}

QString KindOfVolume(const QStorageInfo& storage) {
    DriveKind kind = DriveKindOfFileSystem(storage.fileSystemType());
    if (kind == DriveKind::Fixed) {
        // A block device the kernel marks removable (USB sticks, card readers).
        const QString device = QFileInfo(QString::fromLocal8Bit(storage.device())).fileName();
        // Partitions have no entry of their own directly under /sys/block, so characters are cut
        // from the end until a disk matches: "sdb1" becomes "sdb", and "nvme0n1p2" becomes
        // "nvme0n1". If nothing matches, the name runs empty and the volume stays Fixed.
        QString disk = device;
        while (!disk.isEmpty() && !QFileInfo::exists(QStringLiteral("/sys/block/") + disk)) disk.chop(1);
        if (!disk.isEmpty() && ReadSmallFile(QStringLiteral("/sys/block/") + disk + QStringLiteral("/removable")).trimmed() == "1")
            kind = DriveKind::Removable;
    }
    return DriveKindText(static_cast<int>(kind));
}

} // namespace

// The position in this list is what a drive letter refers to, so filtering or reordering it
// changes which volume each letter means. Mounting or unmounting between two calls can do the
// same.
QStringList DataMountPoints() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (HoldsData(volume)) roots.append(volume.rootPath());
    return roots;
}

QString DriveTypeText(const QString& root) {
    // The ASCII test keeps the index within 0 to 25, as other alphabets also have letters. Case is
    // ignored: "c:" and "C:" both give index 2, the third data mount point, or the no-root text
    // when there are fewer than three.
    if (root.size() == 2 && root.at(1) == QLatin1Char(':') && root.at(0).isLetter() && root.at(0).unicode() < 128) {
        const int index = root.at(0).toUpper().unicode() - 'A';
        const QStringList roots = DataMountPoints();
        if (index >= roots.size()) return DriveKindText(static_cast<int>(DriveKind::NoRoot));
        const QStorageInfo volume(roots[index]);
        // All four texts go into one arg() call, which fills the markers in a single pass, so a
        // percent sign in a mount point is not taken for a marker.
        return QStringLiteral("%1 %2 (%3, %4)")
            .arg(KindOfVolume(volume), roots[index], QString::fromLatin1(volume.fileSystemType()),
                 MegabytesText(volume.bytesTotal()));
    }
    // Relative paths are refused even if they exist, because their meaning would depend on the
    // current folder.
    if (root.isEmpty() || !QFileInfo(root).isAbsolute() || !QFileInfo::exists(root))
        return DriveKindText(static_cast<int>(DriveKind::NoRoot));
    const QStorageInfo storage(root);
    if (!storage.isValid()) return DriveKindText(static_cast<int>(DriveKind::Unknown));
    return KindOfVolume(storage);
}

QString ComputerNameText() {
    char name[256] = {};
    // The buffer starts zeroed and its last byte is withheld from the call, so the name stays
    // terminated even when it is cut.
    if (gethostname(name, sizeof name - 1) != 0) return QString();
    return QString::fromLocal8Bit(name);
}

QString UserNameText() {
    const passwd* pw = getpwuid(geteuid());
    if (!pw || !pw->pw_name) return QString();
    return QString::fromLocal8Bit(pw->pw_name);
}

QString DefaultLanguageName() {
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) return QStringLiteral("C");
    return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                         QLocale::territoryToString(locale.territory()));
}

QString VideoCardName() {
    // Screens exist only under a GUI application. The cast yields null for a console application
    // or for none at all, and the name is then empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QString();
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QString() : screens.last()->name();
}

OwnerInfo RegisteredOwnerInfo() {
    OwnerInfo info;
    win::TRegistry reg;
    reg.RootKey = win::HKEY::LocalMachine;
    if (reg.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"))) {
        info.owner = reg.ReadString(QStringLiteral("RegisteredOwner"));
        info.organization = reg.ReadString(QStringLiteral("RegisteredOrganization"));
        reg.CloseKey();
    }
    // The order matters: the stored owner, then the full name, then the login name. The
    // organization has no substitute and stays empty when nothing is stored.
    if (info.owner.isEmpty()) info.owner = UserFullName();
    if (info.owner.isEmpty()) info.owner = UserNameText();
    return info;
}

QString UserFullName() {
    const passwd* pw = getpwuid(geteuid());
    if (!pw || !pw->pw_gecos) return QString();
    // Only the text before the first comma is the name: "Full Name,Room 12" gives "Full Name".
    return QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
}

QString ParseOsRelease(const QByteArray& text) {
    QMap<QByteArray, QString> fields;
    for (const QByteArray& line : text.split('\n')) {
        const int eq = line.indexOf('=');
        // Skips lines without an equals sign and lines with nothing before it. A key that occurs
        // twice keeps its last value.
        if (eq <= 0) continue;
        QByteArray value = line.mid(eq + 1).trimmed();
        // The size test stops a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        fields.insert(line.left(eq).trimmed(), QString::fromUtf8(value));
    }
    QString name = fields.value("PRETTY_NAME");
    // NAME=Demo and VERSION=12 give "Demo 12"; trimming removes the joining space when either is
    // missing. With BUILD_ID=7 the result ends as "Demo 12 build 7".
    if (name.isEmpty()) name = (fields.value("NAME") + QLatin1Char(' ') + fields.value("VERSION")).trimmed();
    const QString build = fields.value("BUILD_ID");
    if (!build.isEmpty()) name += QStringLiteral(" build ") + build;
    return name;
}

QString DistributionBuild() {
    QByteArray release = ReadSmallFile(QStringLiteral("/etc/os-release"));
    // The copy under /usr/lib is the standard fallback when /etc has none.
    if (release.isEmpty()) release = ReadSmallFile(QStringLiteral("/usr/lib/os-release"));
    QString text = ParseOsRelease(release);
    utsname u{};
    if (uname(&u) == 0) {
        const QString kernel = QStringLiteral("kernel %1 %2").arg(QString::fromLocal8Bit(u.release), QString::fromLocal8Bit(u.version));
        text = text.isEmpty() ? kernel : text + QStringLiteral(", ") + kernel;
    }
    return text;
}

QString MegabytesText(std::int64_t bytes) {
    // Qt reports an unknown size as a negative number, which gives an empty text; 0 still prints
    // as "0 MB". Fractions are dropped, so 1572864 bytes print as "1 MB".
    if (bytes < 0) return QString();
    return QStringLiteral("%1 MB").arg(static_cast<qint64>(std::floor(static_cast<double>(bytes) / 1024.0 / 1024.0)));
}

QString DriveSizeText(const QString& path) {
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady()) return QString();
    return MegabytesText(storage.bytesTotal());
}

namespace {

QList<int> ProcessIds() {
    QList<int> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Only fully numeric folder names are processes; entries such as "self" or "sys" fail the
    // conversion.
    for (const QString& e : entries) {
        bool ok = false;
        const int id = e.toInt(&ok);
        if (ok && id > 0) ids.append(id);
    }
    // The folder listing is ordered by name, which puts "10" before "9"; this sort restores
    // numeric order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// Each identifier gives exactly one entry, so the returned count equals the size of the list. A
// process that ended after the listing stays in it as "Unknown".
int ListProcessesPsapi(TProcArray& names) {
    const QList<int> ids = ProcessIds();
    names.clear();
    names.reserve(ids.size());
    for (int id : ids) {
        // The executable of another user's process cannot be read without privileges.
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(id));
        names.append(exe.isEmpty() ? QStringLiteral("Unknown") : exe);
    }
    return static_cast<int>(ids.size());
}

// Returns the number of names stored, which is at most 1000 and leaves out processes that ended
// during the walk, so it can be lower than the Psapi count.
int ListProcessesToolhelp(TProcArray& names) {
    constexpr int kMaxProcesses = 1000;
    names.clear();
    for (int id : ProcessIds()) {
        if (names.size() >= kMaxProcesses) break;
        const QByteArray comm = ReadSmallFile(QStringLiteral("/proc/%1/comm").arg(id)).trimmed();
        if (comm.isEmpty()) continue;  // gone since the walk began
        names.append(QString::fromLocal8Bit(comm));
    }
    return static_cast<int>(names.size());
}

} // namespace vaskel::report
