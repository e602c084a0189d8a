// Tests of TListBox's items and painting: adding and clearing, update mode, the top line and
// the current line over tens of millions of lines, resizing, the row height, what it paints,
// its focus rectangle and accessibility, and items from a source given to it.
#include "testkit/core/paintcounter.h"
#include "ui/listbox/tlistbox.h"
#include "primelist/valuesource.h"
#include "primelist/valuestore.h"

#include "listboxfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <limits>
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

QImage renderViewport(TListBox *box)
{
    QImage image(box->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    box->viewport()->render(&image);
    return image;
}

// Pixels of one line's band, away from the edges where a focus rectangle could be.
bool bandHasInk(const QImage &image, int row, int rowHeight)
{
    for (int y = row * rowHeight + 1; y < (row + 1) * rowHeight - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

int rightmostInk(const QImage &image, int row, int rowHeight)
{
    int rightmost = -1;
    for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                rightmost = std::max(rightmost, x);
    return rightmost;
}

bool bandHasColor(const QImage &image, int row, int rowHeight, QRgb color)
{
    for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                return true;
    return false;
}

} // namespace

class TestTListBox : public QObject, private BigBoxFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void itemsAddClear();
    void updateModeDefersRangeAndPaint();
    void topIndexClamps_data();
    void topIndexClamps();
    void resizeKeepsLastPageFull();
    void currentIndex_data();
    void currentIndex();
    void rowHeight();
    void paintEmpty();
    void paintRows();
    void paintMatchesValues_data();
    void paintMatchesValues();
    void focusRectangle_data();
    void focusRectangle();
    void accessibility();
    void givenSource();
    void followsItsModel_data();
    void followsItsModel();
};

void TestTListBox::initTestCase()
{
    makeBigBox();
}

void TestTListBox::init()
{
    resetBigBox();
}

void TestTListBox::itemsAddClear()
{
    auto box = makeBox(0);
    const QList<qint32> values{2, 3, 5, -1, 0, std::numeric_limits<qint32>::max(),
                        std::numeric_limits<qint32>::min()};
    for (qint32 v : values)
        box->add(v);

    QCOMPARE(box->count(), values.size());
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        QCOMPARE(box->value(i), values[i]);
        QCOMPARE(box->itemText(i), QString::number(values[i]));
        texts << QString::number(values[i]);
    }
    QCOMPARE(box->items(), texts);
    QCOMPARE(box->itemText(-1), QString());
    QCOMPARE(box->itemText(box->count()), QString());
    QCOMPARE(box->value(box->count()), 0);

    box->setCurrentIndex(4);
    box->setTopIndex(0);
    QSignalSpy current(box.get(), &TListBox::currentChanged);
    box->clear();
    QCOMPARE(box->count(), 0);
    QCOMPARE(box->items(), QStringList());
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->topIndex(), 0);
    QCOMPARE(box->verticalScrollBar()->maximum(), 0);
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first(), (QVariantList{-1, 4}));
    QVERIFY(box->source().memoryBytes() < 1024);

    box->add(7);
    QCOMPARE(box->items(), QStringList{QStringLiteral("7")});
}

