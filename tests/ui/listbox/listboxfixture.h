// What the TListBox test classes share: boxes of a known size and content, their pictures, and
// the box of tens of millions of lines, filled once per class since that takes a while.
#pragma once

#include "ui/listbox/tlistbox.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

constexpr int kBigCount = 30'000'000;
constexpr int Rows = 10; // whole lines in the viewport of every box made here

inline qint32 bigValue(int i)
{
    // Increasing, with steps of 14..50, and text lengths that grow from 1 to 10 digits.
    return qint32(qint64(i) * 50 + i % 37);
}

inline std::unique_ptr<TListBox> makeBox(int count, const std::function<qint32(int)> &valueOf = {})
{
    auto box = std::make_unique<TListBox>();
    box->setObjectName(QStringLiteral("ListBox1"));
    box->resize(200, Rows * box->rowHeight() + 2 * box->frameWidth());
    box->beginUpdate();
    for (int i = 0; i < count; ++i)
        box->add(valueOf ? valueOf(i) : i);
    box->endUpdate();
    box->show();
    return box;
}

inline QImage renderViewport(TListBox *box)
{
    QImage image(box->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    box->viewport()->render(&image);
    return image;
}

// Whether the box, without the focus, draws as a short box of Rows lines of valueOf(i) with
// that line current, of its size and with a scroll bar as a long list has: the page a long
// list or a model shows must look like that.
inline bool drawsAsPage(TListBox *box, int current, const std::function<qint32(int)> &valueOf)
{
    box->clearFocus();
    auto reference = makeBox(Rows, valueOf);
    reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reference->setCurrentIndex(current);
    reference->resize(box->size());
    if (!QTest::qWaitForWindowExposed(reference.get()))
        return false;
    reference->clearFocus();
    if (!QTest::qWaitFor([&] { return reference->viewport()->size() == box->viewport()->size(); }))
        return false;
    return renderViewport(box) == renderViewport(reference.get());
}

class BigBoxFixture
{
protected:
    std::unique_ptr<TListBox> m_big;

    // For the test classes' initTestCase().
    void makeBigBox()
    {
        m_big = makeBox(kBigCount, bigValue);
        QVERIFY(QTest::qWaitForWindowExposed(m_big.get()));
        QCOMPARE(m_big->count(), kBigCount);
        QCOMPARE(m_big->visibleRowCount(), Rows);
    }
    // For init(): every test starts at the top with nothing selected.
    void resetBigBox()
    {
        m_big->setCurrentIndex(-1);
        m_big->setTopIndex(0);
    }
};
