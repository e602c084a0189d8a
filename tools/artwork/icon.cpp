// The program's icon: a tile holding a sieve whose primes shine gold, drawn as PNGs at the
// desktop's sizes and written as an SVG of the same drawing for the scalable theme folder.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QString>

#include <algorithm>

namespace artwork {

namespace {

// The large drawing in its 64 x 64 frame; the painter and the SVG read the same figures.
constexpr double kFrame = 64;
constexpr double kTileInset = 3, kTileSide = 58, kTileCorner = 12, kTileRim = 2;
constexpr double kShadeFrom = 2, kShadeTo = 62;
constexpr int kGrid = 5;
constexpr double kFirst = 12, kStep = 10;  // dot centres on whole pixels at 32, 64, 128, 256
constexpr double kPrimeRadius = 4, kRestRadius = 2, kPrimeRim = 1;
constexpr double kShine = 1.2, kShineRadius = 4.5;  // the light's offset up-left, its reach

constexpr QRgb kTileLight = 0x3b4fb8, kTileDark = 0x1c2566, kTileEdge = 0x141b45;
constexpr QRgb kGoldLight = 0xfff3b0, kGold = 0xf0a90f, kGoldEdge = 0x9c6300, kRest = 0x8ea0e6;
constexpr QRgb kSmallGold = 0xffc22e;

bool isPrime(int n)
{
    if (n < 2)
        return false;
    for (int k = 2; k * k <= n; ++k)
        if (n % k == 0)
            return false;
    return true;
}

QPointF dotCentre(int n, int grid, double first, double step)
{
    return {first + ((n - 1) % grid) * step, first + ((n - 1) / grid) * step};
}

QLinearGradient tileShade(double from, double to)
{
    QLinearGradient g(QPointF(0, from), QPointF(0, to));
    g.setColorAt(0, QColor(kTileLight));
    g.setColorAt(1, QColor(kTileDark));
    return g;
}

// Below 32 pixels the 5 x 5 sieve blurs into a smudge: a smaller sieve (1..16 at 24 pixels,
// 1..9 at 16) with plain gold dots a pixel apart, drawn in pixels so the tile's edge stays sharp.
QImage smallAppIcon(int size)
{
    QImage img = transparentImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tiny = size < 20;
    const int grid = tiny ? 3 : 4;
    const double step = tiny ? 4 : 5;
    const double first = size / 2.0 - (grid - 1) * step / 2;
    const double primeRadius = tiny ? 1.5 : 2.0, restRadius = tiny ? 0.7 : 0.9;
    p.setPen(QPen(QColor(kTileEdge), 1));
    p.setBrush(tileShade(0, size));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    p.setPen(Qt::NoPen);
    for (int n = 1; n <= grid * grid; ++n) {
        p.setBrush(isPrime(n) ? QColor(kSmallGold) : QColor(kRest));
        const double r = isPrime(n) ? primeRadius : restRadius;
        p.drawEllipse(dotCentre(n, grid, first, step), r, r);
    }
    return img;
}

QString colour(QRgb rgb)
{
    return QColor(rgb).name();
}

} // namespace

QImage appIcon(int size)
{
    if (size < 32)
        return smallAppIcon(size);
    QImage img = transparentImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = size / kFrame;
    p.scale(scale, scale);

    p.setPen(QPen(QColor(kTileEdge), kTileRim));
    p.setBrush(tileShade(kShadeFrom, kShadeTo));
    p.drawRoundedRect(QRectF(kTileInset, kTileInset, kTileSide, kTileSide), kTileCorner, kTileCorner);
    // The rim of a prime stays at least 0.7 px wide on the image, or it fades out at 32.
    const double rim = std::max(kPrimeRim, 0.7 / scale);
    for (int n = 1; n <= kGrid * kGrid; ++n) {
        const QPointF c = dotCentre(n, kGrid, kFirst, kStep);
        if (isPrime(n)) {
            QRadialGradient g(c - QPointF(kShine, kShine), kShineRadius);
            g.setColorAt(0, QColor(kGoldLight));
            g.setColorAt(1, QColor(kGold));
            p.setPen(QPen(QColor(kGoldEdge), rim));
            p.setBrush(g);
            p.drawEllipse(c, kPrimeRadius, kPrimeRadius);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(kRest));
            p.drawEllipse(c, kRestRadius, kRestRadius);
        }
    }
    return img;
}

QByteArray appIconSvg()
{
    const auto n = [](double v) { return QString::number(v); };
    // The light's centre and reach as fractions of a prime dot's square bounding box, so that
    // one gradient serves every dot.
    const double side = 2 * kPrimeRadius;
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Orvanta's icon, written by tools/artwork with its PNGs; not edited by hand. -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %1\">\n"
        "  <defs>\n"
        "    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"%2\" x2=\"0\" y2=\"%3\">\n"
        "      <stop offset=\"0\" stop-color=\"%4\"/>\n"
        "      <stop offset=\"1\" stop-color=\"%5\"/>\n"
        "    </linearGradient>\n"
        "    <radialGradient id=\"prime\" cx=\"%6\" cy=\"%6\" r=\"%7\">\n"
        "      <stop offset=\"0\" stop-color=\"%8\"/>\n"
        "      <stop offset=\"1\" stop-color=\"%9\"/>\n"
        "    </radialGradient>\n"
        "  </defs>\n")
        .arg(n(kFrame), n(kShadeFrom), n(kShadeTo), colour(kTileLight), colour(kTileDark),
             n((kPrimeRadius - kShine) / side), n(kShineRadius / side), colour(kGoldLight), colour(kGold));
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\" fill=\"url(#tile)\""
                          " stroke=\"%4\" stroke-width=\"%5\"/>\n")
               .arg(n(kTileInset), n(kTileSide), n(kTileCorner), colour(kTileEdge), n(kTileRim));
    for (int k = 1; k <= kGrid * kGrid; ++k) {
        const QPointF c = dotCentre(k, kGrid, kFirst, kStep);
        const QString at = QStringLiteral("cx=\"%1\" cy=\"%2\"").arg(n(c.x()), n(c.y()));
        if (isPrime(k))
            svg += QStringLiteral("  <circle %1 r=\"%2\" fill=\"url(#prime)\" stroke=\"%3\" stroke-width=\"%4\"/>\n")
                       .arg(at, n(kPrimeRadius), colour(kGoldEdge), n(kPrimeRim));
        else
            svg += QStringLiteral("  <circle %1 r=\"%2\" fill=\"%3\"/>\n").arg(at, n(kRestRadius), colour(kRest));
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace artwork
