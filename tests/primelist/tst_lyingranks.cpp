// Kestrilon.dll stand-ins whose CountPrimesTo or NthPrime cannot be true (tests/lyinglibraries),
// through the program's own binding: a count the loop cannot trust leaves the listing to
// ListPrimes, and a block whose ranks the list disagrees with reads 0, never a wrong prime.
#include "primelist/primerange.h"
#include "tasks/engine.h"
#include "testkit/core/listinto.h"
#include "testkit/core/primes.h"

#include <QTest>

#include <memory>
#include <vector>

class LyingRanksTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsNeverLie_data();
    void rowsNeverLie();
};

void LyingRanksTest::rowsNeverLie_data()
{
    QTest::addColumn<QString>("lie");         // the folder tests/lyinglibraries laid for it
    QTest::addColumn<bool>("listed");         // the loop left the count and listed every prime
    QTest::addColumn<QList<int>>("zeroBlocks"); // of 100000's three blocks, those read as 0
    QTest::newRow("a negative count") << "count-negative" << true << QList<int>();
    QTest::newRow("a count above n") << "count-above-n" << true << QList<int>();
    QTest::newRow("a count below a smaller number's") << "count-one-less" << true << QList<int>();
    QTest::newRow("the count failed") << "count-failed" << true << QList<int>();
    QTest::newRow("every rank a block on") << "nth-other-block" << true << QList<int>();
    QTest::newRow("ranks failed") << "nth-failed" << true << QList<int>();
    // The count and the ranks near n hold: the lie shows only when the blocks are read.
    QTest::newRow("block 1 starts at no prime") << "nth-not-prime" << false << QList<int>({0, 1});
    QTest::newRow("block 1 starts before block 0 ends") << "nth-out-of-order" << false << QList<int>({0, 1});
}

void LyingRanksTest::rowsNeverLie()
{
    QFETCH(QString, lie);
    QFETCH(bool, listed);
    QFETCH(QList<int>, zeroBlocks);
    QString error;
    const std::unique_ptr<EngineLibraries> libraries =
        EngineLibraries::load(QStringLiteral(LYING_LIBRARIES_FOLDER "/") + lie, &error);
    QVERIFY2(libraries, qPrintable(error));
    QVERIFY(libraries->engine().countPrimesTo && libraries->engine().nthPrime);

    PrimeRange range(libraries->engine());
    testkit::listInto(range, 100000, libraries->engine());
    const std::vector<qint32> primes = testkit::sievedPrimes(100000);
    QCOMPARE(range.count(), qsizetype(primes.size()));
    // A listed range keeps its last block as it came: a ranked one keeps no row at all.
    QCOMPARE(range.memoryBytes() > qint64(PrimeRange::kBlock) * 4, listed);

    std::vector<qint32> read(primes.size(), -1);
    QCOMPARE(range.read(0, read.data(), qsizetype(read.size())), qsizetype(read.size()));
    for (size_t row = 0; row < read.size(); ++row) {
        const bool zero = zeroBlocks.contains(int(row / PrimeRange::kBlock));
        if (read[row] != (zero ? 0 : primes[row]))
            QFAIL(qPrintable(QStringLiteral("row %1 reads %2").arg(row).arg(read[row])));
    }
}

QTEST_GUILESS_MAIN(LyingRanksTest)

#include "tst_lyingranks.moc"
