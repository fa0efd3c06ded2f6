#include "CommandIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace theme {
namespace {

QString shippedFolder;

QIcon findSource(const QString& name) {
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

// Looked up once per name: the theme's search walks folders.
QIcon sourceIcon(const QString& name) {
    static QHash<QString, QIcon> found;
    auto it = found.constFind(name);
    if (it == found.cend()) it = found.insert(name, findSource(name));
    return *it;
}

QPixmap tinted(const QPixmap& source, const QColor& color) {
    QPixmap out = source;
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    return out;
}

// Draws a picture in one colour, at the size asked and only when asked: a window holds
// hundreds of command pictures and shows few of them at a time, at one size.
class TintedIconEngine : public QIconEngine {
public:
    TintedIconEngine(const QIcon& source, const QColor& color) : source_(source), color_(color) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QSize side = source_.actualSize(size);
        const quint64 key = (quint64(side.width()) << 34) | (quint64(side.height()) << 4) | quint64(mode);
        auto it = made_.constFind(key);
        if (it != made_.cend()) return *it;
        QPixmap pm = source_.pixmap(side);
        if (!pm.isNull()) {
            QColor ink = color_;
            if (mode == QIcon::Disabled) ink.setAlphaF(0.4);
            pm = tinted(pm, ink);
            if (mode == QIcon::Selected) {
                QStyleOption option;
                option.palette = QApplication::palette();
                pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            }
        }
        made_.insert(key, pm);
        return pm;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), pm);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return source_.actualSize(size); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return source_.availableSizes(mode, state); }
    QString key() const override { return QStringLiteral("tinted"); }
    QIconEngine* clone() const override { return new TintedIconEngine(source_, color_); }

private:
    QIcon source_;
    QColor color_;
    QHash<quint64, QPixmap> made_;
};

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
    return QIcon(new TintedIconEngine(source, color));
}

} // namespace theme
