// Checks that every picture and command image is compiled in with its 2x drawing, loads, has its
// expected size, and that the pixmaps and icons made of them pick the drawing of the density asked.
#include "resources/orvanta_resources.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <utility>

using orvanta::resources::Command;

namespace {

// The pixels alone: Qt marks an image read from name@2x.png as of ratio 2.
QImage pixels(const QImage &image)
{
    // QCOMPARE on images also compares format and device pixel ratio, so both are made equal here
    // and only size and pixel values can still differ.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    copy.setDevicePixelRatio(1);
    return copy;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("numbers") << "numbers" << QSize(175, 175);
        QTest::newRow("holmes") << "holmes" << QSize(141, 165);
        QTest::newRow("arabe") << "arabe" << QSize(134, 152);
        QTest::newRow("icon") << "orvanta" << QSize(64, 64);
        QTest::newRow("icon32") << "orvanta32" << QSize(32, 32);
    }

    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QString path = ":/pictures/" + name + ".png";
        const QString highDensity = ":/pictures/" + name + "@2x.png";
        QCOMPARE(orvanta::resources::highDensityPath(path), highDensity);
        // Inside this loop pixels is the expected size and hides the function of that name. The 2x
        // file must be exactly double: numbers is 175 x 175 and then 350 x 350.
        for (const auto &[file, pixels] : {std::pair{path, size}, std::pair{highDensity, size * 2}}) {
            QVERIFY2(QFile::exists(file), qPrintable(file));
            const QImage img(file);
            QVERIFY2(!img.isNull(), qPrintable(file));
            QCOMPARE(img.size(), pixels);
            QVERIFY(img.hasAlphaChannel());
        }
    }

    // What a label is given to show: the drawing of the screen's density at the picture's
    // logical size.
    void pictureForDensity_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("file");
        // The ratio the pixmap must carry, which is that of the drawing chosen and not the one
        // asked for: 1.5 and 3 both give 2, and 0.75 gives 1.
        QTest::addColumn<qreal>("pixmapRatio");
        QTest::newRow("numbers at 1") << "numbers" << 1.0 << ":/pictures/numbers.png" << 1.0;
        QTest::newRow("numbers at 2") << "numbers" << 2.0 << ":/pictures/numbers@2x.png" << 2.0;
        QTest::newRow("holmes at 2") << "holmes" << 2.0 << ":/pictures/holmes@2x.png" << 2.0;
        QTest::newRow("arabe at 2") << "arabe" << 2.0 << ":/pictures/arabe@2x.png" << 2.0;
        // Between whole ratios the 2x drawing is the sharper one to scale down from.
        QTest::newRow("arabe at 1.5") << "arabe" << 1.5 << ":/pictures/arabe@2x.png" << 2.0;
        QTest::newRow("holmes at 3") << "holmes" << 3.0 << ":/pictures/holmes@2x.png" << 2.0;
        QTest::newRow("arabe below 1") << "arabe" << 0.75 << ":/pictures/arabe.png" << 1.0;
        QTest::newRow("unknown name") << "nothing" << 2.0 << "" << 1.0;
    }

    void pictureForDensity()
    {
        QFETCH(QString, name);
        QFETCH(qreal, ratio);
        QFETCH(QString, file);
        QFETCH(qreal, pixmapRatio);
        const QPixmap pixmap = orvanta::resources::picture(name, ratio);
        // A row without a file expects a null pixmap, and the return skips the size and pixel
        // checks, which would have nothing to compare with.
        if (file.isEmpty()) {
            QVERIFY(pixmap.isNull());
            return;
        }
        const QImage expected(file);
        QCOMPARE(pixmap.size(), expected.size());
        QCOMPARE(pixmap.devicePixelRatio(), pixmapRatio);
        // size() counts device pixels; divided by the ratio it must give the size at ratio 1, or a
        // label would lay the picture out too large. holmes at 2 is 282 x 330 pixels and 141 x 165
        // logical.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(),
                 orvanta::resources::picture(name, 1).size());
        QCOMPARE(pixels(pixmap.toImage()), pixels(expected));
    }

    void commandImages_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i <= 9; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }

    void commandImages()
    {
        QFETCH(int, index);
        // The enum's numeric value is also the file number, padded to two digits: value 1 must
        // give 01.png. Reordering the enum without renaming the images breaks this.
        const auto command = static_cast<Command>(index);
        const QString enabledPath = orvanta::resources::commandImagePath(command, true);
        const QString disabledPath = orvanta::resources::commandImagePath(command, false);
        QCOMPARE(enabledPath, QString::asprintf(":/images/enabled/%02d.png", index));
        QCOMPARE(disabledPath, QString::asprintf(":/images/disabled/%02d.png", index));

        // Each at 16 x 16 and, as name@2x.png, at 32 x 32.
        for (const int scale : {1, 2}) {
            const QString en = scale == 1 ? enabledPath : orvanta::resources::highDensityPath(enabledPath);
            const QString dis = scale == 1 ? disabledPath : orvanta::resources::highDensityPath(disabledPath);
            const QImage enabled(en), disabled(dis);
            QVERIFY2(!enabled.isNull(), qPrintable(en));
            QVERIFY2(!disabled.isNull(), qPrintable(dis));
            QCOMPARE(enabled.size(), QSize(16, 16) * scale);
            QCOMPARE(disabled.size(), QSize(16, 16) * scale);

            // The disabled look is grey and not blank.
            const QImage grey = disabled.convertToFormat(QImage::Format_ARGB32);
            int painted = 0;
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < grey.width(); ++x) {
                    const QRgb c = grey.pixel(x, y);
                    // A fully transparent pixel shows no colour, so it neither counts as painted
                    // nor has to be grey.
                    if (qAlpha(c) == 0)
                        continue;
                    ++painted;
                    // Allows a difference of one between neighbouring channels: 120, 121, 122
                    // passes, but 120, 122, 122 does not.
                    QVERIFY(qAbs(qRed(c) - qGreen(c)) <= 1 && qAbs(qGreen(c) - qBlue(c)) <= 1);
                }
            // The 2x drawing has four times the pixels, so the floor grows with the square of the
            // scale: over 40 of 256 at 16 x 16, over 160 of 1024 at 32 x 32.
            QVERIFY2(painted > 40 * scale * scale, qPrintable(dis));
        }
    }

    // The icon hands out the drawn image of each look at each density, never one Qt made.
    void commandIcon_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("file");
        QTest::newRow("normal at 1") << 1.0 << int(QIcon::Normal) << ":/images/enabled/01.png";
        QTest::newRow("disabled at 1") << 1.0 << int(QIcon::Disabled) << ":/images/disabled/01.png";
        QTest::newRow("normal at 2") << 2.0 << int(QIcon::Normal) << ":/images/enabled/01@2x.png";
        QTest::newRow("disabled at 2") << 2.0 << int(QIcon::Disabled) << ":/images/disabled/01@2x.png";
    }

    void commandIcon()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, mode);
        QFETCH(QString, file);
        const QIcon icon = orvanta::resources::commandIcon(Command::Stop);
        QVERIFY(!icon.isNull());
        const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio, QIcon::Mode(mode));
        // The size asked is logical, so at ratio 2 the pixmap holds 32 x 32 pixels and must say so
        // through its ratio; the pixel comparison then shows which file they came from.
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(16, 16));
        QCOMPARE(pixels(pixmap.toImage()), pixels(QImage(file)));
    }

    // Every look at every size and density is the one an icon of the four files gives.
    void commandIconDrawsAsItsFiles_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("mode");
        // The requests fall below, between and beyond the two drawings: 8 at 1 asks for 8 pixels,
        // 22 at 1 for 22, 32 at 3 for 96. Active and Selected have no file, so their rows compare
        // what each icon derives for them.
        for (const int mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
                for (const int size : {8, 16, 22, 32})
                    QTest::addRow("mode %d at %g, %d px", mode, ratio, size) << size << ratio << mode;
    }
    void commandIconDrawsAsItsFiles()
    {
        QFETCH(int, size);
        QFETCH(qreal, ratio);
        QFETCH(int, mode);
        // The yardstick is a plain QIcon given the same four files, so the expected result follows
        // Qt's own choice and scaling and needs no numbers written here.
        QIcon files;
        for (const bool enabled : {true, false}) {
            const QIcon::Mode look = enabled ? QIcon::Normal : QIcon::Disabled;
            const QString path = orvanta::resources::commandImagePath(Command::Random, enabled);
            files.addFile(path, QSize(16, 16), look);
            files.addFile(orvanta::resources::highDensityPath(path), QSize(32, 32), look);
        }
        const QIcon icon = orvanta::resources::commandIcon(Command::Random);
        const QSize asked(size, size);
        const QPixmap drawn = icon.pixmap(asked, ratio, QIcon::Mode(mode));
        const QPixmap expected = files.pixmap(asked, ratio, QIcon::Mode(mode));
        // Compared without pixels(): both pixmaps come out of a QIcon, so ratio and format must
        // agree as well.
        QCOMPARE(drawn.devicePixelRatio(), expected.devicePixelRatio());
        QCOMPARE(drawn.toImage(), expected.toImage());
        QCOMPARE(icon.actualSize(asked, QIcon::Mode(mode)), files.actualSize(asked, QIcon::Mode(mode)));
        QCOMPARE(icon.availableSizes(QIcon::Mode(mode)), files.availableSizes(QIcon::Mode(mode)));
    }

    // Made, an icon reads nothing; drawn, the two looks at 1x, and at 2x only for a denser
    // screen, once for the whole program however many copies draw them.
    void commandIconReadsWhatItDraws_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<qreal>>("ratios");
        QTest::addColumn<int>("decodes");
        // Decoded images are kept for the whole program, so each row needs a command that no other
        // row or earlier test has drawn through an icon; a repeated one would count 0 decodes.
        QTest::newRow("at 1") << int(Command::About) << QList<qreal>{1.0} << 2;
        QTest::newRow("at 1, twice") << int(Command::Calculator) << QList<qreal>{1.0, 1.0} << 2;
        // At ratio 2 the 1x images are read as well: two looks times two densities make 4.
        QTest::newRow("at 2") << int(Command::Close) << QList<qreal>{2.0} << 4;
        QTest::newRow("at 1, then on a denser screen") << int(Command::English) << QList<qreal>{1.0, 2.0, 1.0} << 4;
    }
    void commandIconReadsWhatItDraws()
    {
        QFETCH(int, command);
        QFETCH(QList<qreal>, ratios);
        QFETCH(int, decodes);
        const int before = orvanta::resources::decodedImageCount();
        const QIcon icon = orvanta::resources::commandIcon(Command(command));
        // A copy of the first icon and one from a separate call, so the count shows that both
        // share the decoded images.
        const QIcon copy = icon;
        const QIcon another = orvanta::resources::commandIcon(Command(command));
        // Has to come before the first pixmap() call, which is what starts the reading.
        QCOMPARE(orvanta::resources::decodedImageCount(), before);
        // For ratios 1, 2, 1 this draws 3 * 3 * 2 = 18 pixmaps from 4 decodes: the first ratio
        // adds two, the second two more, the third none.
        for (const qreal ratio : ratios)
            for (const QIcon &each : {icon, copy, another})
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                    QVERIFY(!each.pixmap(QSize(16, 16), ratio, mode).isNull());
        QCOMPARE(orvanta::resources::decodedImageCount() - before, decodes);
    }

    // Each size the window manager may ask for is a drawing of that size, not a scaled one.
    void programIconHoldsEveryDrawnSize()
    {
        const QIcon icon = orvanta::resources::programIcon();
        // The 128-pixel entry is the 2x drawing of the 64-pixel picture. Asked at ratio 1, each
        // size is also the pixel count, and pixels() removes the ratio 2 that the @2x file is read
        // with.
        const std::pair<int, const char *> drawn[] = {
            {32, ":/pictures/orvanta32.png"}, {64, ":/pictures/orvanta.png"}, {128, ":/pictures/orvanta@2x.png"}};
        for (const auto &[size, file] : drawn)
            QCOMPARE(pixels(icon.pixmap(QSize(size, size), 1.0).toImage()), pixels(QImage(file)));
    }
};

// QPixmap and QIcon need a GUI application object, which this main creates before the tests run.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
