/*
 * Runs the removal as small state machines that a caller drives tick by tick. StartRead and
 * ReadTick collect the user types, then judgeList decides whether another removal cycle is due or
 * the user types are done; after a cycle CycleTick starts the read again. BuiltinPass works apart
 * from this loop and may be repeated. What could not be removed is kept in leftUserTypes_ and
 * leftBuiltin_, from which NotDoneReport is made.
 */
#include "RemovalCore.h"

#include "win/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace pirrune {

namespace {

QString registryFolder() {
    const QString env = qEnvironmentVariable("ORVIK_REGISTRY_DIR");
    if (!env.isEmpty()) return env;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Orvik.1/registry");
}

// Making a file in a folder takes both the write and the search right, hence W_OK together with
// X_OK.
bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0; }

} // namespace

bool IsAdministrator() {
    const QString folder = QDir::cleanPath(QDir(registryFolder()).absolutePath());
    const QFileInfo store(folder + QStringLiteral("/HKEY_CLASSES_ROOT.reg"));
    const QFileInfo lock(store.filePath() + QStringLiteral(".lock"));
    // The lock file is judged first: one that cannot be written bars the store even when the store
    // itself is writable.
    if (lock.exists() && (!lock.isFile() || ::access(QFile::encodeName(lock.filePath()).constData(), W_OK) != 0))
        return false;
    if (store.exists())
        return store.isFile() && ::access(QFile::encodeName(store.filePath()).constData(), W_OK) == 0 &&
               writable(folder);
    // A store not made yet can be made in the nearest folder that exists.
    QFileInfo dir(folder);
    while (!dir.exists() && !dir.isRoot()) dir = QFileInfo(dir.absolutePath());
    // With only /home/u/.config in place, the climb from /home/u/.config/Orvik.1/registry stops
    // there, and that folder's rights decide.
    return dir.isDir() && writable(dir.absoluteFilePath());
}

TRemovalCore::TRemovalCore(std::function<bool()> isAdministrator)
    : isAdministrator_(std::move(isAdministrator)) {
    // readRowState assigns by index, so the seven rows must exist from the start.
    for (int i = 0; i < 7; ++i) listBox3_.append(QString());
    stateLabels_.fill(kNotInstalled);
}

void TRemovalCore::StartRead() {
    listBox4_.clear();
    read_.Start();
}

void TRemovalCore::ReadTick() {
    if (!read_.Running()) return;
    const QString type = read_.Tick();
    if (!read_.Running()) {
        judgeList();
        return;
    }
    listBox4_.append(type);
    // first() is the entry the next cycle removes, since StartCycle begins at entry 1.
    label3_ = QStringLiteral("Удаление/Востановление типа: << *.") + listBox4_.first() + QStringLiteral(" >>");
}

void TRemovalCore::judgeList() {
    if (listBox4_.isEmpty()) {
        leftUserTypes_.clear();
        userTypesFinished_ = true;
        return;
    }
    // Without the right to the system part a cycle could only fail: the user's own part is
    // done at once and the rest is reported.
    if (!isAdministrator_()) {
        removeUserPart();
        leftUserTypes_ = associations::ReadUserTypes();
        userTypesFinished_ = true;
        return;
    }
    const QString text = listBox4_.join(QLatin1Char(','));
    // The same list as before: nothing could be removed (the registry refused), and another
    // cycle would change nothing, so the tool is done with the user types.
    if (previousList_ == text) {
        leftUserTypes_ = listBox4_;
        userTypesFinished_ = true;
        return;
    }
    // Each list is compared with the one before: "abc,xyz" makes a cycle due, the next read gives
    // "xyz" and makes another due, and an empty list ends it.
    previousList_ = text;
    cycleDue_ = true;
}

