// Tests of TListBox's painting: an empty list, its lines and the selected one, a page of tens
// of millions of lines drawn as a short list, and the focus rectangle.
#include "ui/listbox/tlistbox.h"

#include "listboxfixture.h"

#include <QImage>
#include <QTest>

#include <algorithm>

namespace {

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

class TestTListBoxPaint : public QObject, private BigBoxFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void paintEmpty();
    void paintRows();
    void paintMatchesValues_data();
    void paintMatchesValues();
    void focusRectangle_data();
    void focusRectangle();
};

void TestTListBoxPaint::initTestCase()
{
    makeBigBox();
}

void TestTListBoxPaint::init()
{
    resetBigBox();
}

void TestTListBoxPaint::paintEmpty()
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

void TestTListBoxPaint::paintRows()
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

void TestTListBoxPaint::paintMatchesValues_data()
{
    QTest::addColumn<int>("top");

    QTest::newRow("first page") << 0;
    QTest::newRow("page starting on a checkpoint") << 256 * 50'000;
    QTest::newRow("page starting off a checkpoint") << 12'345'677;
    QTest::newRow("last page") << kBigCount - Rows;
}

void TestTListBoxPaint::paintMatchesValues()
{
    QFETCH(int, top);

    // A page of the 30-million-line list looks like a short list of the same values.
    m_big->setTopIndex(top);
    m_big->setCurrentIndex(top + 1);
    QVERIFY(drawsAsPage(m_big.get(), 1, [top](int i) { return bigValue(top + i); }));
    QVERIFY(bandHasInk(renderViewport(m_big.get()), Rows - 1, m_big->rowHeight()));
}

void TestTListBoxPaint::focusRectangle_data()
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

void TestTListBoxPaint::focusRectangle()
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

QTEST_MAIN(TestTListBoxPaint)

#include "tst_tlistboxpaint.moc"
