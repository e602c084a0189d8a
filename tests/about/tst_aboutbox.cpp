// The About box: its design, the version line and picture on every showing, the ways it
// closes, the mail link, and where it appears.
#include "about/aboutbox.h"

#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "testkit/core/files.h"
#include "ui/captionlabel.h"
#include "version.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// Exercises TAboutBox from outside, finding its widgets by object name and reading captions,
// geometry, results and drawn pixels. Around each test and each data row, init builds a new box
// over a new temporary program folder and cleanup destroys it. The box gets its version from a
// callback that reads m_version, and its mail launcher is replaced by one that records addresses
// in m_opened, so no mail program starts. Tests that depend on focus, painting or placement call
// showBox first; the others look at what construction alone leaves behind.
class AboutBoxTest : public QObject
{
    Q_OBJECT
private:
    // Declared before m_box, so the folder is still there when the box is destroyed.
    std::unique_ptr<QTemporaryDir> m_programFolder;
    std::unique_ptr<TAboutBox> m_box;
    QList<QUrl> m_opened;
    // Read through the callback at the time the box asks, so a test can change it after
    // construction. init does not set it back: withoutSettingsFileTakesTheBuiltInTexts expects
    // this value and has to stay ahead of everyShowingWritesVersionAndPicture, as Qt Test runs the
    // slots in the order they are declared.
    QString m_version = QStringLiteral("1.1.1, build 125");

    TAboutBox &box() { return *m_box; }
    // Gives null when no such label exists, and most callers use the result unchecked, so a
    // renamed widget crashes them; designedTexts is where it fails with its name.
    CaptionLabel *label(const char *name) { return box().findChild<CaptionLabel *>(QLatin1String(name)); }
    void showBox()
    {
        box().show();
        // QVERIFY returns from this helper only. If the window does not appear the failure is
        // recorded, but the calling test still runs on.
        QVERIFY(QTest::qWaitForWindowExposed(&box()));
    }

private slots:
    void init()
    {
        // The order matters: the folder must be set before settingsFilePath is asked for, and the
        // file written before the box is built, because the box's first texts depend on whether
        // that file exists. Assigning the new folder deletes the previous one, whose box cleanup
        // has already destroyed.
        m_programFolder = std::make_unique<QTemporaryDir>();
        setProgramFolder(m_programFolder->path());
        // As on a first start: the main window has created the file, without the box's section.
        QVERIFY(testkit::writeFile(settingsFilePath(), "[FRMPRIMES]\r\nActiveLanguage=3\r\n"));
        // One test object serves all tests, so addresses recorded by an earlier one would still be
        // here.
        m_opened.clear();
        m_box = std::make_unique<TAboutBox>([this] { return m_version; });
        box().setMailLauncher([this](const QUrl &url) { m_opened << url; });
    }
    void cleanup() { m_box.reset(); }

