/*
 * Keeps the program's file associations in the registry: ProgIDs and extension defaults under
 * ClassesRoot, and the user's own types as numbered values under CurrentUser. Associating saves
 * the default an extension had and then points it at a ProgID; undoing it writes the saved one
 * back. The user list has no stored length, so it must stay without gaps, and RemoveUserTypeStep
 * closes the gap of a removed entry one value at a time. UserTypeReadLoop and UserTypeRemovalLoop
 * spread that work over timer ticks. CheckUserTypeToAdd judges typed text and writes nothing.
 */
#include "FileAssociations.h"

#include "vcl/Messages.h"
#include "vcl/SysUtils.h"
#include "win/Registry.h"
#include "win/Shell.h"

#include <QApplication>
#include <QWidget>

namespace associations {

namespace {

using win::HKEY;
using win::TRegistry;

// A registry object for one operation, on the given root.
struct Reg : TRegistry {
    explicit Reg(HKEY root) { RootKey = root; }
};

// The leading backslash counts the path from the root; without it a key is taken from the one now
// open, as deleteExplorerChoice does with its DeleteKey.
QString absolute(const QString& key) { return QLatin1Char('\\') + key; }

void writeDefault(TRegistry& reg, const QString& key, const QString& value) {
    reg.OpenKey(absolute(key), true);
    reg.WriteString(QString(), value);
    reg.CloseKey();
}

} // namespace

// The removal tool indexes this table with a fixed count of 7 rows. ".html" and ".htm" share one
// ProgID, so its description is that of whichever was written last.
const std::array<BuiltinType, 7>& BuiltinTypes() {
    static const std::array<BuiltinType, 7> types{{
        {".txt", "Orvik.1_txt", 9, "Button33", "Текстовый документ", "Textual document", "TXT"},
        {".rtf", "Orvik.1_rtf", 7, "Button37", "Формат RTF", "Format RTF", "RTF"},
        {".lng", "Orvik.1_lng", 2, "Button40", "Языковой документ", "Language document", "LNG"},
        {".ini", "Orvik.1_ini", 5, "Button43", "Параметры конфигурации", "Parameters configuration", "INI"},
        {".inf", "Orvik.1_inf", 4, "Button46", "Информационный файл", "Information file", "INF"},
        {".html", "Orvik.1_html", 3, "Button49", "HTML Документ", "HTML Document", "HTML"},
        {".htm", "Orvik.1_html", 3, "Button24", "HTM Документ", "HTM Document", "HTM"},
    }};
    return types;
}

QString IconLibraryPath(const QString& programFolder) { return programFolder + kIconLibraryName; }

QString IconValue(const QString& iconLibraryPath, int index) {
    return iconLibraryPath + QLatin1Char(',') + QString::number(index);
}

// Quotes keep a path with spaces in one piece: C:\A B\p.exe becomes "C:\A B\p.exe" "%1". The %1
// must reach the registry as it is, so the text is joined and not built with arg().
QString OpenCommand(const QString& programFile) {
    return QStringLiteral("\"") + programFile + QStringLiteral("\" \"%1\"");
}

QString OpenVerbCaption(bool russianUI) {
    return russianUI ? QStringLiteral("Документ Orvik.1") : QStringLiteral("Document Orvik.1");
}

RegistrationTexts MakeRegistrationTexts(bool russianUI, const QString& programFolder, const QString& programFile) {
    return {russianUI, IconLibraryPath(programFolder), OpenCommand(programFile), OpenVerbCaption(russianUI)};
}

QString Description(const BuiltinType& type, bool russianUI) {
    return russianUI ? type.russianDescription : type.englishDescription;
}

QString UserTypeDescription(bool russianUI) {
    return russianUI ? QStringLiteral("Текстовый документ") : QStringLiteral("Textual document");
}

void WriteProgId(const QString& progId, const QString& description, int iconIndex, const RegistrationTexts& texts) {
    Reg reg(HKEY::ClassesRoot);
    reg.CreateKey(absolute(progId + QStringLiteral("\\DefaultIcon")));
    reg.CreateKey(absolute(progId + QStringLiteral("\\Shell\\Open\\command")));
    writeDefault(reg, progId, description);
    writeDefault(reg, progId + QStringLiteral("\\DefaultIcon"), IconValue(texts.iconLibraryPath, iconIndex));
    writeDefault(reg, progId + QStringLiteral("\\Shell\\Open"), texts.openVerbCaption);
    writeDefault(reg, progId + QStringLiteral("\\Shell\\Open\\command"), texts.openCommand);
}

QString ReadExtensionDefault(const QString& extension) {
    Reg reg(HKEY::ClassesRoot);
    // Opened read-only, so that asking creates no key and needs no write right; a missing
    // extension key gives a null string.
    if (!reg.OpenKeyReadOnly(absolute(extension))) return QString();
    return reg.ReadString(QString());
}

void AssociateBuiltin(const BuiltinType& type, const RegistrationTexts& texts) {
    WriteProgId(type.progId, Description(type, texts.russianUI), type.iconIndex, texts);
    Reg reg(HKEY::ClassesRoot);
    reg.OpenKey(absolute(type.extension), true);
    // With "txtfile" as the default, the first call saves that; a second finds the program's own
    // ProgID and leaves the saved value alone.
    const QString previous = reg.ReadString(QString());
    // Saving our own ProgID would lose the default the extension had before us.
    if (!IsAssociated(previous, type.progId)) reg.WriteString(kBuiltinPreviousValue, previous);
    reg.WriteString(QString(), type.progId);
}

void DisassociateBuiltin(const BuiltinType& type) {
    Reg reg(HKEY::ClassesRoot);
    reg.DeleteKey(absolute(type.progId));
    reg.OpenKey(absolute(type.extension), true);
    reg.WriteString(QString(), reg.ReadString(kBuiltinPreviousValue));
}

// The direction follows lastReadState, what the caller saw last, and not a new read. The value
// returned is fresh and can serve as the next lastReadState.
QString ToggleBuiltinAssociation(const BuiltinType& type, const QString& lastReadState, const RegistrationTexts& texts) {
    if (IsAssociated(lastReadState, type.progId)) DisassociateBuiltin(type);
    else AssociateBuiltin(type, texts);
    return ReadExtensionDefault(type.extension);
}

QString UserTypeValueName(int n) { return QStringLiteral("Type") + QString::number(n); }

QString ReadUserType(int n) {
    Reg reg(HKEY::CurrentUser);
    reg.OpenKey(absolute(kUserTypesKey), true);
    return reg.ReadString(UserTypeValueName(n));
}

QStringList ReadUserTypes() {
    QStringList types;
    UserTypeReadLoop loop;
    loop.Start();
    // The loop stops on the tick that finds nothing, so that empty text is not appended: with
    // Type1 and Type2 set, the third tick ends it, and a Type4 beyond the gap would not be seen.
    for (QString type = loop.Tick(); loop.Running(); type = loop.Tick()) types.append(type);
    return types;
}

// Writes the list entry first and then the extension. The ProgID itself is not written here;
// WriteUserTypeProgId does that. An entry already at n is overwritten, so n has to be the next
// free number to add a type.
QString RegisterUserType(int n, const QString& extension) {
    QString stored;
    {
        Reg reg(HKEY::CurrentUser);
        reg.OpenKey(absolute(kUserTypesKey), true);
        reg.WriteString(UserTypeValueName(n), extension);
        stored = reg.ReadString(UserTypeValueName(n));
    }
    Reg reg(HKEY::ClassesRoot);
    reg.OpenKey(absolute(QLatin1Char('.') + extension), true);
    const QString previous = reg.ReadString(QString());
    // The same extension in other letters names the same key: keep the first saved default.
    if (previous != kUserTypeProgId) reg.WriteString(kUserPreviousValue, previous);
    reg.WriteString(QString(), kUserTypeProgId);
    return stored;
}

void WriteUserTypeProgId(const RegistrationTexts& texts) {
    WriteProgId(kUserTypeProgId, UserTypeDescription(texts.russianUI), kTextIconIndex, texts);
}

namespace {

// Takes back only what the program wrote: "old_v2" goes, the extension gets its previous
// default back, and the key goes only when nothing of another program is left in it.
void restoreUserExtension(const QString& extension) {
    const QString key = QLatin1Char('.') + extension;
    Reg reg(HKEY::ClassesRoot);
    reg.OpenKey(absolute(key), true);
    // Both values are read before the delete. A saved "txtfile" becomes the default again; with
    // nothing saved, a default naming the program's ProgID is removed.
    const QString previous = reg.ReadString(kUserPreviousValue);
    const QString current = reg.ReadString(QString());
    reg.DeleteValue(kUserPreviousValue);
    if (!previous.isEmpty() && previous != current) reg.WriteString(QString(), previous);
    else if (current == kUserTypeProgId) reg.DeleteValue(QString());
    const bool empty = reg.GetValueNames().isEmpty() && reg.GetKeyNames().isEmpty();
    reg.CloseKey();
    if (empty) reg.DeleteKey(absolute(key));
}

void deleteExplorerChoice(const QString& extension) {
    Reg reg(HKEY::CurrentUser);
    if (reg.OpenKey(absolute(kExplorerFileExtsKey), false)) reg.DeleteKey(QLatin1Char('.') + extension);
}

} // namespace

// Each call moves at most one entry down. With a, b and c, n = 1 deletes Type1 and renames Type2
// to it, n = 2 renames Type3 to Type2, and n = 3 finds no Type4 and returns false.
bool RemoveUserTypeStep(int n, bool firstStep) {
    if (firstStep) {
        const QString extension = ReadUserType(n);
        // An empty entry names no extension; the bare "." key is not ours to touch.
        if (!extension.isEmpty()) {
            // The list entry goes after this, so if the registry raises here the type is still
            // listed and can be tried again.
            restoreUserExtension(extension);
            deleteExplorerChoice(extension);
        }
        Reg reg(HKEY::CurrentUser);
        reg.OpenKey(absolute(kUserTypesKey), true);
        reg.DeleteValue(UserTypeValueName(n));
    }
    Reg reg(HKEY::CurrentUser);
    reg.OpenKey(absolute(kUserTypesKey), true);
    if (reg.ReadString(UserTypeValueName(n + 1)).isEmpty()) return false;
    reg.RenameValue(UserTypeValueName(n + 1), UserTypeValueName(n));
    return true;
}

QString UserTypeReadLoop::Tick() {
    if (!running_) return QString();
    const QString type = ReadUserType(++counter_);
    if (type.isEmpty()) running_ = false;
    return type;
}

void UserTypeRemovalLoop::Start(int firstEntry) {
    firstEntry_ = firstEntry;
    tag_ = 0;
    firstStepDone_ = false;
    running_ = true;
}

bool UserTypeRemovalLoop::Tick() {
    if (!running_) return false;
    ++tag_;
    running_ = false;  // stays ended when the step raises
    // Start(1) gives n = 1, 2, 3 on successive ticks, as tag_ is already raised; firstStepDone_
    // keeps the deletion to the first of them.
    const bool more = RemoveUserTypeStep(firstEntry_ - 1 + tag_, !firstStepDone_);
    firstStepDone_ = true;
    running_ = more;
    return more;
}

QString StripTypePrefix(const QString& typed) {
    QString text = typed;
    // At most two marks go: "*.txt" and "..txt" both give "txt", and ".tar.gz" gives "tar.gz".
    for (int i = 0; i < 2; ++i)
        if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('*'))) text.remove(0, 1);
    return text;
}

