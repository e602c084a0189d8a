// FactorizationTask without a window: the factors taken one by one in FindFactors' order, each
// reported before it is taken, their text, and an answer that cannot be the number's refused
// before anything is taken.
#include "tasks/factorizationtask.h"
#include "testkit/core/fakeengine.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Leaves 2 x 3 for any number: the product of primes, but rarely the number's.
void ORVANTA_CALL twoThree(int64_t, int32_t **factors)
{
    DynArraySetLength(factors, 2);
    (*factors)[0] = 2;
    (*factors)[1] = 3;
}

} // namespace

class FactorizationTaskTest : public QObject
{
    Q_OBJECT

private slots:
    void takesTheFactors_data();
    void takesTheFactors();
};

void FactorizationTaskTest::takesTheFactors_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("emptied"); // FindFactors empties the array
    QTest::addColumn<bool>("twoThree"); // FindFactors leaves 2 x 3
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("text");
    QTest::newRow("12") << qint64(12) << false << false << true << "2 x 2 x 3";
    QTest::newRow("a prime: one factor") << qint64(999999937) << false << false << true << "999999937";
    QTest::newRow("1, emptied: the empty product") << qint64(1) << true << false << true << "";
    QTest::newRow("6 as 2 x 3") << qint64(6) << false << true << true << "2 x 3";
    QTest::newRow("12 as 2 x 3: refused") << qint64(12) << false << true << false << "";
    QTest::newRow("12, emptied: refused") << qint64(12) << true << false << false << "";
}

void FactorizationTaskTest::takesTheFactors()
{
    QFETCH(qint64, value);
    QFETCH(bool, emptied);
    QFETCH(bool, twoThree);
    QFETCH(bool, taken);
    QFETCH(QString, text);
    const FindFactorsFunc findFactors = emptied ? &fake::emptyFactors : twoThree ? &::twoThree : &fake::referenceFindFactors;
    FactorizationTask task({&fake::referenceIsPrime, findFactors});
    // Each factor is reported before it is taken: the factors taken then are those before it.
    QList<int> reached;
    QObject::connect(&task, &FactorizationTask::factorReached, [&](int index) {
        QCOMPARE(task.factors().size(), qsizetype(index));
        reached << index;
    });
    QSignalSpy finished(&task, &FactorizationTask::finished);

    QCOMPARE(task.run(value), taken);

    QCOMPARE(task.factorText(), text);
    QCOMPARE(finished.size(), taken ? 1 : 0);
    QList<int> everyIndex;
    for (int i = 0; i < task.factors().size(); ++i)
        everyIndex << i;
    QCOMPARE(reached, everyIndex);
    if (!taken)
        QVERIFY(task.factors().isEmpty());
}

QTEST_GUILESS_MAIN(FactorizationTaskTest)

#include "tst_factorizationtask.moc"
