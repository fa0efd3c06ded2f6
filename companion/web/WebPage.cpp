/*
 * Builds the wizard's HTML page in three steps: BuildWebPage joins the fields into text,
 * WebPageBytes encodes it, and WriteWebPage puts the bytes on disk. The steps share no state, so
 * the text or bytes can be used without writing a file. Failures to write surface as exceptions
 * from the last step.
 */
#include "WebPage.h"

#include "text/Cp1251.h"
#include "vcl/SysUtils.h"

#include <QDir>
#include <QSaveFile>

namespace vaskel::web {

// kDefaultDocumentType is an index into this list, so inserting or reordering entries changes the
// wizard's default unless the constant (now 5) follows.
QStringList DocumentTypes() {
    return {QStringLiteral("-//W3C//DTD HTML 3.2 //"),          QStringLiteral("-//W3C//DTD HTML 3.2 Final//"),
            QStringLiteral("-//W3C//DTD HTML 4.0 Strict//"),    QStringLiteral("-//W3C//DTD HTML 4.0 Transitional//"),
            QStringLiteral("-//W3C//DTD HTML 4.01 Strict//"),   QStringLiteral("-//W3C//DTD HTML 4.01 Transitional//"),
            QStringLiteral("-//W3C//DTD XHTML 1.0 Strict//"),   QStringLiteral("-//W3C//DTD XHTML 1.1 //")};
}

QStringList LanguageCodes() {
    return {QStringLiteral("EN"), QStringLiteral("RU"), QStringLiteral("DU"), QStringLiteral("FR")};
}

QStringList CharacterSets() {
    return {QStringLiteral("big5"),         QStringLiteral("euc-jp"),         QStringLiteral("euc-kr"),
            QStringLiteral("gb2312"),       QStringLiteral("iso-2022-jp"),    QStringLiteral("iso-8859-1"),
            QStringLiteral("iso-8859-2"),   QStringLiteral("iso-8859-4"),     QStringLiteral("iso-8859-5"),
            QStringLiteral("koi8-r"),       QStringLiteral("koi8-u"),         QStringLiteral("ks_c_5601-1987"),
            QStringLiteral("shift_jis"),    QStringLiteral("unicode"),        QStringLiteral("unicodeFFFE"),
            QStringLiteral("us-ascii"),     QStringLiteral("utf-8"),          QStringLiteral("windows-1250"),
            QStringLiteral("windows-1251"), QStringLiteral("windows-1252"),   QStringLiteral("windows-1253"),
            QStringLiteral("windows-1254"), QStringLiteral("windows-1255"),   QStringLiteral("windows-1256"),
            QStringLiteral("windows-1257"), QStringLiteral("windows-1258"),   QStringLiteral("windows-874")};
}

QString BuildWebPage(const WebPageFields& f) {
    QStringList lines;
    // Type and language are joined directly: the type's closing "//" and "EN" give
    // "...Transitional//EN".
    lines << QStringLiteral("<!DOCTYPE html PUBLIC\"") + f.documentType + f.language + QStringLiteral("\">")
          << QStringLiteral("<html>") << QStringLiteral("<head>");
    // Empty title, keywords and description leave out their whole line, so no empty tags are
    // written.
    if (!f.title.isEmpty()) lines << QStringLiteral("<title>") + f.title + QStringLiteral("</title>");
    lines << QStringLiteral(" <meta http-equiv=\"Content-Type\" content=\"text/html; Charset=") + f.characterSet +
                 QStringLiteral("\">");
    if (!f.keywords.isEmpty())
        lines << QStringLiteral(" <meta name=\"KeyWords\" content=\"") + f.keywords + QStringLiteral("\">");
    if (!f.description.isEmpty())
        lines << QStringLiteral(" <meta name=\"Description\" content=\"") + f.description + QStringLiteral("\">");
    if (!f.standardColours) {
        // One arg() call with five values fills all the places in a single pass, so a "%2" typed
        // into a colour field stays as typed.
        lines << QStringLiteral("<body text=\"%1\" link=\"%2\" alink=\"%3\" vlink=\"%4\" bgcolor=\"%5\">")
                     .arg(f.textColour, f.linkColour, f.activeLinkColour, f.visitedLinkColour, f.backgroundColour);
    }
    // The empty string becomes a blank line between the body tags.
    lines << QStringLiteral("</head>") << QStringLiteral("<body>") << QString() << QStringLiteral("</body>")
          << QStringLiteral("</html>");
    return lines.join(QStringLiteral("\r\n"));
}

QByteArray WebPageBytes(const WebPageFields& fields) { return text::ToCp1251(BuildWebPage(fields)); }

void WriteWebPage(const QString& fileName, const QByteArray& bytes) {
    // A relative name is relative to the process's current folder, as the class library takes it.
    QSaveFile file(QDir::current().absoluteFilePath(fileName));
    // Without the fallback, open() fails when no temporary file can be made beside the target,
    // instead of overwriting the target directly.
    file.setDirectWriteFallback(false);
    // The order matters: an empty name would resolve to the current folder, so it is rejected
    // before opening. The old file is replaced only by commit(), which a failed open or short
    // write never reaches.
    const bool written = !fileName.isEmpty() && file.open(QIODevice::WriteOnly) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        throw vcl::Exception(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    }
}

} // namespace vaskel::web
