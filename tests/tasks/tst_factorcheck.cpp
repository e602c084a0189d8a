// The factors the program takes from FindFactors: the real library's answers over its whole
// contract are taken, and arrays that cannot be a value's prime factors are refused.
#include "tasks/engine.h"
#include "tasks/factorization.h"

#include <QTest>

#include <limits>

namespace {

// What the stand-in FindFactors gives back, whatever the value.
QList<qint32> given;

// Resizes the caller's array to the length of `given` and copies it in; an empty list leaves
// length 0. The list is a global because a plain function pointer cannot carry captured data.
void ORVANTA_CALL givenFactors(int64_t, int32_t **factors)
{
    DynArraySetLength(factors, int32_t(given.size()));
    for (qsizetype i = 0; i < given.size(); ++i)
        (*factors)[i] = given.at(i);
}

} // namespace

// Both tests go through findFactors() and differ in the engine behind it: the loaded library must
// have its answers taken, while givenFactors() can supply arrays that must be refused.
class FactorCheckTests : public QObject
{
    Q_OBJECT

private slots:
    void realLibraryTaken_data();
    void realLibraryTaken();
    void givenArrays_data();
    void givenArrays();
};

void FactorCheckTests::realLibraryTaken_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QList<qint32>>("factors");
    QTest::newRow("12") << qint64(12) << QList<qint32>{2, 2, 3};
    QTest::newRow("1: itself") << qint64(1) << QList<qint32>{1};
    QTest::newRow("0: the array as passed") << qint64(0) << QList<qint32>{0};
    QTest::newRow("-1") << qint64(-1) << QList<qint32>{-1, 1};
    QTest::newRow("-12") << qint64(-12) << QList<qint32>{-1, 2, 2, 3};
    // 2^30 = 1073741824 already has ten digits, so 29 twos is the limit.
    QTest::newRow("2^29: the most factors a nine-digit number has") << qint64(536870912) << QList<qint32>(29, 2);
    QTest::newRow("the largest 32-bit prime") << qint64(2147483647) << QList<qint32>{2147483647};
    // The first factor is widened to qint64 so that the product, about 4.6 * 10^18, is not
    // computed in 32 bits.
    QTest::newRow("a 62-bit semiprime") << qint64(2147483629) * 2147483647 << QList<qint32>{2147483629, 2147483647};
    // The magnitude 2^63 does not fit a qint64, so the value cannot simply be negated before its
    // factors are checked.
    QTest::newRow("INT64_MIN: -1 and 63 twos") << std::numeric_limits<qint64>::min()
                                                << QList<qint32>{-1} + QList<qint32>(63, 2);
}

void FactorCheckTests::realLibraryTaken()
{
    QFETCH(qint64, value);
    QFETCH(QList<qint32>, factors);
    QString error;
    const std::unique_ptr<EngineLibraries> libraries = EngineLibraries::load(QStringLiteral(ENGINES_FOLDER), &error);
    QVERIFY2(libraries, qPrintable(error));

    QCOMPARE(findFactors(libraries->engine(), value), std::optional(factors));
}

void FactorCheckTests::givenArrays_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QList<qint32>>("array");
    QTest::addColumn<bool>("taken");
    // The expected result is the array itself, so the order given is kept, not sorted.
    QTest::newRow("12 in another order") << qint64(12) << QList<qint32>{3, 2, 2} << true;
    QTest::newRow("1 as the empty product") << qint64(1) << QList<qint32>{} << true;
    QTest::newRow("0 as the empty product") << qint64(0) << QList<qint32>{} << false;
    QTest::newRow("0 for 1") << qint64(1) << QList<qint32>{0} << false;
    // 1 * 2 * 2 * 3 is still 12: a matching product alone is not enough. The same holds for the
    // misplaced -1 and the negative primes below, whose products are both -12.
    QTest::newRow("a factor 1 beside the primes") << qint64(12) << QList<qint32>{1, 2, 2, 3} << false;
    QTest::newRow("-12 without its -1") << qint64(-12) << QList<qint32>{2, 2, 3} << false;
    QTest::newRow("-12 with its -1 not first") << qint64(-12) << QList<qint32>{2, -1, 2, 3} << false;
    QTest::newRow("-12 with -1 twice") << qint64(-12) << QList<qint32>{-1, -1, 2, 2, 3} << false;
    QTest::newRow("-1 for a positive value") << qint64(12) << QList<qint32>{-1, 2, 2, 3} << false;
    QTest::newRow("a negative prime") << qint64(-12) << QList<qint32>{-1, -2, -2, 3} << false;
    // 46337 is the largest prime whose square is a 32-bit value: trial division must reach it.
    QTest::newRow("46337^2 given as one factor") << qint64(2147117569) << QList<qint32>{2147117569} << false;
    // Twelve 2s make 4096; the thirteenth makes 8192.
    QTest::newRow("thirteen 2s for 4096: one more than it has") << qint64(4096) << QList<qint32>(13, 2) << false;
}

void FactorCheckTests::givenArrays()
{
    QFETCH(qint64, value);
    QFETCH(QList<qint32>, array);
    QFETCH(bool, taken);
    given = array;
    // Only the factor function is supplied, so the check must judge primality without calling
    // isPrime, which is null here.
    const PrimeEngine engine{nullptr, &givenFactors};

    // Refusal is nullopt, distinct from the empty list that is a valid answer for 1.
    QCOMPARE(findFactors(engine, value), taken ? std::optional(array) : std::nullopt);
}

QTEST_GUILESS_MAIN(FactorCheckTests)

#include "tst_factorcheck.moc"