bool IsListedUserType(const QString& extension, const QStringList& listed) { return listed.contains(extension); }

bool IsProtectedType(const QString& extension, const QStringList& protectionLines) {
    // A line has to be lower-case with its dot to match: "EXE" is looked up as ".exe".
    return protectionLines.contains(QLatin1Char('.') + extension.toLower());
}

bool IsOwnArchiveOrSkinType(const QString& extension) {
    static const QStringList own{"ecl", "tecl", "xskn", "mskn", "skn", "uskn", "kskin", "mytheme", "theme"};
    return own.contains(extension.toLower());
}

bool IsBuiltinTypeName(const QString& extension) {
    static const QStringList builtin{"txt", "rtf", "ini", "html", "htm", "inf", "lng"};
    return builtin.contains(extension);
}

UserTypeCheck CheckUserTypeToAdd(const QString& typed, const QStringList& listed,
                                 const QStringList& protectionLines, const std::function<bool()>& askProtected) {
    UserTypeCheck check;
    check.extension = StripTypePrefix(typed);
    // "." or "*" alone would add an empty entry, which ends the list for every reader.
    if (check.extension.isEmpty()) {
        check.refusal = UserTypeRefusal::Empty;
        return check;
    }
    // The first reason found wins. askProtected runs just for a protected type not yet listed, and
    // a yes does not end the check: the two tests after it still apply.
    check.duplicate = IsListedUserType(check.extension, listed);
    if (check.duplicate) check.refusal = UserTypeRefusal::Duplicate;
    else if (IsProtectedType(check.extension, protectionLines) && !askProtected())
        check.refusal = UserTypeRefusal::ProtectedDeclined;
    else if (IsOwnArchiveOrSkinType(check.extension)) check.refusal = UserTypeRefusal::HandledByProgram;
    else if (IsBuiltinTypeName(check.extension)) check.refusal = UserTypeRefusal::Builtin;
    return check;
}

