#pragma once
// The program's document-type registrations in the shared registry store, as the settings
// dialog and the removal tool both read and write them:
//  - a format association: a ProgID key under HKEY_CLASSES_ROOT (description, DefaultIcon,
//    Shell\Open, Shell\Open\command) and the extension key naming it, with the extension's
//    previous default kept in "oldopen" (built-in types) or "old_v2" (user types);
//  - the user file-type list: HKEY_CURRENT_USER "Software\Orvik.1\tupefile", values "Type1",
//    "Type2", ... numbered without gaps, each an extension without its dot.
// Every operation uses its own registry object; a refused write raises ERegistryException.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace associations {

inline const QString kUserTypesKey = QStringLiteral("Software\\Orvik.1\\tupefile");
inline const QString kUserTypeProgId = QStringLiteral("Orvik.1_All");
inline const QString kExplorerFileExtsKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\");
inline const QString kIconLibraryName = QStringLiteral("Tamvolux.dll");
inline const QString kBuiltinPreviousValue = QStringLiteral("oldopen");
inline const QString kUserPreviousValue = QStringLiteral("old_v2");
// Icon of the plain-text ProgIDs ("Orvik.1_txt" and the user types' "Orvik.1_All").
constexpr int kTextIconIndex = 9;

// One of the seven document types the settings dialog associates with a button each.
struct BuiltinType {
    QString extension;  // with its dot
    QString progId;
    int iconIndex;
    QString button;  // the dialog's button of the row
    QString russianDescription;
    QString englishDescription;
    QString captionName;  // argument of the button caption formats
};

// Rows 0 to 6, in the order the dialog reads and the removal tool undoes them.
const std::array<BuiltinType, 7>& BuiltinTypes();

// Values every registration of the running program writes.
struct RegistrationTexts {
    bool russianUI = false;
    QString iconLibraryPath;  // program folder + "Tamvolux.dll"
    QString openCommand;      // "\"<program file>\" \"%1\""
    QString openVerbCaption;  // "Документ Orvik.1" / "Document Orvik.1"
};

QString IconLibraryPath(const QString& programFolder);
QString IconValue(const QString& iconLibraryPath, int index);
QString OpenCommand(const QString& programFile);
QString OpenVerbCaption(bool russianUI);
// programFolder ends with a separator; programFile is the running program's full path.
RegistrationTexts MakeRegistrationTexts(bool russianUI, const QString& programFolder, const QString& programFile);

QString Description(const BuiltinType& type, bool russianUI);
QString UserTypeDescription(bool russianUI);

// Writes the four keys of a ProgID under HKEY_CLASSES_ROOT.
void WriteProgId(const QString& progId, const QString& description, int iconIndex, const RegistrationTexts& texts);

// ---- Built-in types --------------------------------------------------------------------

// The extension key's default value; empty when the key or the value is missing.
QString ReadExtensionDefault(const QString& extension);
// A type is associated exactly when its extension's default is its ProgID (case-sensitive).
inline bool IsAssociated(const QString& extensionDefault, const QString& progId) {
    return extensionDefault == progId;
}

// Writes the type's ProgID and points the extension at it, keeping the previous default in
// "oldopen". A default that already names the ProgID is not saved over the kept one.
void AssociateBuiltin(const BuiltinType& type, const RegistrationTexts& texts);
// Deletes the ProgID with its subkeys and gives the extension its "oldopen" back ("oldopen"
// stays).
void DisassociateBuiltin(const BuiltinType& type);
// Associates or undoes by the state as last read (not a fresh read); returns the new state.
QString ToggleBuiltinAssociation(const BuiltinType& type, const QString& lastReadState, const RegistrationTexts& texts);

// ---- User types ------------------------------------------------------------------------

QString UserTypeValueName(int n);
// Entry n of the list ("" when missing); the list key is created when absent.
QString ReadUserType(int n);
// Entries from 1 up to the first missing or empty one.
QStringList ReadUserTypes();

// Writes entry n and switches the extension to "Orvik.1_All", keeping its previous default
// in "old_v2"; returns the entry as read back.
QString RegisterUserType(int n, const QString& extension);
// The ProgID "Orvik.1_All" with its four keys, written whole on every add.
void WriteUserTypeProgId(const RegistrationTexts& texts);

// One step of removing entry n. The first step undoes entry n: the extension key gets its
// "old_v2" back (or goes when "old_v2" is empty or equals the default), Explorer's per-user
// key of the extension goes, and entry n is deleted last, so a refused write leaves the list
// whole. Every step then moves entry n+1 down to n; returns false when there was none.
bool RemoveUserTypeStep(int n, bool firstStep);

// The entry-by-entry read of the list, one entry per timer tick.
class UserTypeReadLoop {
public:
    void Start() { counter_ = 0; running_ = true; }
    bool Running() const { return running_; }
    // Reads the next entry: its value, or "" when the list has ended (the loop stops).
    QString Tick();

private:
    int counter_ = 0;
    bool running_ = false;
};

// The removal of one entry and the shift of the later ones, one step per timer tick.
class UserTypeRemovalLoop {
public:
    // firstEntry is the number of the entry to remove (row + 1).
    void Start(int firstEntry);
    bool Running() const { return running_; }
    // One step; false once the loop has ended. A step that raises ends the loop, so no later
    // tick can take the next entry for the one that failed.
    bool Tick();
    void Stop() { running_ = false; }

private:
    int firstEntry_ = 1;
    int tag_ = 0;
    bool firstStepDone_ = false;
    bool running_ = false;
};

// ---- Adding a user type ----------------------------------------------------------------

enum class UserTypeRefusal {
    None,
    Empty,            // nothing typed: "Security" "44"
    Duplicate,        // already listed: "Security" "46"
    ProtectedDeclined,  // a protected type and the question was not answered Yes
    HandledByProgram, // archive and skin types: "Security" "62"
    Builtin,          // one of the seven built-in types: "Security" "34"
};

struct UserTypeCheck {
    QString extension;  // the typed text without a leading "*" and "."
    bool duplicate = false;  // the duplicate test's result ("Yes"/"No")
    UserTypeRefusal refusal = UserTypeRefusal::None;
};

// Removes a leading "." or "*" twice.
QString StripTypePrefix(const QString& typed);
bool IsListedUserType(const QString& extension, const QStringList& listed);
// "." + the extension in lower case equal to a line of the protection lists.
bool IsProtectedType(const QString& extension, const QStringList& protectionLines);
bool IsOwnArchiveOrSkinType(const QString& extension);
bool IsBuiltinTypeName(const QString& extension);

// The checks before an add, in their order; askProtected asks the question about a protected
// type and returns true for Yes.
UserTypeCheck CheckUserTypeToAdd(const QString& typed, const QStringList& listed,
                                 const QStringList& protectionLines, const std::function<bool()>& askProtected);

// ---- Shell ---------------------------------------------------------------------------

// Sends the setting change to every top-level window of the program; returns true.
bool BroadcastSettingChange();
// Nudges "Control Panel\Desktop\WindowMetrics" "Shell Icon Size" down and back, broadcasting
// after each change; false when the key or the value is missing. A value that is not a
// number raises vcl::Exception.
bool RefreshShellIcons();
// Starts the removal tool from the program folder without waiting; the result is not used.
void StartRemovalTool();

} // namespace associations
