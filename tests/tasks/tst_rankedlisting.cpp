// The listing loop counting by formula (CountPrimesTo, NthPrime): what the window is shown, in
// order, and a count or rank that cannot be true handing the listing to counting spans. A fake
// window, a fake clock and fake answers (listingfakes.h). No real time.
#include "listingfakes.h"
#include "tasks/primelisting.h"

#include <QTest>

using namespace listingfakes;

namespace {

qint64 primesUpTo(int32_t n)
{
    qint64 count = 0;
    for (int32_t v = 2; v <= n; ++v)
        count += byTrialDivision(v);
    return count;
}

} // namespace

Q_DECLARE_METATYPE(RankLie)

class RankedListingTests : public QObject
{
    Q_OBJECT

private slots:
    void shownAsTheOtherPathsShowIt_data();
    void shownAsTheOtherPathsShowIt();
    void stopBeforeTheCount();
    void countThatCannotBeTrue_data();
    void countThatCannotBeTrue();
};

void RankedListingTests::shownAsTheOtherPathsShowIt_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("7") << 7;
    QTest::newRow("99") << 99;
    QTest::newRow("1000") << 1000;
    QTest::newRow("100,000") << 100'000;
}

// Every percentage in order, each once, then the rows at once and the last turn: no number
// asked one by one, no span counted.
void RankedListingTests::shownAsTheOtherPathsShowIt()
{
    QFETCH(int, n);
    Listing l;
    l.path = Path::Ranked;
    l.answers = Answers::Reference;

    l.run(n);

    QCOMPARE(l.trace.percents, percentChangesByBruteForce(n, false));
    QCOMPARE(l.trace.ranked, primesUpTo(n));
    QCOMPARE(l.trace.turns, QList<qint64>({n}));
    QCOMPARE(l.trace.log.last(), QStringLiteral("turn %1").arg(n));
    QCOMPARE(l.trace.asked, qint64(0));
    QCOMPARE(l.countCalls, 0);
}

void RankedListingTests::stopBeforeTheCount()
{
    Listing l;
    l.path = Path::Ranked;
    l.answers = Answers::Reference;
    l.stopFlag = 1;

    l.run(1000);

    QCOMPARE(l.trace.log, QStringList({"0%", "turn 1"}));
    QCOMPARE(l.rankCalls, 0);
    QCOMPARE(l.trace.ranked, qint64(-1));
}

void RankedListingTests::countThatCannotBeTrue_data()
{
    QTest::addColumn<RankLie>("lie");
    QTest::addColumn<int>("n");
    for (const int n : {2, 1000, 100'000}) {
        const auto at = [n](const char *name, RankLie lie) { QTest::addRow("%s, %d", name, n) << lie << n; };
        at("a negative count", RankLie::CountNegative);
        at("the count failed", RankLie::CountFailed);
        at("more than the odd numbers and 2", RankLie::CountOverHalf);
        at("one too many", RankLie::CountOneMore);
        at("one too few", RankLie::CountOneLess);
        at("the last prime plus one", RankLie::LastPlusOne);
        at("the next prime is the last", RankLie::NextIsLast);
        at("ranks failed", RankLie::NthFailed);
        at("ranks refused", RankLie::NthRefused);
        at("every rank a block on", RankLie::AllOneBlockOn);
    }
}

// Nothing of the count is handed on: the spans are counted as without it, and the window is
// shown the same percentages and the one last turn.
void RankedListingTests::countThatCannotBeTrue()
{
    QFETCH(RankLie, lie);
    QFETCH(int, n);
    Listing l;
    l.path = Path::Ranked;
    l.answers = Answers::Reference;
    l.rankLie = lie;

    l.run(n);

    QCOMPARE(l.trace.ranked, qint64(-1));
    QVERIFY(l.countCalls > 0);
    QVERIFY(!l.trace.miscounted);
    QCOMPARE(qint64(l.trace.appended.size()), primesUpTo(n));
    QCOMPARE(l.trace.asked, qint64(n));
    QCOMPARE(l.trace.turns, QList<qint64>({n}));
    QCOMPARE(l.trace.percents.size(), percentChangesByBruteForce(n, false).size());
}

QTEST_APPLESS_MAIN(RankedListingTests)

#include "tst_rankedlisting.moc"