bool BroadcastSettingChange() {
    constexpr unsigned WM_WININICHANGE = 0x001A;
    constexpr quintptr SPI_SETNONCLIENTMETRICS = 42;
    // The program's own windows are all a broadcast can reach here.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        vcl::WindowMessageEvent event(WM_WININICHANGE, SPI_SETNONCLIENTMETRICS, 0);
        QCoreApplication::sendEvent(window, &event);
    }
    return true;
}

bool RefreshShellIcons() {
    const QString key = QStringLiteral("\\Control Panel\\Desktop\\WindowMetrics");
    const QString name = QStringLiteral("Shell Icon Size");
    QString size;
    {
        Reg reg(HKEY::CurrentUser);
        if (!reg.OpenKey(key, false)) return false;
        size = reg.ReadString(name);
    }
    if (size.isEmpty()) return false;
    bool ok = false;
    const int value = size.trimmed().toInt(&ok);
    // Raised before anything is written, so a value that is no number stays as it was.
    if (!ok) throw vcl::Exception(QStringLiteral("'%1' is not a valid integer value").arg(size));
    {
        Reg reg(HKEY::CurrentUser);
        reg.OpenKey(key, false);
        // A size of 32 goes to 31 and is announced, then the original text is written back and
        // announced again, so that listeners see a change.
        reg.WriteString(name, QString::number(value - 1));
    }
    BroadcastSettingChange();
    {
        Reg reg(HKEY::CurrentUser);
        if (!reg.OpenKey(key, false)) return false;
        reg.WriteString(name, size);
    }
    BroadcastSettingChange();
    return true;
}

// A bare name, which TDesktopShell looks up through ProgramPath.
void StartRemovalTool() { win::Shell().StartProgram(QStringLiteral("Pirrune.exe")); }

} // namespace associations
