// The system probes: the parsers and tables with fixed input, the live probes for sanity.
#include "TestEnvironment.h"

#include "companion/report/SystemProbes.h"
#include "win/Registry.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStorageInfo>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

using namespace vaskel::report;

// The load counts MemAvailable, not MemFree, as unused: (16000000 - 4000000) / 16000000 gives 75
// percent, where MemFree would give about 94.
TEST(SystemProbes, MemInfoFieldsAreBytesAndTheLoadIsTheShareInUse) {
    const MemInfo m = ParseMemInfo("MemTotal:       16000000 kB\n"
                                   "MemFree:         1000000 kB\n"
                                   "MemAvailable:    4000000 kB\n"
                                   "SwapTotal:       2097148 kB\n"
                                   "SwapFree:        2097000 kB\n");
    // The kB figures are multiplied by 1024, and the ull suffix keeps the expected product in 64
    // bits: 16000000 * 1024 is 16384000000, too large for a 32-bit int.
    EXPECT_EQ(m.total, 16000000ull * 1024);
    EXPECT_EQ(m.available, 4000000ull * 1024);
    EXPECT_EQ(m.swapTotal, 2097148ull * 1024);
    EXPECT_EQ(m.swapFree, 2097000ull * 1024);
    EXPECT_EQ(m.LoadPercent(), 75u);
    // More than 4 GiB is printed whole, never wrapped or negative.
    EXPECT_GT(m.total, 0xFFFFFFFFull);

    // A line without a colon and a value that is no number both leave the field at 0. The load
    // must then be 0 as well, since a total of 0 cannot be divided by.
    const MemInfo empty = ParseMemInfo("garbage\nMemTotal: x kB\n");
    EXPECT_EQ(empty.total, 0u);
    EXPECT_EQ(empty.LoadPercent(), 0u);
}

TEST(SystemProbes, LiveMemoryFiguresHangTogether) {
    // Live figures differ between machines and moments, so only relations that hold on any of them
    // are tested, not values.
    EXPECT_GT(TotalPhysicalMemory(), 0u);
    EXPECT_LE(AvailablePhysicalMemory(), TotalPhysicalMemory());
    EXPECT_LE(MemoryLoadPercent(), 100u);
    EXPECT_LE(AvailablePageFile(), TotalPageFile());
    EXPECT_GT(AvailableVirtualMemory(), 0u);
    // Strictly less, because the running test already occupies part of its own address space.
    EXPECT_LT(AvailableVirtualMemory(), TotalVirtualMemory());
}

TEST(SystemProbes, KernelReleaseGivesMajorMinorAndBuild) {
    const struct {
        const char* release;
        int major, minor, build;
        const char* text;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0, "OS Version 6.1 build No 0"},
        {"5.15.153.1-microsoft-standard-WSL2", 5, 15, 153, "OS Version 5.15 build No 153"},
        {"6.8", 6, 8, 0, "OS Version 6.8 build No 0"},
        {"", 0, 0, 0, "OS Version 0.0 build No 0"},
    };
    for (const auto& c : cases) {
        const OsVersion v = ParseKernelRelease(QString::fromLatin1(c.release));
        EXPECT_EQ(v.major, c.major) << c.release;
        EXPECT_EQ(v.minor, c.minor) << c.release;
        EXPECT_EQ(v.build, c.build) << c.release;
        EXPECT_EQ(v.text, QString::fromLatin1(c.text)) << c.release;
    }
    EXPECT_EQ(OsVersionText(), OsVersionParts().text);
    EXPECT_EQ(PlatformName(), QStringLiteral("Linux"));
    // Only the start is compared, up to the opening bracket, because what follows depends on the
    // machine.
    EXPECT_TRUE(OsVersionString().startsWith(QStringLiteral("%1.%2 (").arg(OsVersionParts().major).arg(OsVersionParts().minor)));
}

