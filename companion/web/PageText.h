#pragma once
// The text of a page the preview browser shows.
#include <QByteArray>
#include <QString>

namespace vaskel::web {

// The charset named by a content type or by a meta tag near the start of an HTML page;
// empty when none is named.
QString DeclaredCharset(const QByteArray& bytes, const QString& contentType);
// Byte-order mark first, then the declared charset, else UTF-8 when the bytes are valid
// UTF-8, else Windows-1251 (the pages the editor writes are ANSI text).
QString DecodePage(const QByteArray& bytes, const QString& contentType);
// Whether a file is shown as HTML: by its extension, or by a '<' starting its text.
bool LooksLikeHtml(const QString& fileName, const QByteArray& bytes);

} // namespace vaskel::web
