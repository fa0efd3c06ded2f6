#pragma once
// A shell for tests: records every call instead of starting anything, and stands in for
// the desktop shell while it lives.
#include "Shell.h"

namespace win {

class TRecordingShell : public IShell {
public:
    struct Call {
        QString what;  // "open", "start", "restart", "trim"
        QString target;
        QStringList arguments;
        QString workingFolder;
    };

    TRecordingShell() { SetShellForTesting(this); }
    ~TRecordingShell() override { SetShellForTesting(nullptr); }

    bool OpenDocument(const QString& pathOrAddress) override { return record({"open", pathOrAddress, {}, {}}); }
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override {
        return record({"start", program, arguments, workingFolder});
    }
    bool RestartSelf(const QStringList& arguments) override { return record({"restart", {}, arguments, {}}); }
    void TrimWorkingSet() override { record({"trim", {}, {}, {}}); }

    QList<Call> calls;
    bool result = true;  // what every call reports

private:
    bool record(Call c) {
        calls.append(std::move(c));
        return result;
    }
};

} // namespace win
