/*
 * Turns archive and text cipher requests into calls on the container code, converting between Qt
 * and standard types on the way. Whole files go through TECLFileStream, which WriteArchive points
 * at a scratch file and ReadArchive at the archive itself. Texts take a path that CipherText and
 * DecipherText run in opposite directions: characters, Windows-1251 bytes, packed buffer,
 * hexadecimal. File failures found here are raised as StreamError, while the text functions return
 * false when packing or unpacking fails.
 */
#include "ArchiveFiles.h"

#include "compression/HexText.h"
#include "documents/container/Container.h"
#include "documents/container/EclStream.h"
#include "text/Cp1251.h"
#include "richview/PlainText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace archive {

// The index is the choice plus one because choices start at -1: -1 gives mode 0, 2 gives mode 5
// and 8 gives mode 4. A choice of 12 first becomes 0 and so gives mode 1.
int ModeForChoice(int choice) {
    static constexpr std::array<int, 10> kModes{0, 1, 2, 5, 7, 8, 9, 6, 3, 4};
    if (choice < -1 || choice > 8) choice = 0;
    return kModes[static_cast<std::size_t>(choice + 1)];
}

// Rounding to whole hundredths first lets a carry reach the integer part: 7.999 becomes 800 and
// prints as 008.00. A rate that rounds to zero loses its sign, so -0.004 prints as 000.00.
QString FormatRate(double rate, QChar decimalPoint) {
    const long long hundredths = std::llround(std::fabs(rate) * 100.0);
    QString digits = QString::number(hundredths / 100).rightJustified(3, QLatin1Char('0'));
    digits += decimalPoint + QString::number(hundredths % 100).rightJustified(2, QLatin1Char('0'));
    return (rate < 0 && hundredths != 0 ? QStringLiteral("-") : QString()) + digits;
}

ArchiveResult WriteArchive(const QString& path, const QByteArray& content, int mode) {
    // The stream writes a private scratch file; its bytes then replace the target the way
    // every document is saved (through a link, keeping permissions, never half-written).
    QTemporaryFile scratch;
    if (!scratch.open()) throw container::StreamError("Cannot create a temporary file for " + path.toStdString());
    const std::string scratchName = QFile::encodeName(scratch.fileName()).toStdString();

    ArchiveResult result;
    {
        // The inner scope destroys the stream before the scratch file is read back, so size and
        // rate must be taken inside it.
        container::TECLFileStream stream(scratchName, container::fmCreate, std::string(), mode, 0);
        std::int64_t done = 0;
        while (done < content.size()) {
            // The count is narrowed to 32 bits, so content goes in pieces of at most 1 MiB; 2.5
            // MiB takes three calls.
            const auto chunk = static_cast<std::int32_t>(std::min<std::int64_t>(content.size() - done, 1 << 20));
            stream.WriteBuffer(content.constData() + done, chunk);
            done += chunk;
        }
        result.size = stream.GetSize();
        result.rate = stream.CompressionRate();
    }
    scratch.seek(0);
    const QByteArray bytes = scratch.readAll();
    result.packedSize = bytes.size();
    if (!richview::WriteFileSafely(path, bytes)) throw container::StreamError("Cannot replace " + path.toStdString());
    return result;
}

QByteArray ReadArchive(const QString& path, const std::string& password) {
    container::TECLFileStream stream(QFile::encodeName(path).toStdString(), container::fmOpenRead, password, 0, 0);
    const std::int64_t size = stream.GetSize();
    // A single read with a 32-bit count fetches everything, which sets this upper bound.
    if (size < 0 || size > std::int64_t(INT32_MAX))
        throw container::StreamError("TECLFileStream.Read - archive too large.");
    QByteArray content(static_cast<qsizetype>(size), Qt::Uninitialized);
    stream.SetPosition(0);
    if (size > 0) stream.ReadBuffer(content.data(), static_cast<std::int32_t>(size));
    return content;
}

bool CipherText(const QString& text, const std::string& password, QString& hex) {
    const QByteArray bytes = text::ToCp1251(text);
    std::string result;
    if (!container::CompressText(std::string_view(bytes.constData(), std::size_t(bytes.size())), result, password, 4,
                                 false, true))
        return false;
    hex = QString::fromLatin1(result.data(), qsizetype(result.size()));
    return true;
}

bool DecipherText(const QString& hex, const std::string& password, QString& text) {
    const QByteArray spelled = hex.toLatin1();
    const std::vector<std::uint8_t> bytes =
        compression::FromHexText(std::string_view(spelled.constData(), std::size_t(spelled.size())));
    container::Bytes unpacked;
    // The output text is assigned only after this succeeds, so a false return leaves the caller's
    // string as it was.
    if (!container::DecompressBuffer(bytes.data(), std::int64_t(bytes.size()), unpacked, password)) return false;
    text = text::FromCp1251(QByteArray(reinterpret_cast<const char*>(unpacked.data()), qsizetype(unpacked.size())));
    return true;
}

bool SpellsPackedBuffer(const QString& hex) {
    const QByteArray spelled = hex.toLatin1();
    const std::vector<std::uint8_t> bytes =
        compression::FromHexText(std::string_view(spelled.constData(), std::size_t(spelled.size())));
    return container::HasAacsSignature(bytes.data(), bytes.size());
}

} // namespace archive
