// Texts read from the settings file and the language files shown as they are written: every
// label and message box takes its text as plain text, never as markup, and explicit direction
// controls in a file cannot reorder what the program composes around its text.
#include "testkit/window/languageswitchfixture.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/dialogs.h"
#include "ui/numberedit.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

// The labels of a window that would read their text as markup, by object name.
QStringList labelsNotPlain(const QWidget &window)
{
    QStringList names;
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->textFormat() != Qt::PlainText)
            names << label->objectName();
    return names;
}

// A language file of the full English texts with some replaced.
LanguageFile englishWith(const QList<std::pair<QString, QString>> &texts)
{
    LanguageFile file = LanguageFile::full(QStringLiteral("en"));
    for (const auto &[key, text] : texts)
        for (auto &entry : file.main)
            if (entry.first == key)
                entry.second = text;
    return file;
}

// The width a label of this font needs for the text's characters as they are.
int plainWidth(const QLabel &label, const QString &text)
{
    return label.fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text).width();
}

// An object whose handler fails with the given text, as a broken handler would.
class FailingObject : public QObject
{
public:
    explicit FailingObject(QString text) : m_text(std::move(text)) {}
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error(m_text.toStdString());
        return QObject::event(event);
    }

private:
    QString m_text;
};

// What an open box showed: its own text format and those of its labels with a text.
struct SeenBox
{
    Qt::TextFormat format;
    QString text;
    QList<Qt::TextFormat> labelFormats;
};

// Reads and closes every message box that opens while `show` runs.
QList<SeenBox> boxesWhile(const std::function<void()> &show)
{
    QList<SeenBox> seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            SeenBox s{box->textFormat(), box->text(), {}};
            for (const QLabel *label : box->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    s.labelFormats << label->textFormat();
            seen << s;
            box->done(QMessageBox::Ok);
        }
    });
    watcher.start(10);
    show();
    return seen;
}

} // namespace

class FileTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyLabelIsPlain()
    {
        SwitchWindow w;
        // A listing and a factorization first, so that every label has shown a text of its own.
        w.ui().edtNumber->setText(QStringLiteral("100"));
        w.pick(QStringLiteral("ActLoadPrimes"));
        w.ui().edtNumber->setText(QStringLiteral("12"));
        w.pick(QStringLiteral("ActFactorPrimes"));
        QVERIFY(w->findChildren<QLabel *>().size() > 10);
        QCOMPARE(labelsNotPlain(*w), QStringList());
        QVERIFY(w.aboutBox->findChildren<QLabel *>().size() > 8);
        QCOMPARE(labelsNotPlain(*w.aboutBox), QStringList());
    }

    // Markup in a caption of a language file: the label shows those very characters, as wide
    // as they are, and loads, links and lays out nothing of it.
    void markupInLanguageFileShownAsWritten_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("bold") << "<b>x</b>";
        QTest::newRow("image") << "a <img src=\"missing.png\"> b";
        QTest::newRow("link") << "<a href=\"file:///etc/passwd\">passwd</a>";
        QTest::newRow("nested tables") << "<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>";
    }
    void markupInLanguageFileShownAsWritten()
    {
        QFETCH(QString, caption);
        SwitchWindow w;
        w.place(QStringLiteral("English.lng"), englishWith({{"lblValor.Caption", caption}}));

        w.pick(QStringLiteral("ActEnglish"));

        CaptionLabel *label = w.ui().lblValor;
        QCOMPARE(label->caption(), caption);
        QCOMPARE(label->sizeHint().width(), plainWidth(*label, caption));
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // Every way the program opens a box, each with the program's own box.
    void boxesShowPlainText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("message box") << "message" << "<b>x</b> <a href=\"file:///etc/passwd\">y</a>";
        QTest::newRow("modeless box") << "modeless" << "<img src=\"missing.png\">";
        QTest::newRow("standard error box") << "error" << "<b>failed</b>";
        QTest::newRow("failure escaping a handler") << "handler" << "<i>broken</i>";
        QTest::newRow("About box that cannot save its settings") << "about" << "<i>x";
    }
    void boxesShowPlainText()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        const QString formerFolder = programFolder();
        QTemporaryDir folder;
        QString expected = text;

        const QList<SeenBox> seen = boxesWhile([&] {
            if (path == "message") {
                showMessage(nullptr, QStringLiteral("Orvanta"), text, QMessageBox::Information);
            } else if (path == "modeless") {
                MessageDialogs::current().show({nullptr, QStringLiteral("Orvanta"), text, QMessageBox::Information,
                                                QMessageBox::Ok, QMessageBox::NoButton, true});
            } else if (path == "error") {
                showErrorBox(text);
            } else if (path == "handler") {
                FailingObject failing(text);
                QEvent event(QEvent::User);
                QCoreApplication::sendEvent(&failing, &event);
            } else {
                // Its error names the settings file, here in a folder named by the row; a folder
                // in the file's place fails both the save at its making and the one at its end.
                setProgramFolder(QDir(folder.path()).filePath(text));
                QVERIFY(QDir().mkpath(settingsFilePath()));
                expected = "Unable to write to " + settingsFilePath();
                TAboutBox box([] { return programVersionText(); });
            }
        });
        setProgramFolder(formerFolder);

        QVERIFY(!seen.isEmpty());
        for (const SeenBox &box : seen) {
            QCOMPARE(box.text, expected);
            QCOMPARE(box.format, Qt::PlainText);
            QVERIFY(!box.labelFormats.isEmpty());
            for (Qt::TextFormat format : box.labelFormats)
                QCOMPARE(format, Qt::PlainText);
        }
    }

    // Embeddings, overrides and isolates leave every text read from a file; the implicit marks,
    // which cannot turn a run around, stay.
    void directionControlsLeaveFileTexts_data()
    {
        QTest::addColumn<bool>("settingsFile");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("kept");
        const struct
        {
            const char *name;
            char16_t control;
        } controls[] = {
            {"LRE", u'\u202A'}, {"RLE", u'\u202B'}, {"PDF", u'\u202C'}, {"LRO", u'\u202D'}, {"RLO", u'\u202E'},
            {"LRI", u'\u2066'}, {"RLI", u'\u2067'}, {"FSI", u'\u2068'}, {"PDI", u'\u2069'},
        };
        for (bool settingsFile : {false, true}) {
            const char *source = settingsFile ? "settings.ini" : "language file";
            QString all;
            for (const auto &c : controls) {
                QTest::addRow("%s in %s", c.name, source) << settingsFile << QString(QChar(c.control)) << "";
                all += QChar(c.control);
            }
            QTest::addRow("all nine in %s", source) << settingsFile << all << "";
            QTest::addRow("LRM and RLM in %s: kept", source) << settingsFile << "\u200E\u200F" << "\u200E\u200F";
        }
    }
    void directionControlsLeaveFileTexts()
    {
        QFETCH(bool, settingsFile);
        QFETCH(QString, control);
        QFETCH(QString, kept);
        const QString total = control + "To" + control + "tal";
        const QString caption = "Va" + control + "lue:";
        const QString hint = "|" + control + "type a number" + control;
        SwitchWindow w;
        if (settingsFile) {
            // The first window has written its settings; the next start reads these instead.
            w.window.reset();
            QVERIFY(testkit::writeFile(settingsFilePath(),
                                       ("[FRMPRIMES]\r\nActiveLanguage=1\r\nJvStrHolder1Strings11=" + total
                                        + "\r\nedtNumberHint=" + hint + "\r\nlblValorCaption=" + caption + "\r\n")
                                           .toUtf8()));
            w.restart();
        } else {
            w.place(QStringLiteral("English.lng"),
                    englishWith({{messageKey(11), total}, {"lblValor.Caption", caption}, {"edtNumber.Hint", hint}}));
            w.pick(QStringLiteral("ActEnglish"));
        }

        QCOMPARE(w->messages().Strings(Message::TotalCaption), kept + "To" + kept + "tal");
        QCOMPARE(w.ui().lblValor->caption(), "Va" + kept + "lue:");
        QCOMPARE(w.ui().edtNumber->hint(), "|" + kept + "type a number" + kept);
        if (!kept.isEmpty())
            return;
        // The count after the text, in the order it is written in.
        w.ui().edtNumber->setText(QStringLiteral("1000"));
        w.pick(QStringLiteral("ActLoadPrimes"));
        QCOMPARE(w.ui().lblTotal->caption(), QStringLiteral("Total = 168"));
    }
};

ORVANTA_TEST_MAIN(FileTextsTest)
#include "tst_filetexts.moc"
