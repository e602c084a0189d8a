// Resource paths of Orvanta's pictures and command images, and the pixmaps and icons built from
// them. Each PNG has a twice-as-large name@2x.png beside it for high-density screens.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace orvanta::resources {

// Index NN of :/images/{enabled,disabled}/NN.png.
enum class Command {
    About = 0,
    Stop = 1,
    Calculator = 2,
    Close = 3,
    English = 4,
    French = 5,
    Portuguese = 6,
    Random = 7,
    Spanish = 8,
    Updates = 9,
};

// ":/images/enabled/NN.png" or ":/images/disabled/NN.png".
QString commandImagePath(Command command, bool enabled = true);

// The path of the same image drawn at twice the size: "name.png" becomes "name@2x.png".
QString highDensityPath(const QString &path);

// An icon carrying the drawn disabled look for QIcon::Disabled, so Qt does not
// synthesise its own, and the 2x images for high-density screens. It reads its images when
// first drawn, and only those of the density asked: the 2x ones wait for a screen that needs
// them.
QIcon commandIcon(Command command);

// The image at a resource path, decoded once for the whole program; null when missing.
QImage image(const QString &path);
// How many images image() has decoded so far.
int decodedImageCount();

// The picture :/pictures/<name>.png for a screen of `devicePixelRatio` device pixels per
// logical one: above 1 the 2x drawing, marked as such, so that it keeps the picture's
// logical size wherever it is shown. A null pixmap for an unknown name.
QPixmap picture(const QString &name, qreal devicePixelRatio);

// The program's icon in all its drawn sizes, for the window.
QIcon programIcon();

} // namespace orvanta::resources