void TestTListBox::updateModeDefersRangeAndPaint()
{
    auto box = makeBox(0);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QScrollBar *bar = box->verticalScrollBar();

    // Outside update mode the range follows each add.
    for (int i = 0; i < 25; ++i)
        box->add(i);
    QCOMPARE(bar->maximum(), 25 - Rows);

    PaintCounter counter;
    box->viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    counter.paints = 0;

    box->beginUpdate();
    box->beginUpdate();
    QVERIFY(box->isUpdating());
    for (int i = 25; i < 100'000; ++i)
        box->add(i);
    QApplication::processEvents();
    QCOMPARE(bar->maximum(), 25 - Rows);
    QCOMPARE(counter.paints, 0);

    box->endUpdate(); // inner: still updating
    QVERIFY(box->isUpdating());
    QApplication::processEvents();
    QCOMPARE(bar->maximum(), 25 - Rows);
    QCOMPARE(counter.paints, 0);

    box->endUpdate();
    QVERIFY(!box->isUpdating());
    QCOMPARE(box->count(), 100'000);
    QCOMPARE(bar->maximum(), 100'000 - Rows);
    QTRY_VERIFY(counter.paints > 0);

    // Clearing inside update mode leaves the range for endUpdate as well.
    box->setTopIndex(5000);
    box->beginUpdate();
    box->clear();
    QCOMPARE(box->topIndex(), 0);
    QCOMPARE(bar->maximum(), 100'000 - Rows);
    box->endUpdate();
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(bar->value(), 0);
}

void TestTListBox::topIndexClamps_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");

    const int last = kBigCount - Rows;
    QTest::newRow("first line") << 0 << 0;
    QTest::newRow("middle") << 15'000'000 << 15'000'000;
    QTest::newRow("just after a checkpoint") << 256 * 1000 + 1 << 256 * 1000 + 1;
    QTest::newRow("last full page") << last << last;
    QTest::newRow("one past the last page") << last + 1 << last;
    QTest::newRow("past the end") << kBigCount + 5 << last;
    QTest::newRow("int max") << std::numeric_limits<int>::max() << last;
    QTest::newRow("negative") << -5 << 0;
}

void TestTListBox::topIndexClamps()
{
    QFETCH(int, requested);
    QFETCH(int, expected);

    QScrollBar *bar = m_big->verticalScrollBar();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), kBigCount - Rows);
    QCOMPARE(bar->pageStep(), Rows);

    m_big->setTopIndex(requested);
    QCOMPARE(m_big->topIndex(), expected);
    QCOMPARE(bar->value(), expected);
}

void TestTListBox::resizeKeepsLastPageFull()
{
    auto box = makeBox(1000);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    box->setTopIndex(1000 - Rows);
    QCOMPARE(box->topIndex(), 1000 - Rows);

    // Twice as many lines fit: the list moves up rather than leave blank lines.
    box->resize(box->width(), 2 * Rows * box->rowHeight() + 2 * box->frameWidth());
    QTRY_COMPARE(box->visibleRowCount(), 2 * Rows);
    QCOMPARE(box->topIndex(), 1000 - 2 * Rows);
    QCOMPARE(box->verticalScrollBar()->maximum(), 1000 - 2 * Rows);
    QCOMPARE(box->verticalScrollBar()->pageStep(), 2 * Rows);
}

void TestTListBox::currentIndex_data()
{
    QTest::addColumn<int>("startTop");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("expectedTop");

    QTest::newRow("visible line: no scrolling") << 1000 << 1005 << 1005 << 1000;
    QTest::newRow("far below: becomes the bottom line") << 0 << 25'000'000 << 25'000'000 << 25'000'000 - Rows + 1;
    QTest::newRow("far above: becomes the top line") << 25'000'000 << 77 << 77 << 77;
    QTest::newRow("last item") << 0 << kBigCount - 1 << kBigCount - 1 << kBigCount - Rows;
    QTest::newRow("past the end selects nothing") << 500 << kBigCount << -1 << 500;
    QTest::newRow("below -1 selects nothing") << 500 << -7 << -1 << 500;
}

void TestTListBox::currentIndex()
{
    QFETCH(int, startTop);
    QFETCH(int, requested);
    QFETCH(int, expected);
    QFETCH(int, expectedTop);

    m_big->setTopIndex(startTop);
    m_big->setCurrentIndex(requested);
    QCOMPARE(m_big->currentIndex(), expected);
    QCOMPARE(m_big->topIndex(), expectedTop);
}

void TestTListBox::rowHeight()
{
    auto box = makeBox(1000);
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->rowHeight(), 13);
    const int viewportHeight = box->viewport()->height();

    box->setRowHeight(26);
    QCOMPARE(box->property("rowHeight").toInt(), 26);
    QCOMPARE(box->visibleRowCount(), viewportHeight / 26);
    QCOMPARE(box->verticalScrollBar()->maximum(), 1000 - viewportHeight / 26);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 26 * 2 + 3));
    QCOMPARE(box->currentIndex(), 2);

    box->setRowHeight(0); // never below one pixel
    QCOMPARE(box->rowHeight(), 1);
}

void TestTListBox::paintEmpty()
{
    auto box = makeBox(0);
    // Without the focus, whose frame an empty list shows too.
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    box->clearFocus();
    const QImage image = renderViewport(box.get());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(255, 255, 255));
}

void TestTListBox::paintRows()
{
    auto box = makeBox(0);
    for (qint32 v : {1, 22222222, 333, 4444, 55})
        box->add(v);
    box->setCurrentIndex(2);
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    box->clearFocus();
    const int h = box->rowHeight();
    const QImage image = renderViewport(box.get());
    const QRgb highlight = box->palette().color(QPalette::Highlight).rgb();

    for (int row = 0; row < Rows; ++row) {
        const QByteArray name = "row " + QByteArray::number(row);
        QVERIFY2(bandHasColor(image, row, h, highlight) == (row == 2), name);
        if (row != 2)
            QVERIFY2(bandHasInk(image, row, h) == (row < 5), name);
    }
    // The selected line's text is drawn in the highlighted-text colour.
    QVERIFY(bandHasColor(image, 2, h, box->palette().color(QPalette::HighlightedText).rgb()));
    // Longer numbers reach further right: each line shows its own value.
    QVERIFY(rightmostInk(image, 0, h) < rightmostInk(image, 4, h));
    QVERIFY(rightmostInk(image, 4, h) < rightmostInk(image, 3, h));
    QVERIFY(rightmostInk(image, 3, h) < rightmostInk(image, 1, h));
    // Text starts at the left edge.
    QVERIFY(rightmostInk(image, 0, h) < 20);
}

