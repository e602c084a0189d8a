// Resource paths of Orvanta's pictures and command images, and the pixmaps and icons built from them.
#include "resources/orvanta_resources.h"

#include <QFile>

namespace orvanta::resources {

namespace {

constexpr int kCommandImageSize = 16;

} // namespace

QString commandImagePath(Command command, bool enabled)
{
    return QStringLiteral(":/images/%1/%2.png")
        .arg(enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"))
        .arg(static_cast<int>(command), 2, 10, QLatin1Char('0'));
}

QString highDensityPath(const QString &path)
{
    QString result = path;
    return result.insert(result.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
}

QIcon commandIcon(Command command)
{
    // QIcon::addFile finds the @2x file by itself only while the application's own ratio is
    // above 1, which misses a window on a second, denser screen: both sizes are added here.
    const QSize one(kCommandImageSize, kCommandImageSize), two = one * 2;
    QIcon icon;
    for (const bool enabled : {true, false}) {
        const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        icon.addFile(commandImagePath(command, enabled), one, mode);
        icon.addFile(highDensityPath(commandImagePath(command, enabled)), two, mode);
    }
    return icon;
}

QPixmap picture(const QString &name, qreal devicePixelRatio)
{
    const QString path = QStringLiteral(":/pictures/%1.png").arg(name);
    if (devicePixelRatio > 1 && QFile::exists(highDensityPath(path))) {
        QPixmap pixmap(highDensityPath(path));
        // Qt reads the ratio from the @2x name too; set here so it never depends on that.
        pixmap.setDevicePixelRatio(2);
        return pixmap;
    }
    return QPixmap(path);
}

QIcon programIcon()
{
    // The window manager picks among real pixel sizes: each drawing is added as what it is,
    // 32, 64 and 128 pixels, not as a 2x picture of half that size.
    QIcon icon;
    for (const char *file : {":/pictures/orvanta32.png", ":/pictures/orvanta.png", ":/pictures/orvanta@2x.png"}) {
        QPixmap pixmap(QString::fromLatin1(file));
        pixmap.setDevicePixelRatio(1);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace orvanta::resources
