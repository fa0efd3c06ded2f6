#include "TypeLists.h"

#include "text/Cp1251.h"
#include "win/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace documents {

QString LowerExtension(const QString& path) {
    // Taking the file name first keeps a dot in a folder name out of the search; "a.tar.GZ" gives
    // ".gz", and a trailing dot gives ".".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool IsConvertedKind(const QString& ext) {
    return ext == QLatin1String(".doc") || ext == QLatin1String(".docx") || ext == QLatin1String(".docm") ||
           ext == QLatin1String(".wri");
}

bool TypeListMatches(const QStringList& entries, const QString& ext) {
    // The closing ';' makes the match end with the entry, so ".htm" does not match "*.html". For
    // an empty extension the search is for ';' alone, which the added ";;" always supplies.
    const QString joined = entries.join(QLatin1Char(';')) + QStringLiteral(";;");
    return joined.contains(ext + QLatin1Char(';'));
}

TypeMatch DispatchByExtension(const QString& ext, const QStringList& plain, const QStringList& rich,
                              const QStringList& markup) {
    const QString entry = ext + QLatin1Char(';');
    // Plain is asked first, so an empty extension ends up as Plain and an extension in several
    // lists takes the first kind.
    if (TypeListMatches(plain, ext)) return {DocumentKind::Plain, entry};
    if (TypeListMatches(rich, ext) || ext == QLatin1String(".ecl")) return {DocumentKind::Rich, entry};
    if (TypeListMatches(markup, ext)) return {DocumentKind::Markup, entry};
    return {};
}

TypeMatch SaveAsKindByExtension(const QString& ext, const QStringList& plain, const QStringList& rich,
                                const QStringList& markup) {
    const std::pair<const QStringList*, DocumentKind> lists[] = {
        {&plain, DocumentKind::Plain}, {&rich, DocumentKind::Rich}, {&markup, DocumentKind::Markup}};
    // Without the closing ';' a part of an entry is enough here: ".htm" is found in "*.html".
    for (const auto& [list, kind] : lists)
        if (list->join(QLatin1Char(';')).contains(ext)) return {kind, ext};
    return {};
}

QStringList ReadUserFileTypes() {
    QStringList types;
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    if (!reg.OpenKey(QStringLiteral("Software\\Orvik.1\\tupefile"), true)) return types;
    for (int n = 1; n <= 100; ++n) {
        // Gaps in the numbering are skipped, not taken as the end.
        const QString value = reg.ReadString(QStringLiteral("Type") + QString::number(n));
        if (!value.isEmpty()) types << QStringLiteral("*.") + value;
    }
    reg.CloseKey();
    return types;
}

void AppendUserFileTypes(QStringList& plainList, const QStringList& userTypes) {
    // Adding only the missing ones keeps the list from growing at every open.
    for (const QString& type : userTypes)
        if (!plainList.contains(type)) plainList << type;
}

QString JoinedFilterExtensions(const QString& markupFile, const QString& richFile, const QString& plainFile) {
    QString joined;
    for (const QString& path : {markupFile, richFile, plainFile}) {
        QFile file(path);
        // One file that cannot be opened discards what was gathered from the others.
        if (!file.open(QIODevice::ReadOnly)) return QString();
        const QStringList lines = text::FromCp1251(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        // The leading "; " lets the result follow "*.rus" directly in the all-documents pattern.
        for (const QString& line : lines)
            if (!line.isEmpty()) joined += QStringLiteral("; ") + line;
    }
    return joined;
}

QList<FilterPair> OpenFilterPairs(const FilterTexts& texts, const QString& joinedExtensions, bool barForm) {
    // The form changes only the descriptions; the patterns are the same for both.
    const QString allDescription =
        barForm ? QStringLiteral(" (*.rtf; *.doc; *.wri; *.txt; *.log; *.html; *.ini; *.cfg; *.inf; *.nfo; *.ecl; *.tecl; *.spal, ...)")
                : QStringLiteral(" (*.rtf; *.doc; *.wri; *.txt; *.html...)");
    const QString textDescription =
        barForm ? QStringLiteral(" (*.txt; *.log; *.diz; *.dic; *.exc; *.scp; *.tha; *.nld; *.enu; *.nt; *.mof; *.InstallLog; *.tmp; *.sql; *.tbl ...)")
                : QStringLiteral(" (*.txt; *.log; *.diz; *.exc; *.scp...)");
    return {
        {texts.allDocuments + allDescription,
         QStringLiteral("*.rtf; *.doc; *.wri; *.txt; *.log; *.html; *.htm; *.ini; *.cfg; *.inf; *.nfo; *.ecl; *.tecl; *.lng; *.spal; *.rus") +
             joinedExtensions +
             QStringLiteral("; *.log; *.eml; *.url; *.man; *.xsd; *.diz; *.dic; *.exc; *.scp; *.sep; *.tha; *.nld; *.enu; *.nt; *.mof; *.InstallLog; *.tmp; *.sql; *.tbl")},
        {texts.textTxt + textDescription,
         QStringLiteral("*.txt; *.log; *.diz; *.dic; *.exc; *.scp; *.tha; *.nld; *.enu; *.nt; *.mof; *.lng; *.InstallLog; *.tmp; *.sql; *.tbl")},
        {texts.rtfFile + QStringLiteral(" (*.rtf)"), QStringLiteral("*.rtf")},
        {texts.allFiles + QStringLiteral(" (*.*)"), QStringLiteral("*.*")},
    };
}

QString BarFilter(const QList<FilterPair>& pairs) {
    QStringList parts;
    for (const FilterPair& p : pairs) parts << p.description << p.patterns;
    return parts.join(QLatin1Char('|'));
}

} // namespace documents
