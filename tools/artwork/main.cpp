// Entry point of the artwork tool: draws every picture and command image and writes the PNGs.
// Usage: orvanta_artwork [output-dir] [--sheet contact-sheet-dir]
#include "artwork.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <vector>

using namespace artwork;

namespace {

bool save(const QImage &img, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString shown = QDir::cleanPath(path);
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(shown));
        return false;
    }
    std::printf("%s (%d x %d)\n", qPrintable(shown), img.width(), img.height());
    return true;
}

void checkerboard(QPainter &p, const QRect &r)
{
    p.save();
    p.setClipRect(r);
    for (int y = r.top(); y < r.bottom(); y += 8)
        for (int x = r.left(); x < r.right(); x += 8)
            p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(0xe4e4e4) : QColor(0xfafafa));
    p.restore();
}

// An enlarged overview of everything, for eyeballing the results.
QImage contactSheet()
{
    QImage sheet(1400, 1330, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x9aa0a6));
    QPainter p(&sheet);

    const std::vector<QImage> pics = {numbersPicture(), holmesPicture(), arabePicture(),
                                      appIcon(64), appIcon(32)};
    int x = 10;
    for (const QImage &img : pics) {
        const QRect r(x, 10, img.width() * 2, img.height() * 2);
        checkerboard(p, r);
        p.drawImage(r, img);
        p.drawImage(x, 370, img);
        // As the program shows them: stretched into a 160 px high box.
        const int h = 160, w = img.width() * h / img.height();
        p.fillRect(x, 560, w, h, QColor(0xf0f0f0));
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(x, 560, w, h), img);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        x += r.width() + 12;
    }

    const int iconTop = 740;
    for (int i = 0; i < kCommandCount; ++i) {
        const QImage en = commandImage(i), dis = disabledLook(en);
        const int ix = 10 + i * 138;
        checkerboard(p, QRect(ix, iconTop, 128, 128));
        p.drawImage(QRect(ix, iconTop, 128, 128), en);
        checkerboard(p, QRect(ix, iconTop + 136, 128, 128));
        p.drawImage(QRect(ix, iconTop + 136, 128, 128), dis);
        // Actual size on a light toolbar and on white.
        p.fillRect(ix, iconTop + 272, 128, 24, QColor(0xefefef));
        p.drawImage(ix + 4, iconTop + 276, en);
        p.drawImage(ix + 24, iconTop + 276, dis);
        p.fillRect(ix + 64, iconTop + 272, 64, 24, Qt::white);
        p.drawImage(ix + 68, iconTop + 276, en);
        p.drawImage(ix + 88, iconTop + 276, dis);
    }

    // The glyph sets, so their shapes can be judged on their own.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int d = 0; d < 10; ++d) {
        p.drawPath(placeGlyph(westernDigit(d), QPointF(10 + d * 70, 1080), 100));
        p.drawPath(placeGlyph(arabicIndicDigit(d), QPointF(10 + d * 70, 1210), 100));
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    QString outDir = QStringLiteral(ORVANTA_RESOURCES_DIR);
    QString sheetDir;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--sheet") && i + 1 < argc)
            sheetDir = QString::fromLocal8Bit(argv[++i]);
        else if (arg.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: %s [output-dir] [--sheet contact-sheet-dir]\n", argv[0]);
            return 2;
        } else
            outDir = arg;
    }
    const QDir dir(outDir);

    bool ok = save(numbersPicture(), dir.filePath("pictures/numbers.png"));
    ok &= save(holmesPicture(), dir.filePath("pictures/holmes.png"));
    ok &= save(arabePicture(), dir.filePath("pictures/arabe.png"));
    ok &= save(appIcon(64), dir.filePath("pictures/orvanta.png"));
    ok &= save(appIcon(32), dir.filePath("pictures/orvanta32.png"));
    for (int i = 0; i < kCommandCount; ++i) {
        const QString name = QStringLiteral("%1.png").arg(i, 2, 10, QLatin1Char('0'));
        const QImage img = commandImage(i);
        ok &= save(img, dir.filePath("images/enabled/" + name));
        ok &= save(disabledLook(img), dir.filePath("images/disabled/" + name));
    }
    if (!sheetDir.isEmpty()) {
        const QImage sheet = contactSheet();
        const QDir sd(sheetDir);
        ok &= save(sheet.copy(0, 0, 1400, 730), sd.filePath("sheet-pictures.png"));
        ok &= save(sheet.copy(0, 730, 1400, 310), sd.filePath("sheet-commands.png"));
        ok &= save(sheet.copy(0, 1060, 720, 270), sd.filePath("sheet-glyphs.png"));
    }
    return ok ? 0 : 1;
}
