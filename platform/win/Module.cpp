/*
 * Loads shared libraries with dlopen, either one at a time with export lookup or several ahead of
 * time on a background thread.
 */
#include "Module.h"

#include "Paths.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace win {

TModule::~TModule() { Free(); }

QString TModule::ProgramModulePath(const QString& systemName) { return ProgramFolder() + ModuleFileName(systemName); }

bool TModule::Load(const QString& absolutePath) {
    // The previous library goes first, even if the new path is then refused.
    Free();
    missing_.clear();
    fileName_ = absolutePath;
    if (!QDir::isAbsolutePath(absolutePath)) {
        error_ = QStringLiteral("not an absolute path: %1").arg(absolutePath);
        return false;
    }
    handle_ = ::dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = ::dlerror();
        error_ = e ? QString::fromLocal8Bit(e) : QStringLiteral("cannot load %1").arg(absolutePath);
        return false;
    }
    error_.clear();
    return true;
}

void* TModule::Export(const char* name) {
    void* sym = handle_ ? ::dlsym(handle_, name) : nullptr;
    // Each missing name is listed once, however often it is asked for.
    if (!sym && !missing_.contains(QLatin1String(name))) missing_.append(QString::fromLatin1(name));
    return sym;
}

void TModule::Free() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

TPreload::TPreload(const QStringList& absolutePaths) {
    for (const QString& path : absolutePaths)
        if (QDir::isAbsolutePath(path)) files_.push_back(QFile::encodeName(path));
    // Sized before the thread starts, so the thread only fills existing slots.
    handles_.resize(files_.size(), nullptr);
    thread_ = std::thread([this] {
        for (size_t i = 0; i < files_.size(); ++i) handles_[i] = ::dlopen(files_[i].constData(), RTLD_NOW | RTLD_LOCAL);
    });
}

void TPreload::Release() {
    // The handles are read only after the thread has ended. A second call, as from the destructor,
    // finds nothing to join and only null handles.
    if (thread_.joinable()) thread_.join();
    for (void*& handle : handles_) {
        if (handle) ::dlclose(handle);
        handle = nullptr;
    }
}

} // namespace win
