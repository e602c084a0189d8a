// The settings file over whole-program runs: the built-in texts of the first start, what that
// start writes and when, later starts taking back what was stored, and a file in English.
#include "history/historymodel.h"
#include "testkit/window/settingsfilefixture.h"
#include "testkit/window/testmain.h"
#include "version.h"

#include <QTest>

using testkit::readAll;
using testkit::writeFile;

namespace {

// Drops the lines that assign one of `keys`. The key is matched together with its '=',
// case-sensitively, so "Left" removes "Left=10" but would keep a line such as "LeftEdge=10".
// `lines` is taken by value, so the caller's list stays whole.
QStringList withoutKeys(QStringList lines, const QStringList &keys)
{
    lines.removeIf([&](const QString &line) {
        return std::any_of(keys.begin(), keys.end(), [&](const QString &k) { return line.startsWith(k + '='); });
    });
    return lines;
}

} // namespace

// Two ways of starting are used. createWindows() only makes the windows, for checks on what was
// built or read back. runReporting() runs the program to its exit, calling the lambda with the
// live main window, and hands back a report. What a lambda sees is copied into locals of the test
// and compared after the run, because a failing QCOMPARE inside it would only return from the
// lambda. QObject has to stay the first base for moc.
class SettingsFileTest : public QObject, private SettingsFileFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls this pair around each data row too, not just around each test function.
    void init() { enterFolders(); }
    void cleanup() { leaveFolders(); }

    // The keys are spelled as in the settings file, so a row names both a shown value and its
    // stored entry. Numbers are compared as text as well.
    void firstStartShowsBuiltInTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("window title") << "frmPrimeFactorsCaption" << "Orvanta";
        QTest::newRow("menu") << "Idioma1Caption" << "Idioma";
        QTest::newRow("command caption") << "ActFactorPrimesCaption"
                                         << "Factorização do valor introduzido em números Primos";
        QTest::newRow("menu item hint") << "ActCalculator1Hint" << "|mostrar a calculadora do Windows©";
        QTest::newRow("updates menu item") << "Actualizacoes1Caption" << "Actualizações ...";
        QTest::newRow("button hint") << "btbRandomHint"
                                     << "|permitir que o computador escolha um número de forma aleatória";
        QTest::newRow("language command named in its language") << "ActFrenchCaption" << "Français";
        QTest::newRow("number box hint") << "edtNumberHint" << "|caixa para escrever o valor pretendido";
        // This label and message 9 differ only in the case of one letter. The comparison is
        // case-sensitive, so showing one in place of the other fails.
        QTest::newRow("label with capital P") << "lblPrimesCaption" << "Números Primos:";
        QTest::newRow("label lblTotal") << "lblTotalCaption" << "Total =";
        QTest::newRow("message 9 with small p") << "JvStrHolder1Strings9" << "Números primos:";
        // The message is held unformatted: the placeholder and the doubled percent sign are
        // expected exactly as written.
        QTest::newRow("message 19 a format") << "JvStrHolder1Strings19" << "A processar, %s%% concluído...";
        QTest::newRow("language code Portuguese") << "ActiveLanguage" << "3";
        // The outer size counts the window frame, unlike the size QWidget::resize() takes.
        QTest::newRow("outer height") << "Height" << "630";
        QTest::newRow("outer width") << "Width" << "637";
    }
    void firstStartShowsBuiltInTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        const QMap<QString, QString> shown = shownValues(form.get());
        // Checked first so that a missing key is reported by name; value() would return an empty
        // string for it.
        QVERIFY2(shown.contains(key), qPrintable(key));
        QCOMPARE(shown.value(key), text);
    }

    void firstStartWritesMainSectionAtOnceAndAboutSectionAtExit()
    {
        QByteArray whileRunning;
        QPoint aboutPosition;
        QString comment1;
        const QStringList report = runReporting([&](TfrmPrimeFactors &form) {
            // Read while the program still runs, so this holds only what was written before the
            // exit.
            whileRunning = settings();
            // The position differs from run to run, so it is taken from the live box and put into
            // the expected text below.
            aboutPosition = aboutBox(form).pos();
            comment1 = aboutBox(form).findChild<CaptionLabel *>(QStringLiteral("Comments1"))->caption();
        });
        QCOMPARE(report, QStringList{"exit code 0"});
        // Written when the main window was made; the About box found it and added nothing.
        QCOMPARE(whileRunning, readAll(kData + "/first-start.ini"));
        // The About box kept its designed caption, all three sentences.
        QCOMPARE(comment1, kComment1 + "\r\n" + kComment2 + "\r\n" + kComment3);

        const QByteArray atEnd = settings();
        const qsizetype about = atEnd.indexOf("[ABOUTBOX]\r\n");
        // Greater than 0, not just found: the section must exist (-1 if not) and must not open the
        // file, as the main section comes before it.
        QVERIFY2(about > 0, atEnd.constData());
        // The three-sentence caption is stored with its line breaks as they are, so the second and
        // third sentences stand as bare lines without a key. Passing all the strings to one arg()
        // call replaces the markers in a single pass, so a percent sign inside an inserted text is
        // not taken for a marker.
        const QString expected = QStringLiteral("[ABOUTBOX]\r\n"
                                                "Height=272\r\n"
                                                "Left=%1\r\n"
                                                "Top=%2\r\n"
                                                "Width=363\r\n"
                                                "Caption=Sobre o programa...\r\n"
                                                "Comments1Caption=%3\r\n%4\r\n%5\r\n"
                                                "Comments2Caption=%4\r\n"
                                                "Comments3Caption=%5\r\n"
                                                "CopyrightCaption=%6\r\n"
                                                "lblMailCaption=E-mail:\r\n"
                                                "lblEMailCaption=%7\r\n"
                                                "ProductNameCaption=Orvanta\r\n"
                                                "VersionCaption=\r\n")
                                     .arg(QString::number(aboutPosition.x()), QString::number(aboutPosition.y()),
                                          kComment1, kComment2, kComment3,
                                          QString::fromUtf16(orvanta::build::kCopyright),
                                          QString::fromUtf16(orvanta::build::kContactEmail));
        // Compared from the section's heading to the end of the file, so anything written after it
        // fails too.
        QCOMPARE(QString::fromUtf8(atEnd.sliced(about)), expected);
        QCOMPARE(sectionEntries(atEnd, "FRMPRIMES").size(), 108);
    }

    void restartTakesBackWhatWasStored()
    {
        // An outer size, different from the 637 by 630 of the first start. The frame is subtracted
        // before resize(), which sets the size without it, and outerSize() must give 700 by 600
        // again in the second run.
        const QSize resized(700, 600);
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) { form.resize(resized - QSize(kFrameWidth, kFrameHeight)); }),
                 QStringList{"exit code 0"});
        const QByteArray first = settings();

        QSize size;
        QMap<QString, QString> about;
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) {
                     size = outerSize(&form);
                     about = shownTexts(&aboutBox(form));
                 }),
                 QStringList{"exit code 0"});
        const QByteArray second = settings();

        QCOMPARE(size, resized);
        // The sentences after the first line break are lines of their own to the reader.
        QCOMPARE(about.value("Comments1Caption"), kComment1);
        QCOMPARE(about.value("Comments2Caption"), kComment2);
        QCOMPARE(about.value("Caption"), QStringLiteral("Sobre o programa..."));
        // Saved again as read: every text came back, and the stray sentence lines stay once.
        QCOMPARE(sectionLines(second, "ABOUTBOX"), sectionLines(first, "ABOUTBOX"));
        // The position is the centred one of each run, so it may differ.
        QCOMPARE(withoutKeys(sectionLines(second, "FRMPRIMES"), {"Left", "Top"}),
                 withoutKeys(sectionLines(first, "FRMPRIMES"), {"Left", "Top"}));
    }

    void englishFileStartsInEnglish()
    {
        // The settings are put in place before the run, since they are read when the window is
        // made.
        placeSettings("english.ini");
        // Language files are read only when a language is picked, never at start.
        QVERIFY(writeFile(programPath("English.lng"), "[PRIMEFACTORS]\r\nFicheiro1.Caption=from English.lng\r\n"));
        // Both files carry a caption found nowhere else, so reading either at start would show up
        // in Ficheiro1Caption, which must be "File".
        QVERIFY(writeFile(programPath("Portuguese.lng"),
                          "[PRIMEFACTORS]\r\nFicheiro1.Caption=from Portuguese.lng\r\n"));
        QMap<QString, QString> shown;
        QStringList messages;
        QStringList titles;
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) {
                     shown = shownValues(&form);
                     for (int i = 0; i < MessageTable::kSize; ++i)
                         messages << form.messages().Strings(i);
                     // Row 0 of the history holds the column titles. value(0) gives an empty list
                     // if there are no rows, which fails the comparison instead of reading out of
                     // range.
                     titles = form.ui().history->rows().value(0);
                 }),
                 QStringList{"exit code 0"});
        QCOMPARE(shown.value("ActiveLanguage"), QStringLiteral("1"));
        QCOMPARE(shown.value("frmPrimeFactorsCaption"), QStringLiteral("Prime numbers"));
        QCOMPARE(shown.value("Ficheiro1Caption"), QStringLiteral("File"));
        QCOMPARE(shown.value("ActClose1Caption"), QStringLiteral("Close"));
        QCOMPARE(shown.value("btbCloseHint"), QStringLiteral("|leave the program"));
        QCOMPARE(shown.value("lblValorCaption"), QStringLiteral("Enter the value:"));
        // Entering the number box on show composes it from the English message 11.
        QCOMPARE(shown.value("lblTotalCaption"), QStringLiteral("Count = 0"));
        QStringList english;
        // The entries are gathered in the order they come from the section and compared with
        // messages 0 to kSize - 1. Both the number of entries and their order must therefore match
        // the table.
        for (const auto &[key, value] : sectionEntries(readAll(kData + "/english.ini"), "FRMPRIMES"))
            if (key.startsWith("JvStrHolder1Strings"))
                english << value;
        QCOMPARE(messages, english);
        QCOMPARE(titles, (QStringList{"Value", "Action", "Time (hh:mm:ss.ms)", "Factorization"}));
    }

    void listingTotalIsStoredAndReadBack()
    {
        QString total;
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) {
                     form.ui().edtNumber->setText(QStringLiteral("100"));
                     // The command follows the number box at idle time, as between keystrokes.
                     app().idle();
                     form.ui().ActLoadPrimes->trigger();
                     total = form.ui().lblTotal->caption();
                 }),
                 QStringList{"exit code 0"});
        // There are 25 primes up to 100, from 2 to 97.
        QCOMPARE(total, QStringLiteral("Total = 25"));
        QVERIFY(sectionLines(settings(), "FRMPRIMES").contains("lblTotalCaption=Total = 25"));
        // Read back when the window is made; showing it would enter the number box and reset it.
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        QCOMPARE(form->ui().lblTotal->caption(), QStringLiteral("Total = 25"));
    }

    // The window was not active when Close began. An activation while Close runs must not
    // enter the number box, whose entry would reset the total the file keeps.
    void activationDuringCloseKeepsTheTotal()
    {
        // The order of the steps matters: the total is set by the listing, the box loses its focus
        // through window deactivation, and only then does Close begin. sendEvent() delivers at
        // once, so the box gets its activation right after the trigger returns, while the lambda
        // is still running. Both events are made by hand, so the test does not depend on the
        // desktop activating a window.
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) {
                     form.ui().edtNumber->setText(QStringLiteral("100"));
                     app().idle();
                     form.ui().ActLoadPrimes->trigger();
                     QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                     QCoreApplication::sendEvent(form.ui().edtNumber, &deactivated);
                     form.ui().ActClose->trigger();
                     QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
                     QCoreApplication::sendEvent(form.ui().edtNumber, &activated);
                 }),
                 QStringList{"exit code 0"});
        // Read after the exit, so this is the total as finally stored, not the one on the label.
        QVERIFY(sectionLines(settings(), "FRMPRIMES").contains("lblTotalCaption=Total = 25"));
    }
};

ORVANTA_TEST_MAIN(SettingsFileTest)

#include "tst_settingsfile.moc"
