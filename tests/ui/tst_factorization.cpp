// The factorization command: the decomposition shown and recorded, the progress it
// shows per factor, the busy cursor and picture, the hidden helper list it must not
// leave behind, a failure shown in the error box, factors that cannot be the number's
// refused, and the calculator command that follows the result.
#include "tasks/engine.h"
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Picks the fake that stands in for the factoring function. It travels in the data rows as a
// value, because the window's engine can be built only once the row has been fetched.
enum class Factors { Reference, Empty };

FindFactorsFunc factorsFunc(Factors kind)
{
    switch (kind) {
    case Factors::Empty: return &fake::emptyFactors;
    // Reference falls here too, so a function is returned whatever the value and control never
    // runs off the end.
    default: return &fake::referenceFindFactors;
    }
}

QString overrideCursorName()
{
    // Qt returns the top of its override stack, and null when nothing has been set. "none" after a
    // command therefore means that each cursor pushed was popped again; one left over would show
    // as "wait" or "other".
    const QCursor *cursor = QApplication::overrideCursor();
    if (!cursor)
        return QStringLiteral("none");
    return cursor->shape() == Qt::WaitCursor ? QStringLiteral("wait") : QStringLiteral("other");
}

} // namespace

// addColumn and QFETCH need the enum as a metatype. The macro specializes a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Factors)

class FactorizationTests : public QObject
{
    Q_OBJECT

private slots:
    void decomposes_data();
    void decomposes();
    void libraryAnswers_data();
    void libraryAnswers();
    void busyWhileFactoring();
    void failingProgressTextIsReportedAndCleanedUp();
    void calculatorFollowsResult();
};

// The percentages are those shown as each factor is announced: factors already done, times 100,
// divided by the number and truncated. For 12 they are 0/12, 100/12 = 8 and 200/12 = 16; for 8 the
// exact 12.5 becomes 12. They never approach 100, since the bar runs to the number itself and not
// to the count of factors.
void FactorizationTests::decomposes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Factors>("engine");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("factors");
    QTest::addColumn<QList<int>>("percents");

    const auto ref = Factors::Reference;
    QTest::newRow("12") << "12" << ref << "12" << "2 x 2 x 3" << QList<int>{0, 8, 16};
    QTest::newRow("8: truncated percentages") << "8" << ref << "8" << "2 x 2 x 2" << QList<int>{0, 12, 25};
    QTest::newRow("prime 17") << "17" << ref << "17" << "17" << QList<int>{0};
    QTest::newRow("leading zeros 0012") << "0012" << ref << "12" << "2 x 2 x 3" << QList<int>{0, 8, 16};
    // Six factors, so six texts, but even the last is 500/999999999, which truncates to 0.
    QTest::newRow("nine nines") << "999999999" << ref << "999999999" << "3 x 3 x 3 x 3 x 37 x 333667"
                                << QList<int>{0, 0, 0, 0, 0, 0};
    // With no factors there is no percentage text at all, and the label ends right after the
    // equals sign and its blank: "1 = ".
    QTest::newRow("1, emptied array: the empty product") << "1" << Factors::Empty << "1" << "" << QList<int>{};
}

void FactorizationTests::decomposes()
{
    QFETCH(QString, entry);
    QFETCH(Factors, engine);
    QFETCH(QString, shown);
    QFETCH(QString, factors);
    QFETCH(QList<int>, percents);
    TaskWindow w(engineWith(Primality::Reference, factorsFunc(engine)));
    w.ui().edtNumber->setText(entry);

    w.ui().ActFactorPrimes->trigger();

    // The label repeats the parsed number and not the typed text, so the entry 0012 must give "12
    // = 2 x 2 x 3".
    QCOMPARE(w.ui().lblDecompose->text(), shown + QStringLiteral(" = ") + factors);
    QVERIFY(w.ui().lblFactor->isVisible());
    // The whole sequence is compared: one text per factor, then the idle caption. A missing,
    // repeated or late text fails here even if the label ends up right.
    QCOMPARE(w.progressTexts, percentTexts(percents) + QStringList({"Barra de Progresso:"}));
    // The maximum stays at the number after the run while the value goes back to 0, so the two are
    // checked separately.
    QCOMPARE(w.ui().JvProgressBar1->maximum(), shown.toInt());
    QCOMPARE(w.ui().JvProgressBar1->value(), 0);
    QCOMPARE(w.dialogs.boxes.size(), 0);
    QCOMPARE(w.historyRows(), 1);
    const QStringList row = w.lastHistoryRow();
    QCOMPARE(row.value(0), shown);
    QCOMPARE(row.value(1), QStringLiteral("Factorização"));
    // The elapsed time differs from run to run, so its form is checked and not its value.
    QVERIFY2(isElapsedText(row.value(2)), qPrintable(row.value(2)));
    QCOMPARE(row.value(3), factors);
    QCOMPARE(w.picture(), QStringLiteral("arabe"));
    QCOMPARE(overrideCursorName(), QStringLiteral("none"));
    // The search covers all descendants of the window, so a helper list still parented anywhere in
    // it would appear beside ListBox1.
    QCOMPARE(w->findChildren<TListBox *>(), QList<TListBox *>({w.ui().ListBox1}));
}

