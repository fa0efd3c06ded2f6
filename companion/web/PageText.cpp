/*
 * Chooses how a page's raw bytes become text and whether a file counts as HTML. DecodePage tries
 * the strongest evidence first and moves on when one source gives no usable answer.
 */
#include "PageText.h"

#include "codepages/CodePages.h"
#include "text/Cp1251.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace vaskel::web {
QString DeclaredCharset(const QByteArray& bytes, const QString& contentType) {
    QString name = codepages::CharsetNamedIn(contentType);
    // Latin-1 maps each byte to one character, so the search works before the real encoding is
    // known.
    if (name.isEmpty()) name = codepages::CharsetNamedIn(QString::fromLatin1(bytes.left(2048)));
    return name;
}

QString DecodePage(const QByteArray& bytes, const QString& contentType) {
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    const QString declared = DeclaredCharset(bytes, contentType);
    if (!declared.isEmpty()) {
        const int page = codepages::FindCodePage(declared);
        if (page == 1251) return text::FromCp1251(bytes);
        // An unknown or unsupported charset name is not an error; it falls through to the UTF-8
        // test.
        if (page != 0 && codepages::IsSupported(page)) return codepages::Decode(page, bytes);
    }
    // Stateless makes a sequence cut off at the end count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError()) return asUtf8;
    return text::FromCp1251(bytes);
}

bool LooksLikeHtml(const QString& fileName, const QByteArray& bytes) {
    static const QStringList kHtml = {QStringLiteral("htm"),  QStringLiteral("html"), QStringLiteral("shtml"),
                                      QStringLiteral("xhtml"), QStringLiteral("php"), QStringLiteral("asp")};
    if (kHtml.contains(QFileInfo(fileName).suffix().toLower())) return true;
    return bytes.trimmed().startsWith('<');
}

} // namespace vaskel::web
