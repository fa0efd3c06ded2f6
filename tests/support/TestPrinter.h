#pragma once
// A real printer for tests: a print scheduler of the test's own (not the system's), started
// as a child process on a temporary folder, with one queue that is the default printer and
// writes every job it is sent, unchanged, to a file. Qt's print support talks to it as to
// any print server.
//
// The print library keeps the first server address it reads for the life of the process,
// so every scheduler of a test process listens on the same socket of that process: start a
// TestPrinter (or call NoPrintServer) before the program's print support is first used.
// Parallel test processes never share a socket or an output file.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace testsupport {

class TestPrinter {
public:
    // Starts the scheduler and adds the queue; fails the test with the reason when it
    // cannot (a missing package names what to install).
    TestPrinter();
    // Stops the scheduler and removes its folder; the socket stays the process's own, with
    // nothing listening.
    ~TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    bool Running() const;
    QString Name() const { return QStringLiteral("TestPDF"); }
    // The file the queue writes (a job replaces what the one before wrote).
    QString Output() const { return dir_.path() + QStringLiteral("/out.pdf"); }
    // Waits until the scheduler has finished every job it was given; false on timeout.
    bool WaitUntilIdle(int ms = 30000) const;
    // Jobs the scheduler has finished so far.
    int CompletedJobs() const;
    // The scheduler's own log, for failure messages.
    QString Log() const;

    // Points the process at its print socket without starting a scheduler: no printer.
    static void NoPrintServer();
    static QString Socket();

private:
    bool start();
    bool fail(const QString& why);
    // Runs a client tool of the print system against this scheduler; its output, or a
    // nothing when it failed.
    std::optional<QString> client(const QString& program, const QStringList& arguments, QString* error = nullptr) const;
    QTemporaryDir dir_;
    QProcess scheduler_;
    QString startError_;
};

// Reading a printed PDF as the user's viewer does (poppler's tools). Pages: -1 when the file
// is no readable PDF.
int PdfPageCount(const QString& path);
// The text of the PDF, or of pages first..last (from 1) when given.
QString PdfText(const QString& path, int first = 0, int last = 0);

} // namespace testsupport