void FactorizationTests::libraryAnswers_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown"); // lblDecompose; empty where the answer is refused

    const QString real = QStringLiteral(ENGINES_FOLDER);
    QTest::newRow("real library: 12") << real << "12" << "12 = 2 x 2 x 3";
    QTest::newRow("real library: the largest prime") << real << "999999937" << "999999937 = 999999937";
    // The real library answers 1 with the factor 1, unlike the emptied array in the rows of
    // decomposes, and both answers are accepted.
    QTest::newRow("real library: 1") << real << "1" << "1 = 1";

    // Adds a row that must be refused: the null string in the last column is what libraryAnswers
    // reads as "no decomposition". The entry is 12 unless the row names another.
    const auto lie = [](const char *name, const char *folder, const char *entry = "12") -> QTestData & {
        return QTest::newRow(name) << QStringLiteral(LYING_LIBRARIES_FOLDER "/") + QLatin1String(folder)
                                   << QString::fromLatin1(entry) << QString();
    };
    lie("a count of 0x7fffffff with one element behind it", "huge-count");
    lie("20,000,000 factors", "twenty-million");
    lie("2 x 3: a product short of the number", "two-three");
    lie("-2 x -3 x 12", "negatives");
    // 4 x 3 does give 12, so comparing the product alone would accept it; the row needs a
    // primality check of the factors as well.
    lie("4 x 3: a factor not prime", "not-prime");
    lie("the array left untouched: 0", "untouched");
    lie("an empty array for 12", "empty");
    lie("29 primes past 2^31 for nine nines: a product past 64 bits", "overflowing", "999999999");
}

// Through the program's own binding. Factors that cannot be the number's are reported and
// not recorded, and the window is left at rest as after any factorization.
void FactorizationTests::libraryAnswers()
{
    QFETCH(QString, folder);
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QString error;
    // Declared before the window so that it is destroyed after it: the window works with the
    // engine obtained from these libraries. A null result means that loading failed, and the error
    // text then becomes the test's message.
    const std::unique_ptr<EngineLibraries> libraries = EngineLibraries::load(folder, &error);
    QVERIFY2(libraries, qPrintable(error));
    TaskWindow w(libraries->engine());
    w.ui().edtNumber->setText(entry);

    w.ui().ActFactorPrimes->trigger();

    QCOMPARE(w.ui().lblDecompose->text(), shown);
    QCOMPARE(w.ui().lblFactor->isVisible(), !shown.isEmpty());
    if (shown.isEmpty()) {
        QCOMPARE(w.dialogs.boxes.size(), 1);
        QCOMPARE(boxLine(w.dialogs.boxes.first()),
                 QStringLiteral("Atenção | The file Murabeth.dll did not return the prime factors of %1. | error")
                     .arg(entry));
        QCOMPARE(w.historyRows(), 0);
    } else {
        QCOMPARE(w.dialogs.boxes.size(), 0);
        QCOMPARE(w.historyRows(), 1);
        // Drops the number and the three characters of " = " to leave the factors: for "12 = 2 x 2
        // x 3" it skips 2 + 3 characters and compares "2 x 2 x 3".
        QCOMPARE(w.lastHistoryRow().value(3), shown.mid(entry.size() + 3));
    }
    QCOMPARE(w.picture(), QStringLiteral("arabe"));
    QCOMPARE(overrideCursorName(), QStringLiteral("none"));
    QCOMPARE(w.ui().JvProgressBar1->value(), 0);
    QCOMPARE(w.ui().lblProgress->text(), QStringLiteral("Barra de Progresso:"));
    QCOMPARE(w->findChildren<TListBox *>(), QList<TListBox *>({w.ui().ListBox1}));
    QVERIFY(!w->isTaskRunning());
}

