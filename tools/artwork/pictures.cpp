// The large pictures: resting collage, detective, Arabic numerals scroll.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace artwork {

namespace {

// Paints three pictures, each by its own function, on a transparent image with strokes, gradients
// and digit glyphs. Each function sizes its image by scale and scales the painter alike, so the
// coordinates below are those of the 1x picture and a larger scale is a true redraw. Shapes go
// down back to front, and later ones cover earlier ones. Pen, brush and clip stay set from one
// shape to the next, so moving a shape can change its look as well as its place in the stack.
QLinearGradient gradient(QPointF from, QPointF to, const QColor &a, const QColor &b)
{
    QLinearGradient g(from, to);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// QColor built from a QRgb ignores the alpha bits and comes out opaque, so the transparency has to
// be set afterwards.
QColor tint(QRgb rgb, int alpha)
{
    QColor c(rgb);
    c.setAlpha(alpha);
    return c;
}

QPen roundPen(const QColor &c, double width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sticker-like digit: soft shadow, white rim, then the coloured stroke with a light sheen.
void stickerGlyph(QPainter &p, const QPainterPath &path, const QColor &color, double width)
{
    // The caller's last brush is still set, here a confetti colour, and would fill the digits'
    // curves.
    p.setBrush(Qt::NoBrush);
    // Shadow and rim are 4 wider than the coloured stroke, so 2 show on each side: a stroke of 11
    // lies on a rim of 15. The shadow is as wide as the rim and is seen only because it is shifted
    // down and right.
    p.setPen(roundPen(QColor(0, 0, 0, 55), width + 4));
    p.drawPath(path.translated(1.5, 2));
    p.setPen(roundPen(Qt::white, width + 4));
    p.drawPath(path);
    p.setPen(roundPen(color, width));
    p.drawPath(path);
    // The sheen is 0.3 of the width and moves by 0.18 of it both ways, about 0.25 along the
    // diagonal. Its far edge is then about 0.4 from the middle, inside the stroke's half width of
    // 0.5.
    p.setPen(roundPen(QColor(255, 255, 255, 70), width * 0.3));
    p.drawPath(path.translated(-width * 0.18, -width * 0.18));
}

// One digit's place in the collage: x, y, height and degrees go to placeGlyph as they are, and
// width is the coloured stroke's, without the rim.
struct Sticker {
    int digit;
    double x, y, height, degrees;
    QRgb color;
    double width;
};

} // namespace

QImage numbersPicture(int scale)
{
    QImage img = transparentImage(175 * scale, 175 * scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // Confetti behind the digits.
    const struct { double x, y, r; QRgb c; } dots[] = {
        {96, 10, 3.5, 0xffca28}, {164, 88, 3, 0xab47bc}, {8, 70, 3, 0x26c6da},
        {92, 164, 3.5, 0xef5350}, {66, 150, 2.5, 0x66bb6a}, {104, 124, 3, 0x42a5f5},
        {10, 162, 2.5, 0xffa726}, {164, 10, 2.5, 0xec407a}, {62, 28, 2.5, 0x66bb6a},
    };
    p.setPen(Qt::NoPen);
    for (const auto &d : dots) {
        p.setBrush(QColor(d.c));
        p.drawEllipse(QPointF(d.x, d.y), d.r, d.r);
    }
    // A few plus and times signs.
    const struct { double x, y, s, deg; QRgb c; } signs[] = {
        {64, 52, 5, 0, 0x7e57c2}, {162, 124, 4.5, 45, 0x26a69a}, {80, 132, 4.5, 45, 0xf06292},
    };
    // The second value is half an arm's length and the third an angle: the same two lines make a
    // plus at 0 degrees and a times sign at 45. Save and restore keep one sign's shift and turn
    // from adding to the next.
    for (const auto &s : signs) {
        p.save();
        p.translate(s.x, s.y);
        p.rotate(s.deg);
        p.setPen(roundPen(QColor(s.c), 3));
        p.drawLine(QPointF(-s.s, 0), QPointF(s.s, 0));
        p.drawLine(QPointF(0, -s.s), QPointF(0, s.s));
        p.restore();
    }

    // The first primes play the leading roles; small digits fill the gaps.
    const Sticker stickers[] = {
        {0, 74, 8, 20, 12, 0x90a4ae, 4},
        {8, 6, 88, 20, -10, 0x8d6e63, 4},
        {9, 72, 142, 20, -10, 0x5c6bc0, 4},
        {4, 146, 72, 20, 8, 0x26a69a, 4},
        {5, 18, 96, 62, 8, 0xfb8c00, 11},
        {3, 110, 96, 64, -8, 0x43a047, 11},
        {2, 108, 10, 64, 10, 0x1e88e5, 11},
        {7, 14, 12, 74, -8, 0xe53935, 12},
        {1, 62, 66, 40, -4, 0x8e24aa, 7.5},
        {1, 82, 66, 40, 4, 0x8e24aa, 7.5},
    };
    // The table's order is the stacking order, small digits first. The last two entries are ones
    // in the same colour leaning 4 degrees towards opposite sides, which together read as 11.
    for (const Sticker &s : stickers)
        stickerGlyph(p, placeGlyph(westernDigit(s.digit), QPointF(s.x, s.y), s.height, s.degrees),
                     QColor(s.color), s.width);
    return img;
}

QImage holmesPicture(int scale)
{
    QImage img = transparentImage(141 * scale, 165 * scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QColor outline(0x3b2a1e);

    // Cape over the shoulders, in tweed.
    QPainterPath cape;
    // The cape starts and ends at y = 165, the picture's lower edge, so it looks cut off by the
    // frame.
    cape.moveTo(14, 165);
    cape.cubicTo(16, 132, 36, 116, 62, 114);
    cape.cubicTo(90, 114, 110, 130, 114, 165);
    cape.closeSubpath();
    p.setPen(QPen(outline, 2));
    p.setBrush(gradient({0, 114}, {0, 165}, QColor(0xa7784a), QColor(0x7c5330)));
    p.drawPath(cape);
    p.save();
    p.setClipPath(cape);
    p.setPen(QPen(tint(0x5e3d22, 110), 1.5));
    // The weave is drawn wider than the cape and trimmed by the clip. It starts at -40 because
    // each line runs 50 sideways: the first goes from -40 to 10, and a start at 0 would leave the
    // lower left without lines of that slant.
    for (int x = -40; x < 140; x += 9) {
        p.drawLine(QPointF(x, 114), QPointF(x + 50, 165));
        p.drawLine(QPointF(x + 50, 114), QPointF(x, 165));
    }
    p.restore();
    // Collar.
    QPainterPath collar;
    collar.moveTo(42, 118);
    collar.lineTo(62, 140);
    collar.lineTo(84, 118);
    collar.cubicTo(76, 112, 50, 112, 42, 118);
    p.setPen(QPen(outline, 2));
    p.setBrush(QColor(0xf4f1ea));
    p.drawPath(collar);

    // Face.
    p.setPen(QPen(outline, 2));
    // The gradient is placed in the picture's coordinates, not the shape's, so the ear drawn with
    // the same brush takes its shade from where it lies.
    p.setBrush(gradient({30, 40}, {90, 120}, QColor(0xffe0c4), QColor(0xf0b98e)));
    p.drawEllipse(QRectF(30, 42, 66, 78));
    // Ear.
    p.drawEllipse(QRectF(24, 74, 12, 18));
    // Left eye, plain and narrowed in thought.
    p.setPen(roundPen(outline, 2.5));
    p.drawLine(QPointF(44, 78), QPointF(52, 77));
    p.setPen(roundPen(outline, 2));
    p.drawLine(QPointF(42, 70), QPointF(53, 68));
    // Nose and a pleased little smile.
    p.setBrush(Qt::NoBrush);
    // The brush was cleared first because drawPath also fills an open curve, as if its ends were
    // joined; the nose and smile would become patches of skin colour.
    QPainterPath nose;
    nose.moveTo(60, 80);
    nose.cubicTo(58, 90, 60, 94, 66, 94);
    p.drawPath(nose);
    QPainterPath smile;
    smile.moveTo(54, 104);
    smile.cubicTo(60, 108, 68, 108, 72, 102);
    p.drawPath(smile);

    // Deerstalker: crown, front and back peaks, ear flaps tied on top.
    QPainterPath peaks;
    peaks.moveTo(16, 56);
    peaks.cubicTo(30, 46, 96, 46, 112, 56);
    peaks.cubicTo(100, 62, 30, 62, 16, 56);
    QPainterPath crown;
    crown.moveTo(26, 56);
    crown.cubicTo(24, 20, 102, 20, 100, 56);
    crown.cubicTo(80, 50, 46, 50, 26, 56);
    const QColor tweedLight(0xb98b57), tweedDark(0x8a5f36);
    p.setPen(QPen(outline, 2));
    p.setBrush(gradient({0, 48}, {0, 62}, tweedLight, tweedDark));
    // The peaks go down before the crown, which then hides their middle and leaves the two ends
    // showing.
    p.drawPath(peaks);
    p.setBrush(gradient({40, 20}, {90, 56}, tweedLight, tweedDark));
    p.drawPath(crown);
    p.save();
    p.setClipPath(crown);
    p.setPen(QPen(tint(0x5e3d22, 120), 1.5));
    for (int x = 0; x < 140; x += 8) {
        p.drawLine(QPointF(x, 18), QPointF(x - 16, 60));
        p.drawLine(QPointF(x - 30, 18), QPointF(x - 14, 60));
    }
    p.restore();
    // Seam and the little bow where the flaps are tied.
    p.setPen(QPen(outline, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(63, 27), QPointF(63, 52));
    p.setPen(QPen(outline, 1.5));
    p.setBrush(QColor(0x6b4426));
    p.drawEllipse(QRectF(54, 22, 9, 6));
    p.drawEllipse(QRectF(64, 22, 9, 6));
    p.drawEllipse(QRectF(61, 23, 5, 5));

    // Magnifying glass held before the right eye, the eye enlarged behind it.
    const QPointF lens(90, 80);
    const double r = 25;
    // Handle first, so the rim overlaps it.
    p.setPen(roundPen(outline, 12));
    // Three strokes of 12, 8 and 3 make the dark edge, the wood and its highlight. They start
    // about 24 from the lens centre, inside the radius of 25, so that no gap opens at the rim.
    p.drawLine(lens + QPointF(17, 17), QPointF(128, 150));
    p.setPen(roundPen(QColor(0x7a4a22), 8));
    p.drawLine(lens + QPointF(17, 17), QPointF(128, 150));
    p.setPen(roundPen(QColor(0xa86c38), 3));
    p.drawLine(lens + QPointF(18, 18), QPointF(125, 146));
    p.save();
    QPainterPath glass;
    glass.addEllipse(lens, r, r);
    p.setClipPath(glass);
    // An opaque fill that hides the face, the hat and the handle's round end below the lens. The
    // right eye is drawn only here; the face has none of its own.
    p.fillPath(glass, QColor(0xffe6cf));
    // Enlarged eye and brow.
    p.setPen(QPen(outline, 2.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(lens.x() - 13, lens.y() - 6, 26, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3d6e9e));
    p.drawEllipse(QPointF(lens.x() + 2, lens.y() + 4), 7.5, 7.5);
    p.setBrush(QColor(0x1c1c1c));
    p.drawEllipse(QPointF(lens.x() + 2, lens.y() + 4), 4, 4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(lens.x() + 4.5, lens.y() + 1.5), 2, 2);
    p.setPen(roundPen(outline, 4));
    p.drawLine(QPointF(lens.x() - 14, lens.y() - 12), QPointF(lens.x() + 12, lens.y() - 16));
    // The glass itself: a cool tint and a sheen.
    p.fillPath(glass, QColor(140, 200, 255, 60));
    p.setPen(roundPen(QColor(255, 255, 255, 170), 4));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, so this runs
    // from 100 to 160 degrees, at the upper left.
    p.drawArc(QRectF(lens.x() - r + 6, lens.y() - r + 6, 2 * r - 12, 2 * r - 12), 100 * 16, 60 * 16);
    p.restore();
    // The lens clip has to be gone by now: it ends at radius 25, and the rings reach 29.5.
    p.setPen(QPen(outline, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens, r + 3.5, r + 3.5);
    p.drawEllipse(lens, r - 0.5, r - 0.5);
    p.setPen(QPen(QColor(0xd4a634), 4));
    p.drawEllipse(lens, r + 1.5, r + 1.5);
    return img;
}

QImage arabePicture(int scale)
{
    QImage img = transparentImage(134 * scale, 152 * scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QColor outline(0x6b4a22);

    // Sheet between the rollers, its sides gently waisted.
    QPainterPath sheet;
    sheet.moveTo(18, 18);
    sheet.lineTo(116, 18);
    // Both curves pull the sides in from x = 116 and 18 by about 3 at mid-height. The straight
    // ends at 18 and 134 are later covered by the rollers.
    sheet.cubicTo(112, 60, 112, 92, 116, 134);
    sheet.lineTo(18, 134);
    sheet.cubicTo(22, 92, 22, 60, 18, 18);
    p.setPen(QPen(outline, 1.5));
    p.setBrush(gradient({0, 18}, {134, 134}, QColor(0xfbf0d2), QColor(0xead29a)));
    p.drawPath(sheet);
    // A thin double border.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tint(0xa0522d, 150), 1));
    p.drawRect(QRectF(25.5, 28.5, 83, 95));
    p.drawRect(QRectF(28.5, 31.5, 77, 89));

    // Rollers with wooden knobs.
    auto roller = [&](double y) {
        // The knobs come first because the bar, from 11 to 123, overlaps each by 2 and hides its
        // inner edge.
        for (double x : {4.0, 121.0}) {
            p.setPen(QPen(QColor(0x3e2410), 1.5));
            p.setBrush(gradient({x, y}, {x + 9, y + 16}, QColor(0xb0703a), QColor(0x5a3214)));
            p.drawRoundedRect(QRectF(x, y + 1, 9, 14), 3.5, 3.5);
        }
        p.setPen(QPen(outline, 1.5));
        QLinearGradient g(0, y, 0, y + 16);
        g.setColorAt(0, QColor(0xd9b874));
        g.setColorAt(0.45, QColor(0xfcefcf));
        g.setColorAt(1, QColor(0xb98f4a));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(11, y, 112, 16), 6, 6);
    };
    roller(8);
    roller(128);

    // Two rows of Arabic-Indic numerals, each over the digit it became.
    const QColor ink(0x3a2412), red(0xa33a24);
    for (int i = 0; i < 10; ++i) {
        // The remainder turns i = 0 into 1 and i = 9 into 0, so the rows read 1 to 5 and 6 to 0.
        const int d = (i + 1) % 10;          // 1..9 then 0
        const int row = i / 5, col = i % 5;
        const double cx = 37 + col * 15;
        const double top = 40 + row * 44;
        p.setPen(roundPen(ink, 3));
        // The zero alone is filled, to appear as a solid dot; a brush on the others would fill the
        // hollows of their strokes.
        p.setBrush(d == 0 ? QBrush(ink) : QBrush(Qt::NoBrush));
        // Both shifts left of cx are 0.3 of the glyph's height, 6.6 for 22 and 3 for 10. Change a
        // height and its shift must follow, or the pair no longer lines up.
        p.drawPath(placeGlyph(arabicIndicDigit(d), QPointF(cx - 6.6, top), 22));
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(red, 1.6));
        p.drawPath(placeGlyph(westernDigit(d), QPointF(cx - 3, top + 26), 10));
    }
    // A little flourish between the rows.
    p.setPen(roundPen(tint(0xa0522d, 170), 1.2));
    QPainterPath flourish;
    flourish.moveTo(40, 81);
    // The control points on either side of (67, 81) mirror each other, (58, 87) and (76, 75), so
    // the two waves join without a kink. They fit between the small digits ending at 76 and the
    // next row at 84.
    flourish.cubicTo(52, 75, 58, 87, 67, 81);
    flourish.cubicTo(76, 75, 82, 87, 94, 81);
    p.drawPath(flourish);
    return img;
}

} // namespace artwork
