#pragma once
// Starting documents and programs the way the system's shell calls do. Arguments always go
// as a list, never through a command interpreter.
#include <QString>
#include <QStringList>

namespace win {

class IShell {
public:
    virtual ~IShell() = default;
    // A file path or a web/mail address, opened with the desktop's handler.
    virtual bool OpenDocument(const QString& pathOrAddress) = 0;
    // A program by absolute path, or by the system's name ("Pirrune.exe") from the program
    // folder; started detached.
    virtual bool StartProgram(const QString& program, const QStringList& arguments = {},
                              const QString& workingFolder = QString()) = 0;
    // A new copy of the running executable, detached.
    virtual bool RestartSelf(const QStringList& arguments = {}) = 0;
    virtual void TrimWorkingSet() = 0;
};

class TDesktopShell : public IShell {
public:
    bool OpenDocument(const QString& pathOrAddress) override;
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
    bool RestartSelf(const QStringList& arguments) override;
    void TrimWorkingSet() override;

    // What OpenDocument hands to the desktop: a URL for addresses, a file URL for paths.
    static QString DocumentUrl(const QString& pathOrAddress);
    // The executable StartProgram runs.
    static QString ProgramPath(const QString& program);
};

// The shell in use; a TDesktopShell unless a test substitutes one (nullptr restores it).
IShell& Shell();
void SetShellForTesting(IShell* shell);

} // namespace win
