// Tests of TListBox over a model it is given: read, painted and added to through it, following
// the rows appended to it, and let go of, emptied or destroyed.
#include "primelist/valuesource.h"
#include "primelist/valuestore.h"
#include "ui/listbox/tlistbox.h"

#include "listboxfixture.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Works its values out rather than keeping them: item i is 3 * i, then what was appended.
class Multiples final : public ValueSource
{
    Q_OBJECT

public:
    Multiples(qsizetype count, bool *destroyed) : m_count(count), m_destroyed(destroyed) {}
    ~Multiples() override { *m_destroyed = true; }

    qsizetype count() const override { return m_count + qsizetype(m_appended.size()); }
    qint32 at(qsizetype index) const override
    {
        return index < m_count ? qint32(3 * index) : m_appended[size_t(index - m_count)];
    }
    qsizetype read(qsizetype first, qint32 *out, qsizetype capacity) const override
    {
        qsizetype n = 0;
        for (; first >= 0 && first + n < count() && n < capacity; ++n)
            out[n] = at(first + n);
        return n;
    }
    qint64 memoryBytes() const override { return qint64(sizeof(*this)); }

protected:
    void appendValues(const qint32 *values, qsizetype count) override
    {
        m_appended.insert(m_appended.end(), values, values + count);
    }

private:
    qsizetype m_count;
    std::vector<qint32> m_appended;
    bool *m_destroyed;
};

} // namespace

class TestTListBoxModel : public QObject
{
    Q_OBJECT

private slots:
    void givenSource();
    void followsItsModel_data();
    void followsItsModel();
};

// A model given to the box holds its items: read, painted and added to through it, until
// clear() lets it go, untouched, for an empty list of the box's own.
void TestTListBoxModel::givenSource()
{
    auto box = makeBox(5);
    box->setCurrentIndex(2);
    box->setTopIndex(1);
    QSignalSpy current(box.get(), &TListBox::currentChanged);
    bool destroyed = false;
    Multiples model(1000, &destroyed);

    box->setSource(&model);

    QCOMPARE(box->count(), 1000);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->topIndex(), 0);
    QCOMPARE(current.size(), 1);
    QCOMPARE(box->verticalScrollBar()->maximum(), 1000 - Rows);
    QCOMPARE(box->value(999), 2997);
    QCOMPARE(box->itemText(10), QStringLiteral("30"));
    QCOMPARE(box->itemText(1000), QString());
    const QStringList items = box->items();
    QCOMPARE(items.size(), 1000);
    QCOMPARE(items.at(500), QStringLiteral("1500"));

    box->add(7);
    QCOMPARE(box->count(), 1001);
    QCOMPARE(box->itemText(1000), QStringLiteral("7"));

    box->setTopIndex(1001 - Rows);
    box->setCurrentIndex(1000);
    QVERIFY(drawsAsPage(box.get(), Rows - 1, [](int i) { return i == Rows - 1 ? 7 : 3 * (1001 - Rows + i); }));

    box->clear();
    QVERIFY(!destroyed);
    QCOMPARE(model.count(), 1001);
    QCOMPARE(box->count(), 0);
    QVERIFY(box->source().memoryBytes() < 1024);
    box->add(4);
    QCOMPARE(box->items(), QStringList{QStringLiteral("4")});
    QCOMPARE(model.count(), 1001);
}

// Rows appended to the model by whoever fills it reach the box as if added through it, held
// back in update mode; a model emptied or destroyed under the box leaves it empty, at the top.
void TestTListBoxModel::followsItsModel_data()
{
    QTest::addColumn<bool>("updating");
    QTest::addColumn<int>("end"); // 0: the model emptied, 1: destroyed
    QTest::newRow("appended, then emptied") << false << 0;
    QTest::newRow("appended, then destroyed") << false << 1;
    QTest::newRow("appended in update mode, then destroyed") << true << 1;
}

void TestTListBoxModel::followsItsModel()
{
    QFETCH(bool, updating);
    QFETCH(int, end);
    auto box = makeBox(0);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    auto model = std::make_unique<ValueStore>();
    for (qint32 v = 0; v < 5; ++v)
        model->append(v);
    box->setSource(model.get());
    QCOMPARE(box->count(), 5);
    if (updating)
        box->beginUpdate();

    std::vector<qint32> more(200);
    for (size_t i = 0; i < more.size(); ++i)
        more[i] = qint32(10 + i);
    model->append(more.data(), qsizetype(more.size()));

    QCOMPARE(box->count(), 205);
    QCOMPARE(box->verticalScrollBar()->maximum(), updating ? 0 : 205 - Rows);
    if (updating) {
        box->endUpdate();
        QCOMPARE(box->verticalScrollBar()->maximum(), 205 - Rows);
        box->beginUpdate();
    }
    box->setTopIndex(100);
    box->setCurrentIndex(150);
    QSignalSpy current(box.get(), &TListBox::currentChanged);
    if (end == 0)
        model->clear();
    else
        model.reset();

    QCOMPARE(box->count(), 0);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->topIndex(), 0);
    QCOMPARE(current.size(), 1);
    if (updating)
        box->endUpdate();
    QCOMPARE(box->verticalScrollBar()->maximum(), 0);
    box->add(4);
    QCOMPARE(box->items(), QStringList{QStringLiteral("4")});
    QCOMPARE(model ? model->count() : 1, 1);
}

QTEST_MAIN(TestTListBoxModel)

#include "tst_tlistboxmodel.moc"