TEST(SystemProbes, ProcessorLevelsAndDriveKindsAreWordedAsTheReportWordsThem) {
    // Levels 3 to 6 have names; the larger ones tried here, 15 and 25, come out as plain digits.
    const std::pair<int, const char*> levels[] = {{3, "80386"}, {4, "80486"}, {5, "Pentium"}, {6, "Pentium Pro"}, {15, "15"}, {25, "25"}};
    for (const auto& [level, text] : levels) EXPECT_EQ(ProcessorLevelName(level), QString::fromLatin1(text));

    // The position in this array is the number passed to DriveKindText, so the order of the texts
    // matters.
    const char* kinds[] = {"?", "Path does not exists", "Removable", "Fixed", "Remote", "CD-ROM", "RAMDisk", "Unknown"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(DriveKindText(i), QString::fromLatin1(kinds[i])) << i;

    // The kind is derived from the file system's type name alone. An overlay, as containers use
    // for their root, counts as fixed, and an empty name gives Unknown.
    const std::pair<const char*, DriveKind> fileSystems[] = {
        {"ext4", DriveKind::Fixed},   {"overlay", DriveKind::Fixed}, {"nfs4", DriveKind::Remote},
        {"cifs", DriveKind::Remote},  {"tmpfs", DriveKind::RamDisk}, {"iso9660", DriveKind::CdRom},
        {"", DriveKind::Unknown},
    };
    for (const auto& [type, kind] : fileSystems) EXPECT_EQ(DriveKindOfFileSystem(type), kind) << type;
}

// Letters are handed out by position in DataMountPoints: A: is the first mount, B: the second, and
// so on. Letters past the end of the list have no path behind them.
TEST(SystemProbes, DriveLettersStandForTheMountedFileSystemsAndFoldersAreClassified) {
    const QStringList mounts = DataMountPoints();
    ASSERT_FALSE(mounts.isEmpty()) << "this machine has a file system";
    for (const QString& mount : mounts) {
        // Kernel pseudo file systems hold no user data, so they must not use up a letter.
        const QByteArray type = QStorageInfo(mount).fileSystemType();
        EXPECT_TRUE(type != "proc" && type != "sysfs" && type != "cgroup2" && type != "devpts") << type.constData();
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const int index = letter - 'A';
        const QString text = DriveTypeText(QStringLiteral("%1:").arg(QLatin1Char(letter)));
        // With three mounts, A: to C: are described and D: (index 3) is the first letter reported
        // as absent.
        if (index >= mounts.size()) {
            EXPECT_EQ(text, QStringLiteral("Path does not exists")) << letter;
            continue;
        }
        // "Fixed / (ext4, 102400 MB)": kind, mount point, type and size.
        const QStorageInfo volume(mounts[index]);
        // Asked about a folder, DriveTypeText returns the bare kind; asked about a letter, it adds
        // mount point, type and size. The folder form therefore supplies the first word of the
        // expected text. One arg call with four strings replaces them in a single pass, so a
        // percent sign in a mount path is not taken for a placeholder.
        EXPECT_EQ(text, QStringLiteral("%1 %2 (%3, %4)")
                            .arg(DriveTypeText(mounts[index]), mounts[index], QString::fromLatin1(volume.fileSystemType()),
                                 MegabytesText(volume.bytesTotal())))
            << letter;
    }
    // Letters are matched without regard to case, and an empty path is treated like a folder that
    // does not exist.
    EXPECT_EQ(DriveTypeText(QStringLiteral("a:")), DriveTypeText(QStringLiteral("A:")));
    EXPECT_EQ(DriveTypeText(QStringLiteral("/no/such/folder")), QStringLiteral("Path does not exists"));
    EXPECT_EQ(DriveTypeText(QString()), QStringLiteral("Path does not exists"));
    EXPECT_NE(DriveTypeText(QStringLiteral("/")), QStringLiteral("Path does not exists"));
    // Not every machine mounts tmpfs at /dev/shm, so the RAMDisk case runs only where it does.
    if (QStorageInfo(QStringLiteral("/dev/shm")).fileSystemType() == "tmpfs") {
        EXPECT_EQ(DriveTypeText(QStringLiteral("/dev/shm")), QStringLiteral("RAMDisk"));
    }
}

// Sizes are divided by 1048576 and rounded down: 100 GiB gives 102400, while one byte short of a
// megabyte gives 0. A negative size, which QStorageInfo reports for an invalid volume, gives an
// empty text instead of a number.
TEST(SystemProbes, SizesAreWholeMegabytes) {
    EXPECT_EQ(MegabytesText(100ll << 30), QStringLiteral("102400 MB"));
    EXPECT_EQ(MegabytesText(1048575), QStringLiteral("0 MB"));
    EXPECT_EQ(MegabytesText((5ll << 20) + 1048575), QStringLiteral("5 MB"));
    EXPECT_EQ(MegabytesText(-1), QString());
    EXPECT_TRUE(DriveSizeText(QStringLiteral("/")).endsWith(QStringLiteral(" MB")));
    EXPECT_EQ(DriveSizeText(QStringLiteral("/no/such/folder")), QString());
}

TEST(SystemProbes, ClockTextUsesTheGeneralFormatWithoutGrouping) {
    // The system locale decides the separator; in the C locale it is the point.
    if (QLocale::system().decimalPoint() == QStringLiteral(".")) {
        // 12345.125 has eight significant digits, so a default precision of six would cut it to
        // 12345.1. It also shows that no thousands separator is added, and 3000 that no empty
        // decimals are.
        EXPECT_EQ(CpuClockText(2893.5), QStringLiteral("2893.5"));
        EXPECT_EQ(CpuClockText(12345.125), QStringLiteral("12345.125"));
        EXPECT_EQ(CpuClockText(3000), QStringLiteral("3000"));
    }
}

// The measured clock agrees with the clocks the kernel reports for this machine's cores
// (their current clocks move with the load, the counter runs at the nominal one).
TEST(SystemProbes, ClockAgreesWithTheKernelsFigures) {
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    // Zero means that no clock has been seen yet; the first positive value replaces it in low.
    double low = 0, high = 0;
    if (cpuinfo.open(QIODevice::ReadOnly))
        for (const QByteArray& line : cpuinfo.readAll().split('\n')) {
            const int colon = line.indexOf(':');
            // The file repeats one block per logical processor; only the lines named "cpu MHz"
            // carry a current clock.
            if (colon < 0 || line.left(colon).trimmed() != "cpu MHz") continue;
            const double v = line.mid(colon + 1).trimmed().toDouble();
            if (v <= 0) continue;
            low = low == 0 ? v : std::min(low, v);
            high = std::max(high, v);
        }
    QFile maxFreq(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    // The cpufreq figure is in kHz, hence the division by 1000. It widens the upper bound only,
    // because cores may be idling well below their maximum while cpuinfo is read.
    if (maxFreq.open(QIODevice::ReadOnly)) high = std::max(high, maxFreq.readAll().trimmed().toDouble() / 1000.0);
    // Without a lower bound there is nothing to compare with, even if the maximum was readable.
    if (low == 0) GTEST_SKIP() << "the kernel reports no processor clock here";
    const double mhz = MeasureCpuClock();
    // The margins are wide on purpose: with cores between 2000 and 4000 MHz, anything above 1000
    // and below 6000 is accepted.
    EXPECT_GT(mhz, low * 0.5) << "kernel: " << low << " to " << high << " MHz";
    EXPECT_LT(mhz, high * 1.5) << "kernel: " << low << " to " << high << " MHz";
}

TEST(SystemProbes, IdentityAndFolders) {
    EXPECT_FALSE(ComputerNameText().isEmpty());
    EXPECT_FALSE(UserNameText().isEmpty());
    EXPECT_FALSE(DefaultLanguageName().isEmpty());
    // WindowsFolder stands for the home directory of the effective user, taken here from the
    // password database and not from the HOME variable.
    EXPECT_EQ(WindowsFolder(), QString::fromLocal8Bit(getpwuid(geteuid())->pw_dir));
    // SystemFolder comes without a trailing slash, whereas ProgramFolder ends in one.
    EXPECT_EQ(SystemFolder() + '/', testsupport::ProgramFolder());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(CurrentFolder(), QString::fromLocal8Bit(cwd));
    EXPECT_FALSE(ProcessorLevelText().isEmpty());
}

TEST(SystemProbes, RegisteredOwnerComesFromTheRegistryStoreElseTheAccount) {
    // This has to be read before the value is written below; it covers the fallback, which is the
    // account's full name or, when that is empty, its login name.
    OwnerInfo none = RegisteredOwnerInfo();
    EXPECT_EQ(none.owner, UserFullName().isEmpty() ? UserNameText() : UserFullName());
    EXPECT_FALSE(none.owner.isEmpty());
    EXPECT_TRUE(none.organization.isEmpty());
    {
        win::TRegistry reg;
        reg.RootKey = win::HKEY::LocalMachine;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"), true));
        reg.WriteString(QStringLiteral("RegisteredOwner"), QStringLiteral("Анна"));
        reg.CloseKey();
    }
    const OwnerInfo info = RegisteredOwnerInfo();
    EXPECT_EQ(info.owner, QStringLiteral("Анна"));
    // Only the owner was written, and the organization has no fallback, so it stays empty.
    EXPECT_EQ(info.organization, QString());
}

TEST(SystemProbes, DistributionBuildFromOsReleaseAndTheKernel) {
    // PRETTY_NAME wins over NAME and VERSION; without it the two are joined by a space. A BUILD_ID
    // is added after the word "build". Values may be in double quotes, single quotes or none.
    struct Case { const char* text; const char* build; } cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME='Fedora Linux'\nVERSION=\"39 (Workstation Edition)\"\n", "Fedora Linux 39 (Workstation Edition)"},
        {"PRETTY_NAME=Arch Linux\nBUILD_ID=rolling\n", "Arch Linux build rolling"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseOsRelease(c.text), QString::fromUtf8(c.build)) << c.text;
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    // The live text must include the running kernel's release, which uname supplies independently.
    EXPECT_TRUE(DistributionBuild().contains(QString::fromLocal8Bit(u.release)));
}

// Both listings return the number of entries they put into the array. The first yields full paths,
// so this program's own path must be among them; the second is held to at most 1000 entries.
TEST(SystemProbes, ProcessListsHoldThisProcessAndCountEveryIdentifier) {
    TProcArray full;
    const int n = ListProcessesPsapi(full);
    EXPECT_EQ(n, full.size());
    EXPECT_TRUE(full.contains(QCoreApplication::applicationFilePath())) << "this test program is running";
    for (const QString& name : full) EXPECT_FALSE(name.isEmpty());

    TProcArray shortNames;
    const int m = ListProcessesToolhelp(shortNames);
    EXPECT_EQ(m, shortNames.size());
    EXPECT_LE(m, 1000);
    EXPECT_GT(m, 0);
}

} // namespace
