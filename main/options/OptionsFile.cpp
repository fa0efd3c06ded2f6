/*
 * Finds the options file and turns typed reads and writes into ini calls, taking section, key and
 * default from the key catalogue. OptionsFilePath picks the path on each call, the real file or
 * the session copy, and OpenOptions builds its accessor on that path. An accessor opened before
 * UseSessionCopy or EndSessionCopy was therefore given the earlier path.
 */
#include "main/options/OptionsFile.h"

#include "main/options/DefaultOptions.h"
#include "win/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include <QtGlobal>

namespace options {
namespace {

bool IsNumeric(OptionKind kind) {
    return kind == OptionKind::Integer || kind == OptionKind::Colour || kind == OptionKind::ShortCut
        || kind == OptionKind::Boolean;
}

// Takes the catalogue text as a number; text that is no number counts as 0. A key without a
// default for this reader stops a debug build, while a release build goes on with 0.
int NumericDefault(const OptionKey& k, OptionReader reader) {
    const char* def = k.DefaultFor(reader);
    Q_ASSERT_X(def, k.key, "the reader must give its own default for this key");
    return def ? win::StrToIntDef(QString::fromLatin1(def), 0) : 0;
}

} // namespace

namespace {
// The copy that stands in for a file that cannot be written, and the file it stands in for.
struct SessionCopy {
    std::unique_ptr<QTemporaryDir> folder;
    QString realPath;
    QString path;
};
SessionCopy& session() {
    static SessionCopy s;
    return s;
}
QString realOptionsPath() { return win::ProgramFolder() + QLatin1String(kOptionsFileName); }
} // namespace

QString OptionsFilePath() {
    const SessionCopy& s = session();
    const QString real = realOptionsPath();
    // The copy counts only for the real path it was made from. If the program folder changes, the
    // real file is used again.
    return s.folder && s.realPath == real ? s.path : real;
}

bool UseSessionCopy() {
    // Drops an earlier copy first, so a failure further down leaves the real file in use.
    EndSessionCopy();
    const QString real = realOptionsPath();
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) return false;
    const QString path = folder->filePath(QLatin1String(kOptionsFileName));
    QByteArray content;
    // A missing or unreadable file leaves the content empty, and the copy then starts from the
    // merged defaults.
    if (QFile file(real); QFileInfo(real).isFile() && file.open(QIODevice::ReadOnly)) content = file.readAll();
    try {
        WriteFileAtomically(path, content);
        const win::TIniFile copy(path);
        if (ReadText(copy, OptionId::ChickNewCreate) == QLatin1String(Option(OptionId::ChickNewCreate).mainDefault))
            WriteFileAtomically(path, MergeDefaultOptions(content));
    } catch (const win::EIniFileException&) {
        return false;
    }
    // The session is filled only after the writes succeeded; on an earlier return the local folder
    // object removes its directory.
    session() = {std::move(folder), real, path};
    return true;
}

// Destroying the QTemporaryDir deletes the folder, and the settings changed in the copy go with
// it.
void EndSessionCopy() { session() = {}; }

bool SessionCopyActive() { return OptionsFilePath() != realOptionsPath(); }

win::TIniFile OpenOptions() { return win::TIniFile(OptionsFilePath()); }

bool ReadBool(const win::TIniFile& ini, OptionId id, OptionReader reader) {
    const OptionKey& k = Option(id);
    Q_ASSERT(IsNumeric(k.kind));
    // A default of "1" gives 1 != 0, so true; "0" gives false.
    return ini.ReadBool(QLatin1String(k.section), QLatin1String(k.key), NumericDefault(k, reader) != 0);
}

int ReadInt(const win::TIniFile& ini, OptionId id, OptionReader reader) {
    const OptionKey& k = Option(id);
    Q_ASSERT(IsNumeric(k.kind));
    return ini.ReadInteger(QLatin1String(k.section), QLatin1String(k.key), NumericDefault(k, reader));
}

int ReadInt(const win::TIniFile& ini, OptionId id, int ownDefault) {
    const OptionKey& k = Option(id);
    return ini.ReadInteger(QLatin1String(k.section), QLatin1String(k.key), ownDefault);
}

QString ReadText(const win::TIniFile& ini, OptionId id, OptionReader reader) {
    const OptionKey& k = Option(id);
    const char* def = k.DefaultFor(reader);
    // A default of blanks reads as empty, as the profile functions trim it.
    return ini.ReadString(QLatin1String(k.section), QLatin1String(k.key),
                          def ? QString::fromUtf8(def).trimmed() : QString());
}

void WriteBool(win::TIniFile& ini, OptionId id, bool value) {
    const OptionKey& k = Option(id);
    ini.WriteBool(QLatin1String(k.section), QLatin1String(k.key), value);
}

void WriteInt(win::TIniFile& ini, OptionId id, int value) {
    const OptionKey& k = Option(id);
    ini.WriteInteger(QLatin1String(k.section), QLatin1String(k.key), value);
}

void WriteText(win::TIniFile& ini, OptionId id, const QString& value) {
    const OptionKey& k = Option(id);
    ini.WriteString(QLatin1String(k.section), QLatin1String(k.key), value);
}

} // namespace options
