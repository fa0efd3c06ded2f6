#pragma once
// The registration of the program's own file types that the start-up splash runs at every
// start: spelling dictionaries (".adm", ".adu"), compressed text (".ecl", ".tecl") and skins
// (".xskn", ".uskn", ".kskn", ".mskn"). No previous default is kept; the extensions are
// simply taken again.
#include <QString>

namespace associations {

// What the registration reports to the splash.
class IStartupRegistrationHost {
public:
    virtual ~IStartupRegistrationHost() = default;
    virtual void SetProgress(int position) = 0;  // the splash's progress bar, 23 to 71
    virtual void ShowErrorButton() = 0;          // the splash's error flag
    virtual void SetSystemLanguageNameText(const QString& name) = 0;
};

struct StartupRegistrationInput {
    bool russianUI = false;
    QString programFolder;  // ends with a separator
    QString programFile;    // full path of the running program
    QString systemLanguageName;  // as the system gives it
};

// Progress position that tells the splash the registration is complete.
constexpr int kStartupRegistrationDone = 71;

// A refused write of the dictionary extension keys shows the error button and the
// registration goes on; any other refusal raises ERegistryException at once, leaving the
// progress below 71.
void RegisterStartupTypes(const StartupRegistrationInput& input, IStartupRegistrationHost& host);

} // namespace associations
