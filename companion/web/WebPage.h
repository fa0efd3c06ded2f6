#pragma once
// The page the HTML wizard writes: its text from the wizard's fields, and the lists the
// wizard offers.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vaskel::web {

QStringList DocumentTypes();   // W3C public identifiers, each ending in "//"
QStringList LanguageCodes();   // appended to the identifier
QStringList CharacterSets();   // in list order
inline constexpr int kDefaultDocumentType = 5;  // "-//W3C//DTD HTML 4.01 Transitional//"
inline constexpr char kDefaultCharacterSet[] = "windows-1251";

struct WebPageFields {
    QString title;
    QString keywords;
    QString description;
    QString documentType = DocumentTypes().at(kDefaultDocumentType);
    QString language = QStringLiteral("EN");
    QString characterSet = QLatin1String(kDefaultCharacterSet);
    bool standardColours = true;
    // As typed in the colour fields; not normalised.
    QString textColour = QStringLiteral("#000000");
    QString linkColour = QStringLiteral("#0000FF");
    QString activeLinkColour = QStringLiteral("#FF0000");
    QString visitedLinkColour = QStringLiteral("#7F007F");
    QString backgroundColour = QStringLiteral("#FFFFFF");
};

// Lines joined by CR LF; the last line has no line end. Field texts go in as they stand.
QString BuildWebPage(const WebPageFields& fields);
// The page as the 8-bit text written to disk (Windows-1251, no byte-order mark).
QByteArray WebPageBytes(const WebPageFields& fields);
// Replaces the file with the bytes; a failure raises vcl::Exception with the class
// library's file-creation message and leaves an existing file as it was.
void WriteWebPage(const QString& fileName, const QByteArray& bytes);

} // namespace vaskel::web