void TestTListBox::paintMatchesValues_data()
{
    QTest::addColumn<int>("top");

    QTest::newRow("first page") << 0;
    QTest::newRow("page starting on a checkpoint") << 256 * 50'000;
    QTest::newRow("page starting off a checkpoint") << 12'345'677;
    QTest::newRow("last page") << kBigCount - Rows;
}

void TestTListBox::paintMatchesValues()
{
    QFETCH(int, top);

    // A page of the 30-million-line list looks like a short list of the same values.
    m_big->setTopIndex(top);
    m_big->setCurrentIndex(top + 1);
    m_big->clearFocus();
    auto reference = makeBox(Rows, [top](int i) { return bigValue(top + i); });
    reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reference->setCurrentIndex(1);
    reference->resize(m_big->size());
    QVERIFY(QTest::qWaitForWindowExposed(reference.get()));
    reference->clearFocus();
    QTRY_COMPARE(reference->viewport()->size(), m_big->viewport()->size());

    const QImage big = renderViewport(m_big.get());
    QVERIFY(bandHasInk(big, Rows - 1, m_big->rowHeight()));
    QCOMPARE(big, renderViewport(reference.get()));
}

void TestTListBox::focusRectangle_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<int>("framedItem"); // the item whose line shows the frame

    QTest::newRow("selected line, by Tab") << 30 << 4 << true << 4;
    QTest::newRow("selected line, focus by the mouse") << 30 << 4 << false << 4;
    QTest::newRow("nothing selected: the top line") << 30 << -1 << true << 0;
    // An empty list still shows that it holds the focus, on its first line.
    QTest::newRow("empty list") << 0 << -1 << true << 0;
}

void TestTListBox::focusRectangle()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(bool, byTab);
    QFETCH(int, framedItem);

    QWidget window;
    auto *before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto *box = new TListBox(&window);
    box->setGeometry(0, 20, 200, Rows * box->rowHeight() + 2 * box->frameWidth());
    for (int i = 0; i < count; ++i)
        box->add(i);
    box->setCurrentIndex(current);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    const QImage unfocused = renderViewport(box);
    if (byTab)
        QTest::keyClick(before, Qt::Key_Tab);
    else
        box->setFocus(Qt::MouseFocusReason); // as a click does, without selecting a line
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->currentIndex(), current);
    const QImage focused = renderViewport(box);

    // Only the framed line's band changes.
    QVERIFY(focused != unfocused);
    const int h = box->rowHeight();
    const int framedLine = framedItem - box->topIndex();
    for (int y = 0; y < focused.height(); ++y) {
        const bool inFramedLine = y >= framedLine * h && y < (framedLine + 1) * h;
        bool differs = false;
        for (int x = 0; x < focused.width() && !differs; ++x)
            differs = focused.pixel(x, y) != unfocused.pixel(x, y);
        if (differs)
            QVERIFY2(inFramedLine, qPrintable(QStringLiteral("line y=%1 changed").arg(y)));
    }
    // On the selected line the frame stands out from the highlight, right of the text.
    if (current >= 0) {
        const QRgb contrast = box->palette().color(QPalette::HighlightedText).rgb();
        bool seen = false;
        for (int y = framedLine * h; y < (framedLine + 1) * h && !seen; ++y)
            seen = focused.pixel(focused.width() - 2, y) == contrast;
        QVERIFY2(seen, "frame lost in the highlight");
    }
}

void TestTListBox::accessibility()
{
    auto box = makeBox(10, [](int i) { return 1000 + i; });
    box->setAccessibleName(QStringLiteral("Primes"));
    box->setCurrentIndex(6);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Primes"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("1006"));
    box->setCurrentIndex(-1);
    QCOMPARE(iface->text(QAccessible::Value), QString());
}

// A model given to the box holds its items: read, painted and added to through it, until
// clear() lets it go, untouched, for an empty list of the box's own.
void TestTListBox::givenSource()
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
    box->clearFocus();
    auto reference = makeBox(Rows, [](int i) { return i == Rows - 1 ? 7 : 3 * (1001 - Rows + i); });
    reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reference->setCurrentIndex(Rows - 1);
    reference->resize(box->size());
    QVERIFY(QTest::qWaitForWindowExposed(reference.get()));
    reference->clearFocus();
    QTRY_COMPARE(reference->viewport()->size(), box->viewport()->size());
    QCOMPARE(renderViewport(box.get()), renderViewport(reference.get()));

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
void TestTListBox::followsItsModel_data()
{
    QTest::addColumn<bool>("updating");
    QTest::addColumn<int>("end"); // 0: the model emptied, 1: destroyed
    QTest::newRow("appended, then emptied") << false << 0;
    QTest::newRow("appended, then destroyed") << false << 1;
    QTest::newRow("appended in update mode, then destroyed") << true << 1;
}

void TestTListBox::followsItsModel()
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

QTEST_MAIN(TestTListBox)

#include "tst_tlistbox.moc"
