// Resource paths of Orvanta's pictures and command images, and the pixmaps and icons built from them.
#include "resources/orvanta_resources.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

namespace orvanta::resources {

namespace {

constexpr int kCommandImageSize = 16;
int decodeCount = 0;

// The drawn looks of a command at 1x and 2x, as an icon of those four files would hold them,
// each density added when first asked for. QIcon::addFile reads every file at once, and finds
// the @2x file by itself only while the application's own ratio is above 1, which misses a
// window on a second, denser screen.
class CommandIconEngine : public QIconEngine
{
public:
    explicit CommandIconEngine(Command command) : m_command(command) {}

    QIconEngine *clone() const override { return new CommandIconEngine(*this); }
    QString key() const override { return QStringLiteral("OrvantaCommandIconEngine"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        const QSize one(kCommandImageSize, kCommandImageSize);
        if (state != QIcon::Off || (mode != QIcon::Normal && mode != QIcon::Disabled))
            return {};
        return {one, one * 2};
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Qt's answer weighs every drawing; no one asks while laying out or drawing the window.
        return drawn(2).actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn(1).pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return drawn(scale).pixmap(size / scale, scale, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn(painter->device()->devicePixelRatio()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto *arg = static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            arg->pixmap = scaledPixmap(arg->size, arg->mode, arg->state, arg->scale);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    // The icon holding the 1x drawings and, for a screen denser than 1, the 2x ones too: Qt
    // picks among them as among the files.
    const QIcon &drawn(qreal ratio)
    {
        add(false, m_onceAdded);
        if (ratio > 1)
            add(true, m_twiceAdded);
        return m_icon;
    }

    void add(bool twice, bool &added)
    {
        if (added)
            return;
        added = true;
        for (const bool enabled : {true, false}) {
            const QString path = commandImagePath(m_command, enabled);
            // Read from name@2x.png, the 2x drawing comes marked as of ratio 2, as addFile takes it.
            m_icon.addPixmap(QPixmap::fromImage(image(twice ? highDensityPath(path) : path)),
                             enabled ? QIcon::Normal : QIcon::Disabled);
        }
    }

    Command m_command;
    QIcon m_icon;
    bool m_onceAdded = false;
    bool m_twiceAdded = false;
};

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

QImage image(const QString &path)
{
    static QHash<QString, QImage> decoded;
    const auto found = decoded.constFind(path);
    if (found != decoded.cend())
        return *found;
    QImage read(path);
    ++decodeCount;
    decoded.insert(path, read);
    return read;
}

int decodedImageCount()
{
    return decodeCount;
}

QIcon commandIcon(Command command)
{
    return QIcon(new CommandIconEngine(command));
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
