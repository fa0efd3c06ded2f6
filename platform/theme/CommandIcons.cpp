#include "CommandIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace theme {
namespace {

QString shippedFolder;

QIcon sourceIcon(const QString& name) {
    for (const QString& n : {name + QStringLiteral("-symbolic"), name}) {
        QIcon icon = QIcon::fromTheme(n);
        if (!icon.isNull() && !icon.availableSizes().isEmpty()) return icon;
        if (!icon.isNull() && !icon.pixmap(16).isNull()) return icon;
    }
    // A bare desktop without the theme: the program folder's own set.
    for (const QString& n : {name + QStringLiteral("-symbolic.svg"), name + QStringLiteral(".svg")}) {
        const QString path = shippedFolder + n;
        if (!shippedFolder.isEmpty() && QFileInfo::exists(path)) return QIcon(path);
    }
    return {};
}

QPixmap tinted(const QPixmap& source, const QColor& color) {
    QPixmap out = source;
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    return out;
}

} // namespace

void InitCommandIcons(const QString& programFolder) {
    shippedFolder = QDir(programFolder).filePath(QStringLiteral("Icons")) + QLatin1Char('/');
    // Without a desktop session Qt knows no theme; the one the setup installs then serves.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QIcon CommandIcon(const QString& name, const QColor& color) {
    const QIcon source = sourceIcon(name);
    if (source.isNull()) return {};
    QIcon icon;
    for (int size : {16, 22, 24, 32}) {
        const QPixmap pm = source.pixmap(size, size);
        if (pm.isNull()) continue;
        icon.addPixmap(tinted(pm, color), QIcon::Normal);
        QColor faded = color;
        faded.setAlphaF(0.4);
        icon.addPixmap(tinted(pm, faded), QIcon::Disabled);
    }
    return icon;
}

} // namespace theme
