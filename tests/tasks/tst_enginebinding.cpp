// Binding Kestrilon.dll with and without ListPrimes, CountPrimeSpans and the counts by formula:
// each loads, and the window's listing call takes whichever path the library offers, with the
// same result.
#include "listingfakes.h"
#include "tasks/engine.h"
#include "tasks/primelisting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace listingfakes;

// Checks which of a library's functions get bound, then which of them a listing actually uses.
// Each data row names a Kestrilon build and the optional functions expected in it. The test puts
// that build beside Murabeth.dll in a fresh folder, loads both, compares the bound pointers with
// the row, and runs a listing up to 200,000 against a fake window whose trace shows the path
// taken.
class EngineBindingTests : public QObject
{
    Q_OBJECT

private slots:
    void listingTakesWhatTheLibraryOffers_data();
    void listingTakesWhatTheLibraryOffers();
};

void EngineBindingTests::listingTakesWhatTheLibraryOffers_data()
{
    QTest::addColumn<QString>("kestrilon");
    QTest::addColumn<bool>("bulk");
    QTest::addColumn<bool>("counting");
    QTest::addColumn<bool>("ranked");
    QTest::newRow("ISPrime, ListPrimes, CountPrimeSpans, CountPrimesTo and NthPrime")
        << QStringLiteral(ENGINES_FOLDER "/Kestrilon.dll") << true << true << true;
    QTest::newRow("without the counts by formula: still loads")
        << QStringLiteral(WITHOUT_FORMULA_KESTRILON) << true << true << false;
    QTest::newRow("without CountPrimeSpans: still loads")
        << QStringLiteral(WITHOUT_COUNTING_KESTRILON) << true << false << false;
    QTest::newRow("ISPrime only: still loads") << QStringLiteral(ISPRIME_ONLY_KESTRILON) << false << false << false;
}

void EngineBindingTests::listingTakesWhatTheLibraryOffers()
{
    QFETCH(QString, kestrilon);
    QFETCH(bool, bulk);
    QFETCH(bool, counting);
    QFETCH(bool, ranked);
    QTemporaryDir folder;
    // The copy always gets the same file name, because load is given only the folder.
    QVERIFY(QFile::copy(kestrilon, folder.filePath("Kestrilon.dll")));
    QVERIFY(QFile::copy(QStringLiteral(ENGINES_FOLDER "/Murabeth.dll"), folder.filePath("Murabeth.dll")));

    QString error;
    const std::unique_ptr<EngineLibraries> libraries = EngineLibraries::load(folder.path(), &error);
    QVERIFY2(libraries, qPrintable(error));
    const PrimeEngine &engine = libraries->engine();
    QVERIFY(engine.isPrime && engine.findFactors);
    // An optional function the library lacks must leave a null pointer, not fail the load.
    QCOMPARE(engine.listPrimes != nullptr, bulk);
    QCOMPARE(engine.countPrimeSpans != nullptr, counting);
    QCOMPARE(engine.countPrimesTo != nullptr, ranked);
    QCOMPARE(engine.nthPrime != nullptr, ranked);

    Trace trace;
    FakeWindow window{trace};
    const int stopFlag = 0;
    orvanta::listing::run(200'000, engine, stopFlag, window);
    // The primes up to 200,000, listed, counted in spans or by formula.
    QCOMPARE(trace.ranked, qint64(ranked ? 17984 : -1));
    // The formula wins over spans: with every function present ranked is 17984 and this stays 0;
    // without the formulas ranked is -1 and this is 17984.
    QCOMPARE(trace.counted, qint64(counting && !ranked ? 17984 : 0));
    QCOMPARE(trace.appended.size(), counting ? 0 : 17984);
    // Counted runs append nothing, and first() and last() need a non-empty list.
    if (!counting) {
        QCOMPARE(trace.appended.first(), 2);
        QCOMPARE(trace.appended.last(), 199999);
    }
    QCOMPARE(trace.turns.last(), qint64(200'000));
}

QTEST_GUILESS_MAIN(EngineBindingTests)

#include "tst_enginebinding.moc"
