// Checks that every picture and command image is compiled in, loads, and has its expected size.
#include "resources/orvanta_resources.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

using orvanta::resources::Command;

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("numbers") << ":/pictures/numbers.png" << QSize(175, 175);
        QTest::newRow("holmes") << ":/pictures/holmes.png" << QSize(141, 165);
        QTest::newRow("arabe") << ":/pictures/arabe.png" << QSize(134, 152);
        QTest::newRow("icon") << ":/pictures/orvanta.png" << QSize(64, 64);
        QTest::newRow("icon32") << ":/pictures/orvanta32.png" << QSize(32, 32);
    }

    void pictures()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const QImage img(path);
        QVERIFY2(!img.isNull(), qPrintable(path));
        QCOMPARE(img.size(), size);
        QVERIFY(img.hasAlphaChannel());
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
        const auto command = static_cast<Command>(index);
        const QString enabledPath = orvanta::resources::commandImagePath(command, true);
        const QString disabledPath = orvanta::resources::commandImagePath(command, false);
        QCOMPARE(enabledPath, QString::asprintf(":/images/enabled/%02d.png", index));
        QCOMPARE(disabledPath, QString::asprintf(":/images/disabled/%02d.png", index));

        const QImage enabled(enabledPath), disabled(disabledPath);
        QVERIFY2(!enabled.isNull(), qPrintable(enabledPath));
        QVERIFY2(!disabled.isNull(), qPrintable(disabledPath));
        QCOMPARE(enabled.size(), QSize(16, 16));
        QCOMPARE(disabled.size(), QSize(16, 16));

        // The disabled look is grey and not blank.
        const QImage grey = disabled.convertToFormat(QImage::Format_ARGB32);
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb c = grey.pixel(x, y);
                if (qAlpha(c) == 0)
                    continue;
                ++painted;
                QVERIFY(qAbs(qRed(c) - qGreen(c)) <= 1 && qAbs(qGreen(c) - qBlue(c)) <= 1);
            }
        QVERIFY(painted > 40);
    }

    void commandIcon()
    {
        const QIcon icon = orvanta::resources::commandIcon(Command::Stop);
        QVERIFY(!icon.isNull());
        const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(16, 16));
        QCOMPARE(disabled.convertToFormat(QImage::Format_ARGB32),
                 QImage(":/images/disabled/01.png").convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
