// The 16 x 16 command images, drawn pixel-aligned at their final size (and at twice it, where
// every edge stays on whole pixels), and their disabled look.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace artwork {

QImage transparentImage(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

namespace {

QLinearGradient vertical(double top, double bottom, const QColor &a, const QColor &b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Flags share one frame (16 x 12, rows 2..13) and a soft dark edge.
const QRect flagRect(0, 2, 16, 12);

void flagEdge(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1));
    p.drawRect(QRectF(flagRect).adjusted(0.5, 0.5, -0.5, -0.5));
    // A faint highlight along the top keeps the flag from looking flat.
    p.fillRect(QRect(1, 3, 14, 1), QColor(255, 255, 255, 50));
}

void about(QPainter &p)
{
    p.setPen(QPen(QColor(0x1a4f96), 1));
    p.setBrush(vertical(0, 16, QColor(0x6fb1f0), QColor(0x1f62b8)));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    const QColor white(0xffffff);
    p.fillRect(7, 3, 2, 2, white);   // dot
    p.fillRect(7, 6, 2, 6, white);   // stem
    p.fillRect(6, 6, 1, 1, white);   // top serif
    p.fillRect(6, 11, 4, 1, white);  // foot
}

void stop(QPainter &p)
{
    const QPolygonF octagon({{5, 0.5}, {11, 0.5}, {15.5, 5}, {15.5, 11},
                             {11, 15.5}, {5, 15.5}, {0.5, 11}, {0.5, 5}});
    p.setPen(QPen(QColor(0x8c0f0a), 1));
    p.setBrush(vertical(0, 16, QColor(0xf0604f), QColor(0xb81810)));
    p.drawPolygon(octagon);
    p.fillRect(3, 7, 10, 2, Qt::white);
}

void calculator(QPainter &p)
{
    p.setPen(QPen(QColor(0x4a4a4a), 1));
    p.setBrush(vertical(0, 16, QColor(0xf2f2f2), QColor(0xb4b8bc)));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    // Display.
    p.setPen(QPen(QColor(0x3f5140), 1));
    p.setBrush(QColor(0xc9e7c1));
    p.drawRect(QRectF(4.5, 2.5, 7, 3));
    p.fillRect(9, 4, 2, 1, QColor(0x3f5140)); // a digit on the display
    // Keys: a 3 x 3 grid, the last one the accented "equals".
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.fillRect(4 + c * 3, 7 + r * 3, 2, 2, (r == 2 && c == 2) ? QColor(0xe46a12) : QColor(0x4d5560));
}

void exitDoor(QPainter &p)
{
    // Door frame and the dark doorway.
    p.fillRect(1, 0, 10, 16, QColor(0x6a4524));
    p.fillRect(2, 1, 8, 15, QColor(0x2a2119));
    // The door leaf swung open towards the viewer.
    const QPolygonF leaf({{2, 1}, {7, 2.5}, {7, 15}, {2, 16}});
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(1, 16, QColor(0xc98a4a), QColor(0x94592a)));
    p.drawPolygon(leaf);
    p.fillRect(5, 8, 1, 2, QColor(0xf3d34a)); // knob
    // Arrow leaving through the door, outlined so it stands off the wood.
    const QPolygonF arrow({{7.5, 6.5}, {11.5, 6.5}, {11.5, 3.5}, {15.5, 8},
                           {11.5, 12.5}, {11.5, 9.5}, {7.5, 9.5}});
    p.setPen(QPen(QColor(0x1d6b26), 1));
    p.setBrush(vertical(3, 13, QColor(0x6fd46f), QColor(0x2c9a34)));
    p.drawPolygon(arrow);
}

void english(QPainter &p)
{
    p.save();
    p.setClipRect(flagRect);
    p.fillRect(flagRect, QColor(0x21409a));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(0, 2), QPointF(16, 14));
    p.drawLine(QPointF(0, 14), QPointF(16, 2));
    p.setPen(QPen(QColor(0xd22630), 1));
    p.drawLine(QPointF(0, 2), QPointF(16, 14));
    p.drawLine(QPointF(0, 14), QPointF(16, 2));
    p.fillRect(6, 2, 4, 12, Qt::white);
    p.fillRect(0, 6, 16, 4, Qt::white);
    p.fillRect(7, 2, 2, 12, QColor(0xd22630));
    p.fillRect(0, 7, 16, 2, QColor(0xd22630));
    p.restore();
    flagEdge(p);
}

