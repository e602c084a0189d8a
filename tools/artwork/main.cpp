// Entry point of the artwork tool: draws every picture and command image, at 1x and as name@2x.png
// for high-density screens, and the desktop icons, and writes the PNGs and the icon's SVG.
// Usage: orvanta_artwork [output-dir] [--sheet contact-sheet-dir]
#include "artwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace artwork;

namespace {

// Draws the program's images with the artwork functions and saves them as files below one output
// folder, printing a line for each file written. main reads the arguments, then sends each image
// through save and the icon's SVG through saveSvg, which both create the folder they need. A
// failed write is reported and remembered but does not stop the run; it shows in the exit code.
// The two sheet functions lay the same drawings out side by side for a person to look at, and run
// only when a sheet folder is given.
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

// Keeps to save's contract: true when written, otherwise a message on stderr and false. A folder
// that cannot be made is not reported by itself; it shows up as the failing open.
bool saveSvg(const QByteArray &svg, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString shown = QDir::cleanPath(path);
    QFile file(path);
    // The order matters: write may only fill QFile's buffer, so a full disk can first show in
    // flush. Truncate keeps the tail of a longer old file from staying behind the new text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(svg) != svg.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(shown));
        return false;
    }
    std::printf("%s (scalable)\n", qPrintable(shown));
    return true;
}

// Moving one square right or down adds 8 to x + y, so the quotient's parity flips whatever the
// corner: from (10, 10), 20 / 8 = 2 is light and 28 / 8 = 3 is dark. The clip cuts squares that
// overhang, as a width of 282 takes 36 squares, 288 pixels.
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

    // At twice their size the tallest of these is 350 pixels high and ends at y = 360, just above
    // the row at 370. Together they take about 1160 of the sheet's 1400 pixels in width.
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
        // The width was multiplied before dividing, so the integer division loses less than a
        // pixel: 141 x 165 gives 22560 / 165 = 136.
        p.fillRect(x, 560, w, h, QColor(0xf0f0f0));
        // Smoothing is on for this one draw. The enlargements above stay unsmoothed, so that
        // single pixels can be seen.
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(x, 560, w, h), img);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        x += r.width() + 12;
    }

    const int iconTop = 740;
    for (int i = 0; i < kCommandCount; ++i) {
        const QImage en = commandImage(i), dis = disabledLook(en);
        // Columns are 128 wide with a gap of 10. Ten fit, the last ending at 1380; an eleventh
        // command would fall off the sheet and need a wider one, here and in highDensitySheet.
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

// The command images at 2x beside their 1x look enlarged, and the desktop icons at their sizes,
// each drawn and each enlarged fourfold.
QImage highDensitySheet()
{
    QImage sheet(1400, 700, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x9aa0a6));
    QPainter p(&sheet);
    for (int i = 0; i < kCommandCount; ++i) {
        const QImage one = commandImage(i), two = commandImage(i, 2);
        const int ix = 10 + i * 138;
        checkerboard(p, QRect(ix, 10, 128, 128));
        p.drawImage(QRect(ix, 10, 128, 128), one);
        checkerboard(p, QRect(ix, 146, 128, 128));
        p.drawImage(QRect(ix, 146, 128, 128), two);
        p.fillRect(ix, 282, 128, 40, QColor(0xefefef));
        p.drawImage(ix + 4, 286, two);
        p.drawImage(ix + 44, 286, disabledLook(two));
    }
    int x = 10;
    for (int size : kDesktopIconSizes) {
        const QImage icon = appIcon(size);
        p.drawImage(x, 340, icon);
        if (size <= 64) {
            checkerboard(p, QRect(x, 340 + size + 8, size * 4, size * 4));
            p.drawImage(QRect(x, 340 + size + 8, size * 4, size * 4), icon);
        }
        // Moves on by the wider of the icon and its enlargement: a 48-pixel icon takes 192 + 12,
        // while a 128-pixel one, which gets no enlargement, takes 128 + 12.
        x += std::max(size, size <= 64 ? size * 4 : 0) + 12;
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    // The default folder is fixed when the tool is built. A plain argument replaces it, and of
    // several the last one counts.
    QString outDir = QStringLiteral(ORVANTA_RESOURCES_DIR);
    QString sheetDir;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // With nothing after it, --sheet fails this test and falls to the next branch, which
        // prints the usage and returns 2.
        if (arg == QLatin1String("--sheet") && i + 1 < argc)
            sheetDir = QString::fromLocal8Bit(argv[++i]);
        else if (arg.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: %s [output-dir] [--sheet contact-sheet-dir]\n", argv[0]);
            return 2;
        } else
            outDir = arg;
    }
    const QDir dir(outDir);

    // Qt takes name@2x.png beside name.png for screens of two device pixels per logical one.
    const struct {
        const char *name;
        // One type for the plain functions and the lambdas. The function gets the scale and draws
        // afresh for it, so the @2x file has real detail and is no enlargement.
        std::function<QImage(int scale)> draw;
    } pictures[] = {
        {"numbers", numbersPicture},
        {"holmes", holmesPicture},
        {"arabe", arabePicture},
        {"orvanta", [](int scale) { return appIcon(64 * scale); }},
        {"orvanta32", [](int scale) { return appIcon(32 * scale); }},
    };
    // Joined with &=, which evaluates its right side even when ok is already false; with && the
    // first failure would skip the remaining files.
    bool ok = true;
    for (const auto &picture : pictures) {
        const QString path = dir.filePath(QStringLiteral("pictures/%1").arg(QLatin1String(picture.name)));
        ok &= save(picture.draw(1), path + ".png");
        ok &= save(picture.draw(2), path + "@2x.png");
    }
    for (int i = 0; i < kCommandCount; ++i) {
        const QString name = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        for (int scale : {1, 2}) {
            const QString file = name + (scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png"));
            const QImage img = commandImage(i, scale);
            ok &= save(img, dir.filePath("images/enabled/" + file));
            ok &= save(disabledLook(img), dir.filePath("images/disabled/" + file));
        }
    }
    // The desktop icons, installed into the program folder, not compiled in.
    for (int size : kDesktopIconSizes)
        ok &= save(appIcon(size), dir.filePath(QStringLiteral("icons/orvanta-%1.png").arg(size)));
    ok &= saveSvg(appIconSvg(), dir.filePath(QStringLiteral("icons/orvanta.svg")));
    if (!sheetDir.isEmpty()) {
        const QImage sheet = contactSheet();
        const QDir sd(sheetDir);
        // These cuts follow contactSheet's rows: pictures end at 720, commands run from 740 to
        // 1036, and glyphs start at 1080. Move a row there and its cut must move too.
        ok &= save(sheet.copy(0, 0, 1400, 730), sd.filePath("sheet-pictures.png"));
        ok &= save(sheet.copy(0, 730, 1400, 310), sd.filePath("sheet-commands.png"));
        ok &= save(sheet.copy(0, 1060, 720, 270), sd.filePath("sheet-glyphs.png"));
        ok &= save(highDensitySheet(), sd.filePath("sheet-2x.png"));
    }
    return ok ? 0 : 1;
}