void TRemovalCore::removeUserPart() {
    const QStringList listed = associations::ReadUserTypes();
    QStringList kept;
    for (const QString& type : listed) {
        if (associations::ReadExtensionDefault(QLatin1Char('.') + type) == associations::kUserTypeProgId) {
            kept.append(type);
            continue;
        }
        win::TRegistry reg;
        reg.RootKey = win::HKEY::CurrentUser;
        reg.DeleteKey(QLatin1Char('\\') + associations::kExplorerFileExtsKey + QLatin1Char('.') + type);
    }
    if (kept.size() == listed.size()) return;
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    if (!reg.OpenKey(QLatin1Char('\\') + associations::kUserTypesKey, true)) return;
    // Renumbers without a gap, because an empty entry ends the reading: of a, b and c with just b
    // kept, Type1 becomes b, and Type2 and Type3 are deleted.
    for (int n = 1; n <= listed.size(); ++n) {
        if (n <= kept.size()) reg.WriteString(associations::UserTypeValueName(n), kept[n - 1]);
        else reg.DeleteValue(associations::UserTypeValueName(n));
    }
}

void TRemovalCore::StartCycle() {
    cycleDue_ = false;
    cycle_.Start(1);
}

void TRemovalCore::CycleTick() {
    if (!cycle_.Running()) return;
    // The right can go while the tool runs. Reading again leads judgeList into its branch for the
    // user's own part.
    if (!isAdministrator_()) {
        cycle_.Stop();
        StartRead();
        return;
    }
    try {
        if (!cycle_.Tick()) StartRead();
    } catch (const win::ERegistryException&) {
        // The cycle has ended; the list read again shows what stays, and the finish reports it.
        StartRead();
    }
}

void TRemovalCore::readRowState(int row) {
    const associations::BuiltinType& type = associations::BuiltinTypes()[static_cast<size_t>(row)];
    listBox3_[row] = associations::ReadExtensionDefault(type.extension);
    stateLabels_[static_cast<size_t>(row)] =
        associations::IsAssociated(listBox3_[row], type.progId) ? kInstalled : kNotInstalled;
}

void TRemovalCore::BuiltinPass() {
    const bool mayWrite = isAdministrator_();
    for (int row = 0; row < 7; ++row) {
        const auto r = static_cast<size_t>(row);
        readRowState(row);
        leftBuiltin_[r] = false;
        if (stateLabels_[r] != kInstalled) continue;
        // A write the store refuses would fail every second for ever: the row is reported
        // at the finish instead.
        if (!mayWrite) {
            leftBuiltin_[r] = true;
            continue;
        }
        try {
            associations::DisassociateBuiltin(associations::BuiltinTypes()[r]);
        } catch (const win::ERegistryException&) {
        }
        // The fresh read decides, whether or not an exception came: a row that still names the
        // ProgID is reported as left.
        readRowState(row);
        leftBuiltin_[r] = stateLabels_[r] == kInstalled;
    }
    // Set even when rows are left, so that a refused write cannot hold up Finished().
    builtinPassDone_ = true;
}

// The results stay, since the form asks for NotDoneReport after stopping.
void TRemovalCore::Stop() {
    read_ = {};
    cycle_.Stop();
    cycleDue_ = false;
}

QStringList TRemovalCore::LeftBuiltinTypes() const {
    QStringList left;
    for (int row = 0; row < 7; ++row)
        if (leftBuiltin_[static_cast<size_t>(row)]) left.append(associations::BuiltinTypes()[static_cast<size_t>(row)].extension);
    return left;
}

QString TRemovalCore::NotDoneReport() const {
    QStringList left = LeftBuiltinTypes();
    for (const QString& type : leftUserTypes_) left.append(QLatin1Char('.') + type);
    if (left.isEmpty()) return QString();
    return QStringLiteral("Связи этих типов файлов не удалены: %1.\n"
                          "Они записаны в системной части реестра, а вашей учетной записи менять её нельзя.\n"
                          "Чтобы удалить и эти связи, запустите программу удаления "
                          "от имени администратора.")
        .arg(left.join(QStringLiteral(", ")));
}

int TRemovalCore::NextProgress(int position) {
    // 90 gives 100, and 100 gives 110 % 100 = 10, so the bar does not return to 0.
    const int next = position + 10;
    return next > 100 ? next % 100 : next;
}

} // namespace pirrune
