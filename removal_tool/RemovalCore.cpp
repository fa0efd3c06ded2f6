#include "RemovalCore.h"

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

bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0; }

} // namespace

bool IsAdministrator() {
    const QString folder = QDir::cleanPath(QDir(registryFolder()).absolutePath());
    const QFileInfo store(folder + QStringLiteral("/HKEY_CLASSES_ROOT.reg"));
    const QFileInfo lock(store.filePath() + QStringLiteral(".lock"));
    if (lock.exists() && (!lock.isFile() || ::access(QFile::encodeName(lock.filePath()).constData(), W_OK) != 0))
        return false;
    if (store.exists())
        return store.isFile() && ::access(QFile::encodeName(store.filePath()).constData(), W_OK) == 0 &&
               writable(folder);
    // A store not made yet can be made in the nearest folder that exists.
    QFileInfo dir(folder);
    while (!dir.exists() && !dir.isRoot()) dir = QFileInfo(dir.absolutePath());
    return dir.isDir() && writable(dir.absoluteFilePath());
}

TRemovalCore::TRemovalCore(std::function<bool()> isAdministrator)
    : isAdministrator_(std::move(isAdministrator)) {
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
    label3_ = QStringLiteral("Удаление/Востановление типа: << *.") + listBox4_.first() + QStringLiteral(" >>");
}

void TRemovalCore::judgeList() {
    if (listBox4_.isEmpty()) {
        userTypesFinished_ = true;
        return;
    }
    const QString text = listBox4_.join(QLatin1Char(','));
    // The same list as before: nothing could be removed (no rights, or the registry refused),
    // and another cycle would change nothing, so the tool is done with the user types.
    if (previousList_ == text) {
        userTypesFinished_ = true;
        return;
    }
    previousList_ = text;
    cycleDue_ = true;
}

void TRemovalCore::StartCycle() {
    cycleDue_ = false;
    cycle_.Start(1);
}

void TRemovalCore::CycleTick() {
    if (!cycle_.Running()) return;
    if (!isAdministrator_()) {
        cycle_.Stop();
        StartRead();
        return;
    }
    try {
        if (!cycle_.Tick()) StartRead();
    } catch (...) {
        StartRead();  // the cycle has ended; the list as it now stands decides what follows
        throw;
    }
}

void TRemovalCore::readRowState(int row) {
    const associations::BuiltinType& type = associations::BuiltinTypes()[static_cast<size_t>(row)];
    listBox3_[row] = associations::ReadExtensionDefault(type.extension);
    stateLabels_[static_cast<size_t>(row)] =
        associations::IsAssociated(listBox3_[row], type.progId) ? kInstalled : kNotInstalled;
}

void TRemovalCore::BuiltinPass() {
    for (int row = 0; row < 7; ++row) {
        readRowState(row);
        if (stateLabels_[static_cast<size_t>(row)] != kInstalled) continue;
        associations::DisassociateBuiltin(associations::BuiltinTypes()[static_cast<size_t>(row)]);
        readRowState(row);
    }
    builtinPassDone_ = true;
}

int TRemovalCore::NextProgress(int position) {
    const int next = position + 10;
    return next > 100 ? next % 100 : next;
}

} // namespace pirrune