void french(QPainter &p)
{
    p.fillRect(0, 2, 5, 12, QColor(0x0b3f9c));
    p.fillRect(5, 2, 6, 12, QColor(0xf7f7f7));
    p.fillRect(11, 2, 5, 12, QColor(0xe1222f));
    flagEdge(p);
}

void portuguese(QPainter &p)
{
    p.fillRect(0, 2, 6, 12, QColor(0x0c7a2c));
    p.fillRect(6, 2, 10, 12, QColor(0xdc1f26));
    // The armillary sphere, reduced to a gold disc carrying a small shield.
    p.setPen(QPen(QColor(0x9c7406), 1));
    p.setBrush(QColor(0xf6c91c));
    p.drawEllipse(QRectF(2.5, 4.5, 7, 7));
    p.fillRect(5, 6, 2, 4, Qt::white);
    p.fillRect(5, 7, 2, 2, QColor(0xdc1f26));
    flagEdge(p);
}

void die(QPainter &p)
{
    // A soft shadow first, then the face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(2, 2, 14, 14), 3, 3);
    p.setPen(QPen(QColor(0x555b66), 1));
    p.setBrush(vertical(0, 15, QColor(0xffffff), QColor(0xd9dde3)));
    p.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 2.5, 2.5);
    const QColor pip(0xc0262d);
    for (QPoint at : {QPoint(3, 3), QPoint(10, 3), QPoint(6, 6), QPoint(3, 10), QPoint(10, 10)})
        p.fillRect(at.x(), at.y(), 2, 2, pip);
}

void spanish(QPainter &p)
{
    p.fillRect(0, 2, 16, 3, QColor(0xc60b1e));
    p.fillRect(0, 5, 16, 6, QColor(0xffc400));
    p.fillRect(0, 11, 16, 3, QColor(0xc60b1e));
    // The coat of arms, hinted by a tiny shield towards the hoist.
    p.fillRect(4, 6, 2, 4, QColor(0xad1519));
    p.fillRect(4, 9, 2, 1, QColor(0x8a6a1c));
    flagEdge(p);
}

void updates(QPainter &p)
{
    // Two arrows chasing each other round a circle.
    const QPointF c(8, 8);
    const double r = 5.3;
    auto at = [&](double deg) {
        const double a = qDegreesToRadians(deg);
        return c + QPointF(r * std::cos(a), -r * std::sin(a));
    };
    auto head = [&](double deg) {
        const double a = qDegreesToRadians(deg);
        const QPointF tangent(std::sin(a), std::cos(a)), radial(std::cos(a), -std::sin(a));
        const QPointF base = at(deg);
        return QPolygonF({base + radial * 3.2, base + tangent * 3.2, base - radial * 3.2});
    };
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const QColor dark(0x1b6b25);
    for (int pass = 0; pass < 2; ++pass) {
        // First pass lays a dark rim, the second the green body.
        const QColor color = pass ? QColor(0x3dbb48) : dark;
        const double extra = pass ? 0 : 1.6;
        for (double start : {165.0, -15.0}) {
            const double end = start - 112;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(color, 2.4 + extra, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(box, int(start * 16), int((end - start) * 16));
            p.setPen(pass ? QPen(Qt::NoPen) : QPen(dark, extra, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(color);
            p.drawPolygon(head(end));
        }
    }
}

} // namespace

QImage commandImage(int index, int scale)
{
    QImage img = transparentImage(16 * scale, 16 * scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    switch (index) {
    case 0: about(p); break;
    case 1: stop(p); break;
    case 2: calculator(p); break;
    case 3: exitDoor(p); break;
    case 4: english(p); break;
    case 5: french(p); break;
    case 6: portuguese(p); break;
    case 7: die(p); break;
    case 8: spanish(p); break;
    case 9: updates(p); break;
    }
    return img;
}

QImage disabledLook(const QImage &src)
{
    // Like classic toolbars: colour drained, contrast lowered towards a light grey.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const double lum = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
            const int g = std::clamp(int(std::lround(118 + lum * 0.46)), 0, 255);
            line[x] = qRgba(g, g, g, int(qAlpha(c) * 0.85));
        }
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace artwork
