// The primality test command: the answer box quotes the entry and follows the engine's
// answer, one history row follows, and nothing else in the window changes.
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"

#include <QTest>

// Runs the command once per data row, each time in a TaskWindow of its own, so no row sees what
// another left behind. answer_data() pairs an entry with the engine to use, the number as it
// should be shown and the expected verdict. answer() builds the window on that engine, fills in
// the list and the number box, triggers the command, then checks the box, the history row and the
// rest of the window.
class PrimalityTests : public QObject
{
    Q_OBJECT

private slots:
    void answer_data();
    void answer();
};

void PrimalityTests::answer_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Primality>("engine");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("prime");

    const auto ref = Primality::Reference;
    QTest::newRow("prime 17") << "17" << ref << "17" << true;
    QTest::newRow("composite 15") << "15" << ref << "15" << false;
    QTest::newRow("1 is not prime") << "1" << ref << "1" << false;
    // The box, the history row and the number box must all show 17, not the 0017 that was typed.
    QTest::newRow("leading zeros 0017") << "0017" << ref << "17" << true;
    QTest::newRow("largest nine-digit prime") << "999999937" << ref << "999999937" << true;
    QTest::newRow("nine nines composite") << "999999999" << ref << "999999999" << false;
    // The window reports what the library says, it does not decide itself.
    QTest::newRow("engine calling 15 prime") << "15" << Primality::EverythingPrime << "15" << true;
}

void PrimalityTests::answer()
{
    QFETCH(QString, entry);
    QFETCH(Primality, engine);
    QFETCH(QString, shown);
    QFETCH(bool, prime);
    TaskWindow w(engineWith(engine));
    // A row is put in beforehand because an empty list could not show that the command had cleared
    // it.
    w.ui().ListBox1->add(5);
    w.ui().edtNumber->setText(entry);

    w.ui().ActTestPrime->trigger();

    const QString verdict = prime ? QStringLiteral("é PRIMO!") : QStringLiteral("NÃO É primo!");
    QCOMPARE(w.dialogs.boxes.size(), 1);
    QCOMPARE(boxLine(w.dialogs.boxes.first()),
             QStringLiteral("Informação | O número \"%1\" %2 | information").arg(shown, verdict));
    QCOMPARE(w.historyRows(), 1);
    const QStringList row = w.lastHistoryRow();
    QCOMPARE(row.value(0), shown);
    QCOMPARE(row.value(1), QStringLiteral("Primo?"));
    // The time differs from run to run, so only its form is checked.
    QVERIFY2(isElapsedText(row.value(2)), qPrintable(row.value(2)));
    QCOMPARE(row.value(3), QString());
    QCOMPARE(w.ui().edtNumber->text(), shown);
    QCOMPARE(w.picture(), QStringLiteral("numbers"));
    QCOMPARE(w.ui().ListBox1->items(), QStringList({"5"}));
    QCOMPARE(w.progressTexts, QStringList());
}

ORVANTA_TEST_MAIN(PrimalityTests)

#include "tst_primality.moc"
