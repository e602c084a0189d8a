// The pictures and command images on the screen the test runs on, at one or two device pixels per
// logical pixel (CTest runs this class at both): the 2x drawings are shown where the screen is
// dense, and every picture keeps its logical size, so the windows are laid out alike.
#include "about/aboutbox.h"
#include "resources/orvanta_resources.h"
#include "settings/settingsfile.h"
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/imagebutton.h"
#include "ui/numberedit.h"

#include "testkit/window/mainwindowfixture.h"

#include <QAction>
#include <QLabel>
#include <QTest>

using orvanta::resources::Command;

namespace {

// The ratio of the drawing a screen of the application's ratio is given.
qreal expectedRatio()
{
    return qApp->devicePixelRatio() > 1 ? 2 : 1;
}

QSize logicalSize(const QPixmap &pixmap)
{
    return pixmap.deviceIndependentSize().toSize();
}

QImage comparable(const QImage &image)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    copy.setDevicePixelRatio(1);
    return copy;
}

} // namespace

class HighDensityTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void mainWindowPictures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("at rest") << "" << "numbers" << QSize(175, 175);
        QTest::newRow("after a factorization") << "ActFactorPrimes" << "arabe" << QSize(134, 152);
    }
    void mainWindowPictures()
    {
        QFETCH(QString, command);
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        // The label's size hint follows its picture's; taken at rest, before any change.
        const QSize restingHint = ui().imgPrime->sizeHint();
        if (!command.isEmpty()) {
            ui().edtNumber->setText(QStringLiteral("12"));
            w().findChild<QAction *>(command)->trigger();
        }
        QCOMPARE(m_window->picture(), picture);
        const QPixmap shown = ui().imgPrime->pixmap();
        QCOMPARE(shown.devicePixelRatio(), expectedRatio());
        QCOMPARE(logicalSize(shown), size);
        QCOMPARE(comparable(shown.toImage()),
                 comparable(orvanta::resources::picture(picture, expectedRatio()).toImage()));
        QCOMPARE(ui().imgPrime->height(), 160);
        if (command.isEmpty())
            QCOMPARE(restingHint.width(), 175);
    }

    void buttonsDrawTheImageOfTheirDensity_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("btbCalculator") << "btbCalculator" << int(Command::Calculator) << true;
        QTest::newRow("btbClose") << "btbClose" << int(Command::Close) << true;
        QTest::newRow("btbClose disabled") << "btbClose" << int(Command::Close) << false;
    }
    void buttonsDrawTheImageOfTheirDensity()
    {
        QFETCH(QString, button);
        QFETCH(int, command);
        QFETCH(bool, enabled);
        auto *b = w().findChild<ImageButton *>(button);
        QVERIFY2(b, qPrintable(button));
        b->setEnabled(enabled);
        // What the button's paintEvent draws.
        const QPixmap drawn = b->icon().pixmap(b->iconSize(), b->devicePixelRatio(), enabled ? QIcon::Normal : QIcon::Disabled);
        QCOMPARE(drawn.devicePixelRatio(), expectedRatio());
        QCOMPARE(logicalSize(drawn), b->iconSize());
        QString path = orvanta::resources::commandImagePath(Command(command), enabled);
        if (expectedRatio() > 1)
            path = orvanta::resources::highDensityPath(path);
        QCOMPARE(comparable(drawn.toImage()), comparable(QImage(path)));
    }

    void aboutBoxPicture()
    {
        TAboutBox box([] { return QStringLiteral("1.0"); });
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *icon = box.findChild<QLabel *>(QStringLiteral("ProgramIcon"));
        QCOMPARE(icon->pixmap().devicePixelRatio(), expectedRatio());
        QCOMPARE(logicalSize(icon->pixmap()), QSize(175, 175));
        QCOMPARE(icon->size(), QSize(75, 67));
    }
};

ORVANTA_TEST_MAIN(HighDensityTest)
#include "tst_highdensity.moc"
