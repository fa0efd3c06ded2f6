/*
 * Supplies constant answers in place of real system queries, so that a report built from them has
 * predictable contents, and writes the mail settings file that the code under test loads. The
 * location of that file is steered through XDG_CONFIG_HOME, which is set before MailSettingsPath
 * is asked. The variable belongs to the whole process and stays set after the call.
 */
#pragma once
// Fixed probe answers, and the report mailbox settings of a test.
#include "TestEnvironment.h"

#include "companion/report/ReportMail.h"
#include "companion/report/SystemReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reporttest {

// No two of the memory figures are equal, so a report that swaps two of them differs from the
// expected text.
struct FixedProbes : vaskel::report::ISystemProbes {
    QStringList processes{QStringLiteral("/usr/bin/one"), QStringLiteral("Unknown")};
    std::uint64_t MemoryLoadPercent() override { return 42; }
    std::uint64_t TotalPhysicalMemory() override { return 8589934592ull; }
    std::uint64_t AvailablePhysicalMemory() override { return 4294967296ull; }
    std::uint64_t TotalPageFile() override { return 1000; }
    std::uint64_t AvailablePageFile() override { return 999; }
    std::uint64_t TotalVirtualMemory() override { return 140737488351232ull; }
    std::uint64_t AvailableVirtualMemory() override { return 140737000000000ull; }
    vaskel::report::OsVersion OsVersionParts() override { return {6, 1, 76, QStringLiteral("OS Version 6.1 build No 76")}; }
    QString PlatformName() override { return QStringLiteral("Linux"); }
    QString OsVersionString() override { return QStringLiteral("6.1 (76.Debian GNU/Linux 12 (bookworm))"); }
    QString WindowsFolder() override { return QStringLiteral("n/a"); }
    QString SystemFolder() override { return QStringLiteral("/usr/lib/x86_64-linux-gnu"); }
    // The Cyrillic folder name comes through only if letters outside ASCII survive the saving of
    // the report.
    QString CurrentFolder() override { return QStringLiteral("/home/анна"); }
    QString ProcessorLevelText() override { return QStringLiteral("Pentium Pro"); }
    double MeasureCpuClock() override { return 2893.5; }
    QString DriveTypeText(const QString& root) override {
        return root == QLatin1String("C:") ? QStringLiteral("Fixed") : QStringLiteral("Path does not exists");
    }
    QString ComputerNameText() override { return QStringLiteral("box"); }
    QString DefaultLanguageName() override { return QStringLiteral("Russian (Russia)"); }
    QString VideoCardName() override { return QStringLiteral("HDMI-1"); }
    // Replaces whatever the list held, so the count returned matches it: two, unless a test
    // changes processes.
    int ListProcesses(vaskel::report::TProcArray& names) override {
        names = processes;
        return static_cast<int>(processes.size());
    }
    QString UserNameText() override { return QStringLiteral("anna"); }
    vaskel::report::OwnerInfo RegisteredOwnerInfo() override { return {QStringLiteral("Anna"), QStringLiteral("Home")}; }
    QString TodayText() override { return QStringLiteral("05.03.2024"); }
    // Names other than BuildLab give a null string.
    QString CurrentVersionValue(const QString& name) override {
        return name == QLatin1String("BuildLab") ? QStringLiteral("lab") : QString();
    }
    QString CurrentDriveSizeText() override { return QStringLiteral("1024 MB"); }
    QString SystemDriveSizeText() override { return QStringLiteral("102400 MB"); }
};

// Points the settings at the test's own folder and writes them.
inline void WriteMailSettings(const QByteArray& ini) {
    // ProgramFolder ends in a slash, so this is a folder beside it.
    const QString config = testsupport::ProgramFolder() + QStringLiteral("../config");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // Opening a file for writing does not create its folder.
    QDir().mkpath(QFileInfo(vaskel::report::MailSettingsPath()).absolutePath());
    QFile f(vaskel::report::MailSettingsPath());
    // Truncating lets a second call within one test replace the earlier settings completely.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(ini);
}

} // namespace reporttest
