// Hand-made stroke glyphs for the digits 0-9 and the Arabic-Indic digits, used by the pictures.
#include "artwork.h"

#include <QTransform>

namespace artwork {

// A digit outside 0 to 9 matches no case and gives an empty path, which strokes to nothing.
QPainterPath westernDigit(int d)
{
    QPainterPath p;
    switch (d) {
    case 0:
        p.addEllipse(QRectF(4, 2, 52, 96));
        break;
    case 1:
        p.moveTo(14, 22);
        p.lineTo(36, 2);
        p.lineTo(36, 98);
        p.moveTo(16, 98);
        p.lineTo(56, 98);
        break;
    case 2:
        p.moveTo(6, 26);
        // The control points at y -6 lie outside the box, but the curve does not reach them:
        // halfway along, y is (26 - 18 - 18 + 30) / 8 = 2.5.
        p.cubicTo(8, -6, 58, -6, 55, 30);
        p.cubicTo(53, 52, 22, 70, 4, 98);
        p.lineTo(58, 98);
        break;
    case 3:
        p.moveTo(6, 14);
        p.cubicTo(20, -6, 56, -2, 54, 25);
        p.cubicTo(52, 42, 38, 47, 24, 47);
        p.cubicTo(44, 47, 58, 56, 58, 74);
        p.cubicTo(58, 104, 14, 106, 3, 84);
        break;
    case 4:
        p.moveTo(44, 98);
        p.lineTo(44, 2);
        p.lineTo(2, 70);
        p.lineTo(60, 70);
        break;
    case 5:
        p.moveTo(54, 2);
        p.lineTo(13, 2);
        p.lineTo(8, 44);
        p.cubicTo(22, 34, 58, 34, 58, 68);
        p.cubicTo(58, 104, 14, 106, 3, 84);
        break;
    case 6:
    case 9:
        p.moveTo(52, 10);
        p.cubicTo(40, -4, 3, -2, 3, 58);
        p.cubicTo(3, 88, 14, 98, 30, 98);
        p.cubicTo(48, 98, 57, 86, 57, 70);
        p.cubicTo(57, 52, 46, 42, 30, 42);
        p.cubicTo(14, 42, 3, 54, 3, 66);
        // The matrix sends (x, y) to (60 - x, 100 - y), so the box lands on itself: the start of
        // the six at (52, 10) becomes (8, 90).
        if (d == 9) // a nine is a six turned half a turn
            p = QTransform(-1, 0, 0, -1, 60, 100).map(p);
        break;
    case 7:
        p.moveTo(3, 2);
        p.lineTo(58, 2);
        p.cubicTo(38, 30, 26, 60, 22, 98);
        break;
    case 8:
        // The two loops meet at y 46, the upper one narrower than the lower.
        p.addEllipse(QRectF(9, 2, 42, 44));
        p.addEllipse(QRectF(4, 46, 52, 52));
        break;
    }
    return p;
}

QPainterPath arabicIndicDigit(int d)
{
    QPainterPath p;
    switch (d) {
    case 0: // a small lozenge sitting at mid height
        p.moveTo(30, 46);
        p.lineTo(36, 54);
        p.lineTo(30, 62);
        p.lineTo(24, 54);
        // Closing the path joins the last corner to the first, so the lozenge can be filled as
        // well as stroked, as arabePicture does for this digit.
        p.closeSubpath();
        break;
    case 1:
        p.moveTo(22, 6);
        p.cubicTo(30, 12, 32, 22, 32, 34);
        p.lineTo(32, 98);
        break;
    case 2:
        p.moveTo(30, 98);
        p.lineTo(22, 10);
        p.cubicTo(30, 28, 48, 28, 54, 4);
        break;
    case 3:
        p.moveTo(26, 98);
        p.lineTo(14, 10);
        p.cubicTo(20, 26, 30, 26, 34, 8);
        p.cubicTo(38, 26, 50, 26, 56, 4);
        break;
    case 4:
        p.moveTo(54, 6);
        p.cubicTo(34, -2, 14, 10, 24, 26);
        p.cubicTo(30, 36, 44, 38, 54, 36);
        p.cubicTo(22, 36, 6, 56, 10, 78);
        p.cubicTo(14, 98, 40, 100, 58, 92);
        break;
    case 5:
        p.moveTo(30, 34);
        p.cubicTo(4, 48, 2, 98, 30, 98);
        p.cubicTo(58, 98, 56, 48, 30, 34);
        break;
    case 6:
        p.moveTo(8, 8);
        p.cubicTo(18, 18, 34, 18, 42, 6);
        p.cubicTo(44, 40, 44, 70, 46, 98);
        break;
    case 7:
        p.moveTo(4, 4);
        p.lineTo(30, 98);
        p.lineTo(56, 4);
        break;
    case 8:
        p.moveTo(4, 98);
        p.lineTo(30, 4);
        p.lineTo(56, 98);
        break;
    case 9:
        p.moveTo(44, 30);
        p.cubicTo(44, 10, 34, 4, 26, 4);
        p.cubicTo(14, 4, 8, 14, 8, 22);
        p.cubicTo(8, 34, 20, 40, 44, 30);
        p.lineTo(42, 98);
        break;
    }
    return p;
}

// Just the centre line is scaled; the stroke width stays with the caller's pen and must be chosen
// to suit the height.
QPainterPath placeGlyph(const QPainterPath &glyph, QPointF pos, double height, double degrees)
{
    const double s = height / 100.0;
    QTransform t;
    // The steps act on a point in reverse order of the calls: the box centre (30, 50) goes to the
    // origin, is scaled and turned there, then moves to its place. Rotating at any other point
    // would shift the glyph sideways. With height 22 at (30.4, 40), s is 0.22 and the centre lands
    // on (37, 51).
    t.translate(pos.x() + 30 * s, pos.y() + 50 * s);
    t.rotate(degrees);
    t.scale(s, s);
    t.translate(-30, -50);
    return t.map(glyph);
}

} // namespace artwork