    void designedTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("ProductName") << "ProductName" << "Orvanta";
        // With a settings file that lacks the box's section, the version label stays blank until
        // the first showing writes it.
        QTest::newRow("Version empty until shown") << "Version" << "";
        QTest::newRow("Comments1 holds all three sentences")
            << "Comments1"
            << "Mostra números primos de um valor.\r\nInforma se um valor é ou não um número primo.\r\n"
               "Decompõe um valor em números primos; multiplicados entre si, o resultado é o valor dado.";
        QTest::newRow("Comments2") << "Comments2" << "Informa se um valor é ou não um número primo.";
        QTest::newRow("lblMail") << "lblMail" << "E-mail:";
        QTest::newRow("lblEMail is the build's address") << "lblEMail" << QString::fromUtf16(orvanta::build::kContactEmail);
        QTest::newRow("Copyright is the build's line") << "Copyright" << QString::fromUtf16(orvanta::build::kCopyright);
    }
    void designedTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto *l = box().findChild<CaptionLabel *>(name);
        // Stops with the widget's name before the next line would use a null pointer.
        QVERIFY2(l, qPrintable(name));
        QCOMPARE(l->caption(), text);
    }

    // The counterpart of designedTexts: with no settings file at all, the version line is filled
    // in without a showing, with the prefix "Versão" and two blanks, and Comments1 holds one
    // sentence instead of three.
    void withoutSettingsFileTakesTheBuiltInTexts()
    {
        // The box from init goes first, so the file is removed and the second box built with no
        // other box around.
        m_box.reset();
        QVERIFY(QFile::remove(settingsFilePath()));
        m_box = std::make_unique<TAboutBox>([this] { return m_version; });
        QCOMPARE(label("Version")->caption(), QStringLiteral("Versão  1.1.1, build 125"));
        QCOMPARE(label("Comments1")->caption(), QStringLiteral("Mostra números primos de um valor."));
        // Saved at once.
        const QByteArray saved = testkit::readAll(settingsFilePath());
        // Searching for the section head and the first key as one string pins their order and the
        // CRLF line ends as well. The search compares bytes, so the accented letter in the next
        // check must be saved in the encoding of this source.
        QVERIFY2(saved.contains("[ABOUTBOX]\r\nHeight=272\r\n"), saved.constData());
        QVERIFY2(saved.contains("\r\nVersionCaption=Versão  1.1.1, build 125\r\n"), saved.constData());
    }

    void fixedDialog()
    {
        QCOMPARE(box().windowTitle(), QStringLiteral("Sobre o programa..."));
        // Equal minimum and maximum sizes are what keep the user from resizing the box.
        QCOMPARE(box().minimumSize(), QSize(347, 233));
        QCOMPARE(box().maximumSize(), QSize(347, 233));
        QVERIFY(!(box().windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Only the first sentence of Comments1 fits its one line.
        QCOMPARE(label("Comments1")->height(), 13);
        QVERIFY(box().findChild<QPushButton *>("OKButton")->isDefault());
    }

    void everyShowingWritesVersionAndPicture()
    {
        showBox();
        QCOMPARE(label("Version")->caption(), QStringLiteral("Version 1.1.1, build 125"));
        auto *icon = box().findChild<QLabel *>("ProgramIcon");
        QVERIFY(!icon->pixmap().isNull());
        QCOMPARE(icon->size(), QSize(75, 67));
        box().hide();
        // A language put its own prefix there meanwhile; the next showing puts the fixed one back.
        label("Version")->setCaption(QStringLiteral("Versão  1"));
        // Changed while the box is hidden, so the second showing passes only if it asks the
        // callback again and overwrites the caption set above.
        m_version = QStringLiteral("2.0.0, build 7");
        showBox();
        QCOMPARE(label("Version")->caption(), QStringLiteral("Version 2.0.0, build 7"));
    }

    // The first column is either a keyword that closing understands or the object name of a widget
    // to click. Rows that leave the box open expect 0, the value closing sets beforehand.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button") << "OKButton" << true << 1;
        QTest::newRow("Enter") << "Enter" << true << 1;
        QTest::newRow("Return on the focused OK") << "Return on OK" << true << 1;
        QTest::newRow("keypad Enter on the focused OK") << "keypad Enter on OK" << true << 1;
        QTest::newRow("free strip below the panel") << "strip" << true << TAboutBox::kCancelResult;
        QTest::newRow("title bar close") << "close" << true << TAboutBox::kCancelResult;
        QTest::newRow("the panel") << "Panel1" << false << 0;
        QTest::newRow("a label") << "Copyright" << false << 0;
        QTest::newRow("the picture") << "ProgramIcon" << false << 0;
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        QFETCH(int, result);
        showBox();
        // Gives the result a known start, so a click that should do nothing is also seen not to
        // have changed it.
        box().setResult(0);
        // Here the key goes to the dialog itself, which tests the default button; the rows ending
        // in "on OK" send it to the button that holds the focus. The strip is clicked at y 215,
        // near the bottom of the 233 pixels of the box.
        if (how == "Enter")
            QTest::keyClick(&box(), Qt::Key_Return);
        else if (how.endsWith(" on OK")) {
            // Focus arrives some time after the window is exposed, so this polls for it instead of
            // checking once.
            QTRY_COMPARE(QApplication::focusWidget(), box().findChild<QWidget *>("OKButton"));
            if (how.startsWith("Return"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        } else if (how == "strip")
            QTest::mouseClick(&box(), Qt::LeftButton, {}, QPoint(100, 215));
        else if (how == "close")
            box().close();
        else
            QTest::mouseClick(box().findChild<QWidget *>(how), Qt::LeftButton, {}, QPoint(3, 3));
        // One comparison covers both kinds of row: the box must be gone when closes is true and
        // still showing when it is false.
        QCOMPARE(!box().isVisible(), closes);
        QCOMPARE(box().result(), result);
    }

    // The designed place while the label leaves room before it, else right of the label.
    void addressFollowsALongerMailLabel()
    {
        label("lblMail")->setCaption(QStringLiteral("@"));
        QVERIFY2(label("lblEMail")->x() == 43, qPrintable(QString::number(label("lblMail")->width())));
        label("lblMail")->setCaption(QStringLiteral("Correo electrónico :"));
        // right() is the label's last column, so right() + 1 is the first one past it and the
        // comparison asks for at least one free column. A label from 10 to 39 needs the address at
        // 41 or later.
        QVERIFY(label("lblEMail")->x() > label("lblMail")->geometry().right() + 1);
        // Back to the short text: the address must return to its designed place, not stay where
        // the long label pushed it.
        label("lblMail")->setCaption(QStringLiteral("@"));
        QCOMPARE(label("lblEMail")->x(), 43);
    }

    // What the mail label draws ends before the address's first drawn column, with a gap, in
    // the first start's texts and in each shipped language file.
    void mailLabelStandsApartFromTheAddress_data()
    {
        // The value doubles as a switch: an empty name skips the language file in the test.
        QTest::addColumn<QString>("file"); // empty: the designed texts of a first start
        QTest::newRow("first start") << "";
        for (const char *file : {"English.lng", "French.lng", "Portuguese.lng", "Spanish.lng"})
            QTest::newRow(file) << file;
    }
    void mailLabelStandsApartFromTheAddress()
    {
        QFETCH(QString, file);
        if (!file.isEmpty()) {
            // The directory macro must expand to a string literal, as it is joined to the "/" at
            // compile time.
            const IniFile language(QStringLiteral(ORVANTA_LANGUAGE_DIR "/") + file);
            for (const char *name : {"lblMail", "lblEMail"})
                label(name)->setCaption(
                    language.ReadString("ABOUTBOX", QLatin1String(name) + ".Caption", QStringLiteral("<none>")));
        }
        showBox();
        CaptionLabel *mail = label("lblMail");
        CaptionLabel *address = label("lblEMail");
        // The two labels must share some rows, or a gap between their columns would say nothing.
        // With one at y 10 to 23 and the other at 12 to 25, both comparisons hold.
        QCOMPARE(mail->y() < address->y() + address->height() && address->y() < mail->y() + mail->height(), true);
        // The columns the two draw in, on the panel, seen in the pixels of each label alone.
        const auto drawnColumns = [](CaptionLabel *l) {
            // grab renders the label alone, so nothing from its neighbour gets into the image. The
            // bottom right pixel serves as the background colour, which presumes that no text
            // reaches that corner.
            const QImage image = l->grab().toImage();
            const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
            int first = -1, last = -1;
            // Goes column by column from the left. One differing pixel is enough to count a column
            // as drawn, so the inner loop stops there; first is set once, while last moves along
            // with each such column.
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (image.pixel(x, y) != background) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
            // The image is in device pixels and the label's position in logical ones. At a ratio
            // of 2, image column 30 is column 15 of the label, to which its x is added.
            const qreal ratio = image.devicePixelRatio();
            return std::pair{l->x() + int(first / ratio), l->x() + int(last / ratio)};
        };
        const auto [mailFirst, mailLast] = drawnColumns(mail);
        const int addressFirst = drawnColumns(address).first;
        QVERIFY(mailFirst >= 0 && addressFirst >= 0);
        // At least a blank of the label's font between what the two draw.
        const int blank = mail->fontMetrics().horizontalAdvance(u' ');
        const QString seen = QStringLiteral("\"%1\" drawn to %2, its label to %3; the address drawn from %4, its label "
                                            "from %5; a blank is %6")
                                 .arg(mail->caption())
                                 .arg(mailLast)
                                 .arg(mail->x() + mail->width() - 1)
                                 .arg(addressFirst)
                                 .arg(address->x())
                                 .arg(blank);
        // Tests the label rectangles, where the next check tests the drawn text: wide margins
        // inside the labels could hide an overlap of the rectangles.
        QVERIFY2(address->x() - (mail->x() + mail->width()) > 0, qPrintable(seen));
        // The subtraction counts the empty columns in between: text ending at 40 and an address
        // starting at 45 leave 41 to 44, which is 4.
        QVERIFY2(addressFirst - mailLast - 1 >= blank, qPrintable(seen));
    }

    void mailLinkOpensTheBuildsAddress()
    {
        showBox();
        // Whatever a language made the label show.
        label("lblEMail")->setCaption(QStringLiteral("someone@elsewhere.test"));
        // The caption was replaced beforehand, so the next check tells the address built into the
        // program from the text on display. Comparing the whole list also proves that one click
        // opens one address.
        QTest::mouseClick(label("lblEMail"), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("mailto:") + QString::fromUtf16(orvanta::build::kContactEmail))});
        QVERIFY(box().isVisible());
        QCOMPARE(label("lblEMail")->cursor().shape(), Qt::PointingHandCursor);
    }

    void centredOnceThenWhereItWasClosed()
    {
        showBox();
        const QRect area = box().screen()->availableGeometry();
        // frameGeometry includes the title bar and borders, so it is the whole window that has to
        // be centred.
        QCOMPARE(box().frameGeometry().center(), area.center());
        // A spot near the corner, well away from the centre, so that a box centred a second time
        // would be noticed.
        box().move(area.topLeft() + QPoint(10, 20));
        box().hide();
        showBox();
        QCOMPARE(box().pos(), area.topLeft() + QPoint(10, 20));
    }
};

// Supplies main with the QApplication that widgets need. The moc include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(AboutBoxTest)

#include "tst_aboutbox.moc"
