// What the TListBox test classes share: boxes of a known size and content, and the box of
// tens of millions of lines, filled once per class since that takes a while.
#pragma once

#include "ui/listbox/tlistbox.h"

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
