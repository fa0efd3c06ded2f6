/*
 * Points the program's own extensions at their ProgIDs under HKEY_CLASSES_ROOT and fills in those
 * ProgIDs, telling the splash how far it has got. RegisterStartupTypes prepares the texts, icon
 * path and command once, then works through the dictionaries, the compressed text extensions, the
 * skins and last the compressed ProgIDs, mostly through setDefault. setDefault raises when a key
 * is refused; guarded turns that into the error flag for the dictionary extensions, while
 * elsewhere the exception leaves the function and the later steps do not run.
 */
#include "StartupRegistration.h"

#include "FileAssociations.h"
#include "win/Registry.h"

#include <functional>

namespace associations {

namespace {

using win::HKEY;
using win::TRegistry;

const QString kDictionaryProgId = QStringLiteral("Tamvolux2");
const QString kCompressedProgId = QStringLiteral("Compressed_textual");
const QString kCompressedTextProgId = QStringLiteral("Compressed_textual_text");
const QString kSkinProgId = QStringLiteral("SkinFile_Orvik.1");

// verbCaption becomes the Shell\Open caption of the two compressed ProgIDs; skins get the fixed
// "Install Skin" in both languages.
struct StartupTexts {
    QString dictionary, compressed, compressedText, verbCaption, skin;
};

StartupTexts startupTexts(bool russianUI) {
    if (russianUI)
        return {QStringLiteral("Орфографический словарь"), QStringLiteral("Сжатый - текстовый файл Orvik.1"),
                QStringLiteral("Сжатый - простой текстовый файл Orvik.1"), OpenVerbCaption(true),
                QStringLiteral("Скин для Orvik.1")};
    return {QStringLiteral("Spelling dictionary"), QStringLiteral("Compressed - text file Orvik.1"),
            QStringLiteral("Compressed - simple text file Orvik.1"), OpenVerbCaption(false),
            QStringLiteral("Skin to Orvik.1")};
}

// Opens (creating) an absolute key and writes its default value; raises when refused.
void setDefault(TRegistry& reg, const QString& key, const QString& value) {
    // The leading backslash makes the path count from RootKey, so it does not depend on which key
    // the object had open before.
    if (!reg.OpenKey(QLatin1Char('\\') + key, true))
        throw win::ERegistryException(QStringLiteral("Failed to create key %1").arg(key));
    reg.WriteString(QString(), value);
    reg.CloseKey();
}

// A block whose refusal is reported on the splash instead of ending the registration.
void guarded(IStartupRegistrationHost& host, const std::function<void()>& block) {
    // Only ERegistryException is turned into the error flag; an exception of another type passes
    // through and ends the registration.
    try {
        block();
    } catch (const win::ERegistryException&) {
        host.ShowErrorButton();
    }
}

} // namespace

void RegisterStartupTypes(const StartupRegistrationInput& input, IStartupRegistrationHost& host) {
    host.SetProgress(23);
    TRegistry reg;
    reg.RootKey = HKEY::ClassesRoot;
    host.SetProgress(28);

    const StartupTexts texts = startupTexts(input.russianUI);
    const QString iconLibrary = IconLibraryPath(input.programFolder);
    const QString command = OpenCommand(input.programFile);

    guarded(host, [&] { setDefault(reg, QStringLiteral(".adm"), kDictionaryProgId); });
    host.SetProgress(30);
    setDefault(reg, kDictionaryProgId, texts.dictionary);
    host.SetProgress(32);
    // Opening and writing are guarded apart, so a refusal of either is reported and control still
    // reaches CloseKey, which stands outside both blocks.
    guarded(host, [&] {
        if (!reg.OpenKey(QStringLiteral("\\.adu"), true))
            throw win::ERegistryException(QStringLiteral("Failed to create key .adu"));
    });
    guarded(host, [&] { reg.WriteString(QString(), kDictionaryProgId); });
    reg.CloseKey();
    setDefault(reg, kDictionaryProgId + QStringLiteral("\\DefaultIcon"), IconValue(iconLibrary, 1));
    host.SetProgress(35);

    setDefault(reg, QStringLiteral(".ecl"), kCompressedProgId);
    setDefault(reg, QStringLiteral(".tecl"), kCompressedTextProgId);
    host.SetProgress(39);

    host.SetSystemLanguageNameText(input.systemLanguageName);
    host.SetProgress(45);
    TRegistry skins;
    skins.RootKey = HKEY::ClassesRoot;
    host.SetProgress(48);

    // Counts on from the 48 just reported: the four extensions give 50, 52, 54 and 56, and the
    // next fixed step is 58.
    int position = 48;
    for (const char* extension : {".xskn", ".uskn", ".kskn", ".mskn"}) {
        setDefault(skins, QString::fromLatin1(extension), kSkinProgId);
        host.SetProgress(position += 2);
    }

    setDefault(skins, kSkinProgId, texts.skin);
    setDefault(skins, kSkinProgId + QStringLiteral("\\DefaultIcon"), IconValue(iconLibrary, 10));
    host.SetProgress(58);
    skins.CreateKey(QLatin1Char('\\') + kSkinProgId + QStringLiteral("\\Shell\\Open\\command"));
    setDefault(skins, kSkinProgId + QStringLiteral("\\Shell\\Open"), QStringLiteral("Install Skin"));
    host.SetProgress(60);
    setDefault(skins, kSkinProgId + QStringLiteral("\\Shell\\Open\\command"), command);
    host.SetProgress(62);

    for (const auto& [progId, description] : {std::pair{kCompressedTextProgId, texts.compressedText},
                                              std::pair{kCompressedProgId, texts.compressed}}) {
        // No result is checked here; setDefault later opens the same paths with creation on and
        // raises if one is refused.
        skins.CreateKey(QLatin1Char('\\') + progId + QStringLiteral("\\DefaultIcon"));
        skins.CreateKey(QLatin1Char('\\') + progId + QStringLiteral("\\Shell\\Open\\command"));
        setDefault(skins, progId, description);
    }
    host.SetProgress(64);

    // iconDone is reported after the icon is written, done after the verb and the command, so the
    // bar goes 64, 67, 68, 69, 71.
    struct Archive {
        QString progId;
        int icon;
        int iconDone, done;
    };
    for (const Archive& a : {Archive{kCompressedTextProgId, 11, 67, 68}, Archive{kCompressedProgId, 0, 69, kStartupRegistrationDone}}) {
        setDefault(skins, a.progId + QStringLiteral("\\DefaultIcon"), IconValue(iconLibrary, a.icon));
        host.SetProgress(a.iconDone);
        setDefault(skins, a.progId + QStringLiteral("\\Shell\\Open"), texts.verbCaption);
        setDefault(skins, a.progId + QStringLiteral("\\Shell\\Open\\command"), command);
        host.SetProgress(a.done);  // the second one is the mark of completion
    }
    skins.CloseKey();
}

} // namespace associations