void FactorizationTests::busyWhileFactoring()
{
    TaskWindow w;
    QStringList seen;
    // Each factor announces itself through the progress text, just before the bar advances.
    QObject::connect(w.ui().lblProgress, &CaptionLabel::captionChanged, [&](const QString &text) {
        // The slot runs inside the signal, so bar, cursor and picture are read as they stand at
        // the moment the text changes, not after the command has ended.
        seen << QStringLiteral("%1 bar:%2 cursor:%3 picture:%4")
                    .arg(text)
                    .arg(w.ui().JvProgressBar1->value())
                    .arg(overrideCursorName(), w.picture());
    });
    w.ui().edtNumber->setText(QStringLiteral("12"));

    w.ui().ActFactorPrimes->trigger();

    // The bar still shows the factors done before the one announced: 0, 1, 2. The last entry also
    // fixes the order of the cleanup: bar, cursor and picture must be back at rest before the idle
    // caption is set.
    QCOMPARE(seen, QStringList({
                       percentText(0) + " bar:0 cursor:wait picture:holmes",
                       percentText(8) + " bar:1 cursor:wait picture:holmes",
                       percentText(16) + " bar:2 cursor:wait picture:holmes",
                       "Barra de Progresso: bar:0 cursor:none picture:arabe",
                   }));
}

void FactorizationTests::failingProgressTextIsReportedAndCleanedUp()
{
    TaskWindow w;
    // Replaces the pattern of the progress text with one that makes composing it fail, so the
    // command breaks off during its work and has to clean up on the way out.
    w->messages().setStrings(Message::ProgressPattern, QStringLiteral("%d"));
    w.ui().edtNumber->setText(QStringLiteral("12"));

    w.ui().ActFactorPrimes->trigger();

    // The failure is shown in the standard error box and the program goes on.
    QCOMPARE(w.dialogs.boxes.size(), 1);
    QCOMPARE(w.dialogs.boxes.first().title, QStringLiteral("Orvanta"));
    QCOMPARE(w.dialogs.boxes.first().icon, QMessageBox::Critical);
    // The wording of the failure is left open; it has to quote the pattern that caused it.
    QVERIFY2(w.dialogs.boxes.first().text.contains(QStringLiteral("%d")), qPrintable(w.dialogs.boxes.first().text));
    QVERIFY(w->isVisible());
    QCOMPARE(w.historyRows(), 0);
    QCOMPARE(overrideCursorName(), QStringLiteral("none"));
    QCOMPARE(w->findChildren<TListBox *>(), QList<TListBox *>({w.ui().ListBox1}));
    QVERIFY(!w->isTaskRunning());
    // The rest of the window rests too: picture, bar and progress text.
    QCOMPARE(w.picture(), QStringLiteral("arabe"));
    QCOMPARE(w.ui().JvProgressBar1->value(), 0);
    QCOMPARE(w.ui().lblProgress->caption(), w->messages().Strings(Message::ProgressIdle));
}

void FactorizationTests::calculatorFollowsResult()
{
    TaskWindow w;
    int calculatorStarts = 0;
    // A counter takes the launcher's place, so no calculator is started and the starts can be
    // counted.
    w->setCalculatorLauncher([&] { ++calculatorStarts; });
    w->activateWindow();
    // Focus changes take effect only in an active window; without this wait the hasFocus check
    // further down could fail.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    // Refreshes the commands' enabled state by hand, so the test need not wait for the event loop
    // to become idle. It is repeated after each change whose effect on the commands is checked.
    w->idleUpdate();
    QVERIFY(!w.ui().ActCalculator->isEnabled());

    w.ui().edtNumber->setText(QStringLiteral("12"));
    w->idleUpdate(); // the entry has text: the commands become available
    w.ui().ActFactorPrimes->trigger();
    QCOMPARE(w.ui().lblDecompose->text(), QStringLiteral("12 = 2 x 2 x 3"));
    w->idleUpdate();
    QVERIFY(w.ui().ActCalculator->isEnabled());
    QVERIFY(w.ui().btbCalculator->isEnabled());
    QTest::mouseClick(w.ui().btbCalculator, Qt::LeftButton);
    QCOMPARE(calculatorStarts, 1);

    // Leaving the entry and coming back to it clears the result.
    w.ui().btbClose->setFocus(Qt::TabFocusReason);
    // The focus had to go to another widget first: setting it on a widget that already has it
    // sends no focus event, and the result would stay.
    w.ui().edtNumber->setFocus(Qt::TabFocusReason);
    QVERIFY(w.ui().edtNumber->hasFocus());
    QCOMPARE(w.ui().lblDecompose->text(), QString());
    w->idleUpdate();
    QVERIFY(!w.ui().ActCalculator->isEnabled());
    // Triggering the disabled command must do nothing, so the count stays at the 1 left by the
    // click.
    w.ui().ActCalculator->trigger();
    QCOMPARE(calculatorStarts, 1);
}

ORVANTA_TEST_MAIN(FactorizationTests)

#include "tst_factorization.moc"
