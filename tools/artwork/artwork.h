// Drawing routines shared by the artwork tool: digit glyphs, pictures and command images.
#pragma once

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

QImage numbersPicture();   // 175 x 175
QImage holmesPicture();    // 141 x 165
QImage arabePicture();     // 134 x 152
QImage appIcon(int size);  // 64 or 32

constexpr int kCommandCount = 10;
QImage commandImage(int index);          // 16 x 16, enabled look
QImage disabledLook(const QImage &img);  // greyed, lighter

QImage transparentImage(int w, int h);

} // namespace artwork
