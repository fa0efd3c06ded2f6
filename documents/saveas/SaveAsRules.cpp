/*
 * Works out names, filters, types and encodings for the save-as window from plain values, without
 * touching a file or a control. The name functions rest on one split at the last separator, so
 * folder part plus name part always gives back the whole text. Types are positions in a fixed
 * table, and the window's type list has to keep the same order.
 */
#include "SaveAsRules.h"

#include <QRegularExpression>

namespace documents::saveas {

// The order follows the kType constants. Any number outside 0 to 7 gives the same empty text as
// type 7, so callers need no check for -1.
QString TypeExtension(int type) {
    static const char* const extensions[kTypeCount] = {".rtf", ".txt", ".doc", ".htm", ".ini", ".inf", ".lng", ""};
    return type >= 0 && type < kTypeCount ? QString::fromLatin1(extensions[type]) : QString();
}

QString FilterFor(const QString& extension) {
    return extension.isEmpty() ? QStringLiteral("*") : QStringLiteral("*") + extension;
}

namespace {
// Gives the later of the two slashes, or -1 when there is none. In "C:\docs/a.txt" that is
// position 7.
qsizetype lastSeparator(const QString& text) {
    return std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

// Without a separator, -1 + 1 gives 0: the folder part is empty and the name part is the whole
// text.
QString FolderPart(const QString& text) { return text.left(lastSeparator(text) + 1); }
QString NamePart(const QString& text) { return text.mid(lastSeparator(text) + 1); }

// Only the name part is searched, so a dot in a folder name does not count. "a.tar.gz" gives
// ".gz", and "a." gives ".".
QString ExtensionOf(const QString& name) {
    const QString bare = NamePart(name);
    const qsizetype dot = bare.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : bare.mid(dot);
}

QString NameAfterTypeChange(const QString& boxText, const QString& newExtension) {
    if (boxText.isEmpty()) return boxText;
    QString text = boxText;
    const QString oldExtension = ExtensionOf(text);
    // The search starts behind the folder part, so "/a.txt/b.txt" is cut at position 8 and the
    // folder stays whole.
    if (!oldExtension.isEmpty()) text.truncate(text.indexOf(oldExtension, FolderPart(text).size()));
    return FolderPart(text) + NamePart(text) + newExtension;
}

QString TargetFileName(const QString& folder, const QString& boxText, int type) {
    if (boxText.isEmpty()) return QString();
    const QString name = NamePart(boxText);
    if (name.isEmpty()) return QString();
    // A root already ends in its separator: "C:\" with "a.txt" gives "C:\a.txt", while "/home/u"
    // needs a slash in between.
    static const QRegularExpression driveRoot(QStringLiteral("^[a-z]:\\\\$"), QRegularExpression::CaseInsensitiveOption);
    const bool root = driveRoot.match(folder).hasMatch() || folder.endsWith(QLatin1Char('/'));
    QString target = folder + (root ? QString() : QStringLiteral("/")) + name;
    // A name ending in a dot counts as having an extension, so "a." is left as it is.
    if (ExtensionOf(name).isEmpty()) target += TypeExtension(type);
    return target;
}

// The pane text has to match exactly, case included, but the extension is compared in lower case:
// "TxT" with "Page.HTML" selects the HTML type. Any other pane text leaves both values at -1.
Preselection PreselectFor(const QString& formatPane, const QString& proposedName) {
    if (formatPane == QLatin1String("TxT-(Uni)")) return {kTypeTxt, kEncodingUnicode};
    if (formatPane == QLatin1String("TxT")) {
        const QString ext = ExtensionOf(proposedName).toLower();
        return {ext == QLatin1String(".html") || ext == QLatin1String(".htm") ? kTypeHtm : kTypeTxt, -1};
    }
    if (formatPane == QLatin1String("RTF")) return {kTypeRtf, -1};
    return {};
}

bool EncodingChoosable(int type) { return type >= 0 && type != kTypeRtf && type != kTypeDoc; }

// Both Unicode and no selection keep -1; saveAsUnicode tells them apart, being 1 for Unicode
// alone.
EncodingResult EncodingFor(int encodingItem) {
    EncodingResult r;
    if (encodingItem == kEncodingAnsi) r.saveAsEncoding = 0;
    else if (encodingItem == kEncodingUtf8) r.saveAsEncoding = 2;
    r.saveAsUnicode = encodingItem == kEncodingUnicode ? 1 : 0;
    return r;
}

} // namespace documents::saveas
