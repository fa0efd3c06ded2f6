#pragma once
// A shared library loaded at run time by absolute path, with its exports looked up by name.
// A missing export is reported and never called.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <thread>
#include <vector>

namespace win {

class TModule {
public:
    TModule() = default;
    ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    // The path of a module of the system ("Vaskel.dll") in the program folder.
    static QString ProgramModulePath(const QString& systemName);

    // Loads with every symbol bound at once; a relative path is refused, so no search path
    // can substitute another library.
    bool Load(const QString& absolutePath);
    bool LoadFromProgramFolder(const QString& systemName) { return Load(ProgramModulePath(systemName)); }
    bool IsLoaded() const { return handle_ != nullptr; }
    QString FileName() const { return fileName_; }
    QString ErrorString() const { return error_; }

    // nullptr when the export is missing; its name is then added to MissingExports().
    void* Export(const char* name);
    template <class Fn>
    Fn Function(const char* name) {
        return reinterpret_cast<Fn>(Export(name));
    }
    QStringList MissingExports() const { return missing_; }

    void Free();

private:
    void* handle_ = nullptr;
    QString fileName_;
    QString error_;
    QStringList missing_;
};

// Loads libraries on a thread of its own while the caller goes on, so that the caller's own
// load of the same file later finds it in memory. A file that does not load is passed over.
class TPreload {
public:
    explicit TPreload(const QStringList& absolutePaths);
    ~TPreload() { Release(); }
    TPreload(const TPreload&) = delete;
    TPreload& operator=(const TPreload&) = delete;

    // Waits for the thread and lets go of its libraries: those nobody else loaded meanwhile
    // are unloaded again.
    void Release();

private:
    std::vector<QByteArray> files_;
    std::vector<void*> handles_;
    std::thread thread_;
};

} // namespace win
