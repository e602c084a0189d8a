// The windows under a dark desktop palette: each keeps the light colours it was designed with,
// so every text stays readable on its own background, drawn alike under any palette.
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "about/aboutbox.h"
#include "settings/settingsfile.h"
#include "testkit/core/files.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/dialogs.h"
#include "ui/historygrid.h"
#include "ui/mainwindowui.h"
#include "ui/numberedit.h"
#include "ui/statusbar.h"
#include "update/webupdate.h"
#include "wizard/updatewizard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <functional>
#include <map>

namespace {

// setColor() without a group sets the active, inactive and disabled colours alike, so disabled
// text is white here too.
QPalette fusionDark()
{
    // As dark Fusion palettes are commonly set up for an application.
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, QColor(53, 53, 53));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(127, 127, 127));
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(70, 70, 70));
    p.setColor(QPalette::Mid, QColor(45, 45, 45));
    p.setColor(QPalette::Dark, QColor(35, 35, 35));
    p.setColor(QPalette::Shadow, QColor(20, 20, 20));
    return p;
}

QPalette breezeDark()
{
    // The colours of KDE's Breeze Dark colour scheme.
    QPalette p;
    p.setColor(QPalette::Window, QColor(32, 35, 38));
    p.setColor(QPalette::WindowText, QColor(252, 252, 252));
    p.setColor(QPalette::Base, QColor(20, 22, 24));
    p.setColor(QPalette::AlternateBase, QColor(29, 31, 34));
    p.setColor(QPalette::ToolTipBase, QColor(41, 44, 48));
    p.setColor(QPalette::ToolTipText, QColor(252, 252, 252));
    p.setColor(QPalette::Text, QColor(252, 252, 252));
    p.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    p.setColor(QPalette::Button, QColor(41, 44, 48));
    p.setColor(QPalette::ButtonText, QColor(252, 252, 252));
    p.setColor(QPalette::BrightText, QColor(255, 255, 255));
    p.setColor(QPalette::Link, QColor(29, 153, 243));
    p.setColor(QPalette::LinkVisited, QColor(155, 89, 182));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    p.setColor(QPalette::Light, QColor(64, 69, 76));
    p.setColor(QPalette::Midlight, QColor(52, 57, 62));
    p.setColor(QPalette::Mid, QColor(31, 34, 37));
    p.setColor(QPalette::Dark, QColor(19, 21, 23));
    p.setColor(QPalette::Shadow, QColor(10, 11, 12));
    // Has to follow the calls above, which write every group and would overwrite these disabled
    // colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(110, 113, 116));
    return p;
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white: each sRGB channel is
// made linear, then weighted by how bright the eye finds it. The grey 53, 53, 53 gives about
// 0.036.
double luminance(QRgb rgb)
{
    auto channel = [](int c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The WCAG ratio, the same whichever colour comes first: 1 for equal colours, 1.05 / 0.05 = 21 for
// black on white. White on the grey 53, 53, 53 gives about 1.05 / 0.086, or 12.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Background: the commonest colour of the control's pixels; text: the one farthest from it.
double measuredContrast(const QImage &image)
{
    // Alpha is forced to opaque so that a colour is counted under a single key.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    // Needs at least one pixel, as an empty map has no first entry; bearsText() turns away
    // controls less than two pixels wide or high. On a tie the lower colour value stays, since the
    // map is sorted and the comparison strict.
    QRgb background = counts.begin()->first;
    for (const auto &[rgb, n] : counts)
        if (n > counts[background])
            background = rgb;
    // Starts from the lowest possible ratio, so a control of one flat colour scores 1 and fails.
    // Pixels that smoothing blends between text and background lie nearer the background and do
    // not lower the result.
    double best = 1;
    for (const auto &[rgb, n] : counts)
        best = std::max(best, contrast(rgb, background));
    return best;
}

// Picks the controls worth measuring. One without text would be a flat area with a ratio near 1
// and be reported as unreadable.
bool bearsText(QWidget *w)
{
    // Disabled controls are left out, as WCAG sets no contrast minimum for inactive ones.
    if (!w->isVisible() || !w->isEnabled() || w->width() < 2 || w->height() < 2)
        return false;
    if (auto *label = qobject_cast<QLabel *>(w))
        return !label->text().trimmed().isEmpty();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return !button->text().isEmpty();
    if (auto *view = qobject_cast<QAbstractItemView *>(w))
        return view->model() && view->model()->rowCount() > 0;
    // These three kinds are measured without asking whether they hold text, so a window under test
    // has to put some in them.
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QMenuBar *>(w) || qobject_cast<QStatusBar *>(w);
}

// WCAG AA: 4.5:1, or 3:1 for large text (18 points, or 14 points bold).
double required(QWidget *w)
{
    // QFontInfo describes the font really used, and has a point size even where the font was set
    // in pixels, for which QFont itself gives -1.
    const QFontInfo font(w->font());
    // The conditional binds loosest, so either size test leads to 3.0: 14 points bold needs 3:1,
    // 14 points regular 4.5:1.
    return font.pointSizeF() >= 18 || (font.bold() && font.pointSizeF() >= 14) ? 3.0 : 4.5;
}

QString name(QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName();
}

} // namespace

class DarkPaletteTest : public QObject
{
    Q_OBJECT

    QPalette m_default;

    // The window shown and grabbed under the palette, with the texts it failed on.
    QImage grabUnder(const QString &window, const QPalette &palette, QStringList *failures)
    {
        // Set before any window is built, so that each one is constructed under the palette as
        // well as painted under it.
        QApplication::setPalette(palette);
        QImage image;
        // Grabs the window into image, then measures its controls there. A QVERIFY that fails in
        // it leaves only the lambda, and image stays null.
        auto measure = [&](QWidget *top) {
            QVERIFY(QTest::qWaitForWindowExposed(top));
            // RGB32 has no alpha, which gives both grabs one format for the comparison later.
            image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QList<QWidget *> controls = top->findChildren<QWidget *>();
            for (QWidget *w : controls) {
                // A child may be a window of its own, such as a popup menu; its pixels are not in
                // this grab.
                if (!bearsText(w) || w->window() != top)
                    continue;
                const QRect rect(w->mapTo(top, QPoint(0, 0)), w->size());
                const double ratio = measuredContrast(image.copy(rect));
                if (ratio < required(w))
                    failures->append(QStringLiteral("%1 %2:1").arg(name(w)).arg(ratio, 0, 'f', 2));
            }
        };
        if (window == "main") {
            TaskWindow main;
            main.ui().edtNumber->setText(QStringLiteral("17"));
            main->idleUpdate();
            main.ui().ActTestPrime->trigger();
            main.ui().edtNumber->setText(QStringLiteral("12"));
            measure(&*main);
            // What time changes between the two grabs: the clock's second, the note's blink and
            // the history row's duration. Their contrast is measured; their pixels not compared.
            QPainter blank(&image);
            // The painter is opened only after measure() has assigned image, and ends with this
            // block, before image is returned.
            QWidget *const changing[] = {main.ui().JvClock1, main.ui().lblNote, main.ui().JvStringGrid1};
            for (QWidget *w : changing)
                blank.fillRect(QRect(w->mapTo(&*main, QPoint(0, 0)), w->size()), Qt::black);
        } else if (window == "menu") {
            TaskWindow main;
            QMenu *menu = main.ui().Idioma1;
            // popup() returns at once, where exec() would wait for the menu to close before
            // anything could be measured.
            menu->popup(main->mapToGlobal(QPoint(0, 0)));
            measure(menu);
            menu->close();
        } else if (window == "about") {
            // The box reads its section of the settings file the main window made.
            QTemporaryDir folder;
            // Comes before settingsFilePath() is asked for and the box is built. The folder object
            // is declared first, so it outlives the box.
            setProgramFolder(folder.path());
            if (!testkit::writeFile(settingsFilePath(), "[FRMPRIMES]\r\nActiveLanguage=3\r\n"))
                failures->append(QStringLiteral("no settings file"));
            RecordingDialogs errors;
            TAboutBox box([] { return QStringLiteral("Version 1.0.0.1"); });
            // With no error box this appends an empty string, which the next line removes again;
            // only a real message stays and fails the test.
            failures->append(errors.boxes.isEmpty() ? QString() : errors.lastText());
            failures->removeAll(QString());
            box.show();
            measure(&box);
        } else if (window == "wizard") {
            // Over the main window, as the self-updater starts it.
            TaskWindow main;
            TWebUpdate update{UpdateConfig{}};
            // Locals go in reverse order, so the wizard is destroyed before the updater and the
            // main window it was given.
            UpdateWizardDialog wizard(update, &*main);
            wizard.show();
            measure(&wizard);
        } else {
            // Queued before the call below, which has to run events before it returns: the lambda
            // refers to locals of this function, and it is what closes the box.
            QTimer::singleShot(0, this, [&] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                        // Measured before accept(), which hides the box.
                        measure(box);
                        box->accept();
                    }
            });
            showModelessMessage(QStringLiteral("Orvanta"), QStringLiteral("A prime number is divisible only by 1 and itself."),
                                QMessageBox::Information);
        }
        // The window is gone by now, as each branch keeps its own in its block; the next grab
        // starts from the starting palette again.
        QApplication::setPalette(m_default);
        return image;
    }

private slots:
    void initTestCase()
    {
        // Taken before any test sets a palette, as grabUnder() both compares against it and goes
        // back to it.
        m_default = QApplication::palette();
        // Run under a dark desktop theme, its palette is the first dark one.
        if (qEnvironmentVariableIsSet("GTK_THEME"))
            QVERIFY2(luminance(m_default.color(QPalette::Window).rgb()) < 0.1, "the desktop's theme gave no dark palette");
    }

    void textsStayReadable_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPalette>("palette");
        // Five windows under two palettes make ten rows; "box" has no branch of its own name in
        // grabUnder() and takes the last else.
        for (const char *window : {"main", "menu", "box", "about", "wizard"}) {
            QTest::addRow("%s, Fusion dark", window) << window << fusionDark();
            QTest::addRow("%s, Breeze Dark", window) << window << breezeDark();
        }
    }
    void textsStayReadable()
    {
        QFETCH(QString, window);
        QFETCH(QPalette, palette);

        QStringList lightFailures, darkFailures;
        // The starting palette goes first, with its own list, so a text unreadable under any
        // palette is not blamed on the dark one.
        const QImage light = grabUnder(window, m_default, &lightFailures);
        QVERIFY2(lightFailures.isEmpty(), qPrintable(lightFailures.join(", ")));
        const QImage dark = grabUnder(window, palette, &darkFailures);
        QVERIFY2(darkFailures.isEmpty(), qPrintable(darkFailures.join(", ")));
        // Two null images compare equal, so without this a message box that was never found would
        // pass.
        QVERIFY(!light.isNull());
        // An exact comparison of every pixel: a single colour taken from the palette fails it,
        // even where the text is still readable.
        QVERIFY2(dark == light, "drawn otherwise than under the default palette");
    }
};

ORVANTA_TEST_MAIN(DarkPaletteTest)
#include "tst_darkpalette.moc"
