// PagedArray: an append-only array kept in fixed-size pages, so that growing it never
// copies more than one page and never needs one huge contiguous block.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

template <typename T, int PageShift>
class PagedArray
{
    static_assert(std::is_trivially_copyable_v<T>, "pages are copied with memcpy");

public:
    static constexpr qsizetype kPageSize = qsizetype(1) << PageShift;
    static constexpr qsizetype kPageMask = kPageSize - 1;

    PagedArray() = default;
    PagedArray(PagedArray &&) noexcept = default;
    PagedArray &operator=(PagedArray &&) noexcept = default;
    PagedArray(const PagedArray &) = delete;
    PagedArray &operator=(const PagedArray &) = delete;

    qsizetype size() const { return m_size; }

    void push_back(const T &item)
    {
        if (m_size == m_capacity)
            grow();
        m_pages[m_size >> PageShift][m_size & kPageMask] = item;
        ++m_size;
    }

    const T &operator[](qsizetype i) const { return m_pages[i >> PageShift][i & kPageMask]; }

    // The contiguous run of stored items that starts at i (up to the end of its page).
    const T *run(qsizetype i, qsizetype *length) const
    {
        const qsizetype pageEnd = (i & ~kPageMask) + kPageSize;
        *length = std::min(pageEnd, m_size) - i;
        return &m_pages[i >> PageShift][i & kPageMask];
    }

    // Gives every page back to the allocator.
    void clear()
    {
        std::vector<std::unique_ptr<T[]>>().swap(m_pages);
        m_size = 0;
        m_capacity = 0;
    }

    qint64 allocatedBytes() const
    {
        return qint64(m_capacity) * qint64(sizeof(T))
            + qint64(m_pages.capacity()) * qint64(sizeof(std::unique_ptr<T[]>));
    }

private:
    // A small list should not cost a whole page: the first page starts small and doubles
    // until it has full size; after that every new page has full size, so index
    // arithmetic by shift and mask stays valid.
    void grow()
    {
        constexpr qsizetype firstCapacity = std::min<qsizetype>(kPageSize, std::max<qsizetype>(1, 4096 / sizeof(T)));
        if (m_pages.empty()) {
            m_pages.push_back(std::make_unique_for_overwrite<T[]>(firstCapacity));
            m_capacity = firstCapacity;
        } else if (m_pages.size() == 1 && m_capacity < kPageSize) {
            const qsizetype bigger = std::min(kPageSize, m_capacity * 2);
            auto page = std::make_unique_for_overwrite<T[]>(bigger);
            std::memcpy(page.get(), m_pages.front().get(), size_t(m_size) * sizeof(T));
            m_pages.front() = std::move(page);
            m_capacity = bigger;
        } else {
            m_pages.push_back(std::make_unique_for_overwrite<T[]>(kPageSize));
            m_capacity += kPageSize;
        }
    }

    std::vector<std::unique_ptr<T[]>> m_pages;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};
