// Drawing routines shared by the artwork tool: digit glyphs, pictures and command images.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

namespace artwork {

// Digit glyphs as centre-line paths in a 60 x 100 box (y down), meant to be
// stroked with round caps; drawing them ourselves keeps output font-independent.
QPainterPath westernDigit(int d);
QPainterPath arabicIndicDigit(int d);

// Places a glyph: box top-left at `pos`, glyph height `height`, rotated by
// `degrees` around the box centre.
QPainterPath placeGlyph(const QPainterPath &glyph, QPointF pos, double height, double degrees = 0);

// Each picture is drawn for `scale` pixels per logical pixel (1, or 2 for high-density
// screens): the painter is scaled, so the 2x image is drawn afresh, never enlarged.
QImage numbersPicture(int scale = 1);  // 175 x 175 logical
QImage holmesPicture(int scale = 1);   // 141 x 165 logical
QImage arabePicture(int scale = 1);    // 134 x 152 logical
// The program's icon, `size` pixels square, with the detail that size can carry.
QImage appIcon(int size);
// The same drawing as appIcon() at 32 pixels and more, as an SVG document.
QByteArray appIconSvg();

// The sizes of the desktop icons (the freedesktop hicolor theme's usual ones).
constexpr int kDesktopIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

constexpr int kCommandCount = 10;
QImage commandImage(int index, int scale = 1);  // 16 x 16 logical, enabled look
QImage disabledLook(const QImage &img);         // greyed, lighter

QImage transparentImage(int w, int h);

} // namespace artwork
