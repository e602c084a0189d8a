// The language switched while a task runs, a progress text the task cannot fill, and the
// language kept over a restart of the whole program.
#include "app/startup.h"
#include "history/historymodel.h"
#include "testkit/window/languageswitchfixture.h"
#include "settings/inifile.h"
#include "settings/messagetable.h"
#include "settings/settingsfile.h"
#include "testkit/core/fakeengine.h"
#include "testkit/core/files.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

using testkit::writeFile;

namespace {

// Gives the label text expected for one percentage under message 19 of a full language file: for
// the tag "en" and 42 it is "en at 42%". The sign after %2 is no place marker for arg() and stays
// as it is.
QString progressIn(const QString &tag, int percent)
{
    return QStringLiteral("%1 at %2%").arg(tag).arg(percent);
}


} // namespace

// The first two tests open a SwitchWindow and steer the task through the fake engine's hook. The
// last one runs the whole program twice through runOrvanta, so it works with real files and the
// process's working folder.
class LanguageRunTest : public QObject
{
    Q_OBJECT

private slots:
    // Switches in mid-listing, at the value 50000 of 100000, then takes the recorded progress
    // texts apart at the point of the switch to show that no percentage was skipped on either
    // side.
    void switchDuringListing()
    {
        SwitchWindow w;
        const LanguageFile file = LanguageFile::full(QStringLiteral("en"));
        w.place(QStringLiteral("English.lng"), file);
        const int n = 100000;
        bool picked = false;
        fake::beforeIsPrime = [&](int32_t value) {
            if (value != n / 2 || picked)
                return;
            // Set before anything is queued, so that the hook posts a single switch even if the
            // same value is asked about again.
            picked = true;
            // Picked from the menu: it waits in the queue for the listing's next turn.
            QTimer::singleShot(0, w.window.get(), [&w] { w.ui().ActEnglish->trigger(); });
            QThread::msleep(20); // the time slice runs out, so that turn comes soon
        };
        w.ui().edtNumber->setText(QString::number(n));
        QVERIFY(app().idle());
        // Only the listing's own texts may be in the list: the checks below take a text's position
        // in it for its percentage.
        w.progressTexts.clear();

        w.ui().ActLoadPrimes->trigger();

        QVERIFY(picked);
        QCOMPARE(w.dialogs.boxes.size(), 0);
        QCOMPARE(w->activeLanguage(), 1);
        // Run to its end, and ended with the new texts.
        QCOMPARE(w.ui().ListBox1->count(), 9592);
        QCOMPARE(w.lastHistoryRow().value(1), file.value(messageKey(10)));
        // There are 9592 primes up to 100000, but 5133 up to 50000, so a listing that the switch
        // had cut short would show here.
        QCOMPARE(w.ui().lblTotal->caption(), file.value(messageKey(11)) + " = 9592");

        // Old percentages up to the switch, the file's label, new ones to the end, message 18.
        QStringList texts = w.progressTexts;
        // The switch puts the file's own caption on the label, which marks the border between old
        // and new texts. With the caption at index 50, the texts before it must be 0 to 49 percent
        // and the first one after it 49 or 50.
        const qsizetype at = texts.indexOf(file.value("lblProgress.Caption"));
        // Also rules out -1, the answer for a caption that was never shown, before the position is
        // used to cut the list.
        QVERIFY2(at > 1, qPrintable(texts.join(u'\n')));
        QList<int> oldPercents;
        for (int p = 0; p < at; ++p)
            oldPercents << p;
        QCOMPARE(texts.first(at), percentTexts(oldPercents));
        // Takes the closing text off the list, so that after the next cut nothing but new
        // percentages is left to compare.
        QCOMPARE(texts.takeLast(), file.value(messageKey(18)));
        texts = texts.sliced(at + 1);
        QVERIFY(!texts.isEmpty());
        const QRegularExpressionMatch first = QRegularExpression("^en at (\\d+)%$").match(texts.first());
        QVERIFY2(first.hasMatch(), qPrintable(texts.first()));
        const int resumed = first.captured(1).toInt();
        // The percentage shown at the switch comes again in the new text, or the next one.
        QVERIFY2(resumed == at - 1 || resumed == at, qPrintable(texts.first()));
        QStringList newTexts;
        // The percentages end at 99; what follows is message 18, already taken off above.
        for (int p = resumed; p <= 99; ++p)
            newTexts << progressIn(QStringLiteral("en"), p);
        QCOMPARE(texts, newTexts);

        QVERIFY(app().idle());
        QCOMPARE(availability(*w.window), AtRest);
        QCOMPARE(languageCommands(*w), onlyOff(QStringLiteral("ActEnglish")));
    }

