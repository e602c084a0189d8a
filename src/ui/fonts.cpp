// Font stand-ins.
#include "ui/fonts.h"

#include <QFontDatabase>

namespace {

// Picks the first family of an ordered list that the font database has; the two public functions
// differ only in their lists. With none installed the default family stays, and the pixel size is
// set either way.
QFont firstInstalled(std::initializer_list<const char *> families, int pixelSize)
{
    QFont font;
    for (const char *family : families) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QFont tahomaFont(int pixelSize)
{
    return firstInstalled({"Tahoma", "Liberation Sans", "DejaVu Sans"}, pixelSize);
}

QFont msSansSerifFont(int pixelSize)
{
    return firstInstalled({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"}, pixelSize);
}
