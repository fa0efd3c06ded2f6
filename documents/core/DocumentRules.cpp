/*
 * Turns document state into captions, pane texts, answers and window geometry, and reads file
 * attributes from disk. The functions keep no state between calls; the read-only test builds on
 * the attribute mask, and both caption builders share one helper that falls back to the untitled
 * name.
 */
#include "DocumentRules.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace documents {

namespace {
QString shownName(const QString& name, const QString& untitledName) {
    return name.isEmpty() ? untitledName : QFileInfo(name).fileName();
}
} // namespace

QString DocumentCaption(const QString& name, bool readOnly, const QString& untitledName, const QString& readOnlyWord) {
    const QString product = readOnly ? QStringLiteral("Orvik.1 (") + readOnlyWord + QLatin1Char(')') : QStringLiteral("Orvik.1");
    return shownName(name, untitledName) + QStringLiteral(" - ") + product;
}

QString ApplicationTitle(const QString& name, const QString& untitledName) {
    return shownName(name, untitledName) + QStringLiteral(" - Orvik.1");
}

QString SizeText(qint64 size, const QString& byteWord, const QLocale& locale) {
    // Rounding comes before the test, so 512 bytes give 0.5, round to 1 and show as kilobytes,
    // while 511 bytes stay a byte count.
    const double kilobytes = std::round(double(size) / 1024.0);
    if (kilobytes < 1) return QString::number(size) + QLatin1Char(' ') + byteWord;
    return locale.toString(kilobytes, 'f', 0) + QStringLiteral(" K") + byteWord;
}

QString FormatPaneText(bool richMode, bool unicodeFile, bool unicodeDocument) {
    if (richMode) return QStringLiteral("RTF");
    if (unicodeFile || unicodeDocument) return QStringLiteral("TxT-(Uni)");
    return QStringLiteral("TxT");
}

bool SaveQuestionNeeded(bool surfaceModified, bool markupVisible, bool markupModified) {
    if (!surfaceModified) return false;
    // A visible markup editor with no changes of its own suppresses the question even though the
    // surface is flagged modified.
    return !(markupVisible && !markupModified);
}

SaveAnswer SaveAnswerFromBox(const QString& box) {
    if (box == QLatin1String("1")) return SaveAnswer::Yes;
    if (box == QLatin1String("2")) return SaveAnswer::No;
    if (box == QLatin1String("0")) return SaveAnswer::Open;
    return SaveAnswer::Cancel;
}

SaveQuestionLayout LayoutSaveQuestion(int labelWidth) {
    SaveQuestionLayout l;
    // A label of 530 needs 590, exactly the upper clamp, so wrapping begins where the window stops
    // growing. A label of 100 gives width 350, h 175 and buttons at 40, 128 and 224.
    l.wrapLabel = labelWidth >= 530;
    l.width = std::clamp(labelWidth + 60, 350, 590);
    const int h = int(std::lround(l.width / 2.0));
    l.yesLeft = h - 135;
    l.noLeft = h - 47;
    l.cancelLeft = h + 49;
    return l;
}

int FileAttributes(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return -1;
    int attributes = 0;
    if (info.isDir()) attributes |= faDirectory;
    // The read-only attribute is the file's own: its owner may not write it. Rights that
    // ignore permissions do not make such a file writable in the user's eyes.
    if (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable()) attributes |= faReadOnly;
    return attributes;
}

bool FileIsReadOnly(const QString& path) {
    const int attributes = FileAttributes(path);
    // The sign test comes first because -1 has every bit set and would otherwise pass the mask as
    // read-only.
    return attributes >= 0 && (attributes & faReadOnly);
}

qint64 GetFileSizeOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return file.size();
}

} // namespace documents