    // Each pattern is tried on both paths: arriving while a listing is already showing progress,
    // and in place before a factorization starts.
    void unformattableProgressText_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("task");
        QTest::newRow("%d, switched during a listing") << "%d" << "listing";
        QTest::newRow("%s %s, switched during a listing") << "%s %s" << "listing";
        QTest::newRow("%d, then a factorization") << "%d" << "factorization";
        QTest::newRow("%s %s, then a factorization") << "%s %s" << "factorization";
        // Each width within its limit, the text they ask for far past the bound on a formatted
        // text; the file's text itself is taken up to the bound on texts from a file.
        const QString wide = QString("%0:100000s").repeated(2000);
        // The pattern is 2000 times 10 characters, and its widths add up to 200 million
        // characters.
        QTest::newRow("20 KB of wide directives, switched during a listing") << wide << "listing";
        QTest::newRow("20 KB of wide directives, then a factorization") << wide << "factorization";
        // Forty characters of pattern that ask for at least 5 times 1000 characters, all filled
        // from the same argument 0.
        const QString several = QString("%0:1000s").repeated(5);
        QTest::newRow("directives within the bound, together past it, during a listing") << several << "listing";
        QTest::newRow("directives within the bound, together past it, then a factorization")
            << several << "factorization";
    }
    // Spoils message 19 alone in an otherwise full file. The task must then end with one error box
    // and leave the window usable, whichever way the pattern came in.
    void unformattableProgressText()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, task);
        SwitchWindow w;
        LanguageFile file = LanguageFile::full(QStringLiteral("en"));
        // Bound by reference, so the assignment changes the file itself; it has to come before
        // place(), which writes the file out.
        for (auto &[key, value] : file.main)
            if (key == messageKey(19))
                value = pattern;
        w.place(QStringLiteral("English.lng"), file);
        const bool listing = task == "listing";
        const int n = listing ? 100000 : 360;
        bool picked = false;
        if (listing) {
            fake::beforeIsPrime = [&](int32_t value) {
                if (value != n / 2 || picked)
                    return;
                picked = true;
                QTimer::singleShot(0, w.window.get(), [&w] { w.ui().ActEnglish->trigger(); });
                QThread::msleep(20);
            };
        } else {
            w.pick(QStringLiteral("ActEnglish"));
            // Loading the pattern raises no box, so the one counted after the task comes from the
            // task.
            QCOMPARE(w.dialogs.boxes.size(), 0);
        }
        w.ui().edtNumber->setText(QString::number(n));
        QVERIFY(app().idle());
        // A listing ends with Stop unavailable; a factorization leaves the window as it found it.
        const QString atEnd = listing ? AtRest : availability(*w.window);

        (listing ? w.ui().ActLoadPrimes : w.ui().ActFactorPrimes)->trigger();

        QVERIFY(!listing || picked);
        // left() returns a shorter pattern whole, so this one check serves the short rows and the
        // long ones.
        QCOMPARE(w->messages().Strings(Message::ProgressPattern), pattern.left(kLongestFileText));
        // One box for the whole task, not one for each percentage that could not be shown.
        QCOMPARE(w.dialogs.boxes.size(), 1);
        QCOMPARE(w.dialogs.boxes.first().title, QStringLiteral("Orvanta"));
        QCOMPARE(w.dialogs.boxes.first().icon, QMessageBox::Critical);
        QVERIFY(w.dialogs.boxes.first().text.size() < 2 * kQuotedPatternLength);
        QVERIFY(!w->isTaskRunning());
        // Qt keeps an override cursor for the whole application until it is restored, so one left
        // behind would outlast the failed task.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(app().idle());
        QCOMPARE(availability(*w.window), atEnd);
        QCOMPARE(languageCommands(*w), onlyOff(QStringLiteral("ActEnglish")));
        // A window left locked as a running listing would refuse to close.
        QVERIFY(w->close());
    }

    // Picks Spanish in a first run, deletes the language file, and expects the second run to show
    // the same texts from the saved settings alone.
    void languageOutlastsRestart()
    {
        const QString startDir = QDir::currentPath();
        QTemporaryDir workDir, programDir;
        // The program's start-up check wants files of the libraries' names in its working folder.
        QVERIFY(writeFile(workDir.filePath("Murabeth.dll"), {}));
        QVERIFY(writeFile(workDir.filePath("Kestrilon.dll"), {}));
        QVERIFY(QDir::setCurrent(workDir.path()));
        // Declared after the temporary folders and so run before they are removed: the process has
        // left the working folder by the time it is deleted.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(startDir); });
        setProgramFolder(programDir.path());
        const LanguageFile file = LanguageFile::full(QStringLiteral("es"));
        QVERIFY(writeFile(programDir.filePath("Spanish.lng"), file.bytes()));

        // runOrvanta returns only when the program ends, so the work is queued beforehand and done
        // from its event loop. Closing the form ends the run, even when the about box is not found
        // and whileRunning is skipped.
        const auto run = [](const std::function<void(TfrmPrimeFactors &, QWidget &)> &whileRunning) {
            QTimer::singleShot(0, [whileRunning] {
                TfrmPrimeFactors *form = shownMainWindow();
                QWidget *aboutBox = form ? form->findChild<QWidget *>(QStringLiteral("AboutBox")) : nullptr;
                if (form && aboutBox)
                    whileRunning(*form, *aboutBox);
                if (form)
                    form->close();
            });
            return runOrvanta(app());
        };

        // Shared by both runs, so the second count of zero boxes covers the first run as well.
        RecordingDialogs dialogs;
        bool ran = false;
        QCOMPARE(run([&](TfrmPrimeFactors &form, QWidget &) {
                     ran = app().idle();
                     form.ui().ActSpanish->trigger();
                 }),
                 0);
        QVERIFY(ran);
        QCOMPARE(dialogs.boxes.size(), 0);
        const IniFile settings(settingsFilePath());
        // English was 1 in the listing test, Spanish is 4. The default of 0 makes a missing key
        // fail.
        QCOMPARE(settings.ReadInteger("FRMPRIMES", "ActiveLanguage", 0), 4);
        QCOMPARE(settings.ReadString("FRMPRIMES", "ActAbout1Caption", QString()), file.value("ActAbout1.Caption"));
        // Has to happen between the runs: with the file still there, the second run could read its
        // texts from it again.
        QVERIFY(QFile::remove(programDir.filePath("Spanish.lng")));

        // These start with values that the checks below refuse, so a second run whose callback did
        // nothing fails.
        int language = 0;
        QStringList texts, titles;
        QString commands;
        // Everything is copied out while the window is up, because the comparisons come after the
        // run has ended.
        QCOMPARE(run([&](TfrmPrimeFactors &form, QWidget &aboutBox) {
                     language = form.activeLanguage();
                     texts = shownTexts(form, aboutBox);
                     titles = form.ui().history->rows().value(0);
                     if (app().idle())
                         commands = languageCommands(form);
                 }),
                 0);
        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(QDir(programDir.path()).entryList(QDir::Files), QStringList{"settings.ini"});
        QCOMPARE(language, 4);
        QCOMPARE(texts, expectedTextsOnShow(file));
        // The history's row 0 holds the column titles, which are messages 0 to 3.
        QCOMPARE(titles, (QStringList{file.value(messageKey(0)), file.value(messageKey(1)), file.value(messageKey(2)),
                                      file.value(messageKey(3))}));
        QCOMPARE(commands, onlyOff(QStringLiteral("ActSpanish")));
    }
};

ORVANTA_TEST_MAIN(LanguageRunTest)

#include "tst_languagerun.moc"
