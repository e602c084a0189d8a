// listbox_bench: fills a TListBox with every prime below a limit (10^9 by default), then
// reports the store's size, the process's peak memory and the cost of scroll + paint.
//   QT_QPA_PLATFORM=offscreen listbox_bench [limit]
#include "measure.h"

#include "ui/listbox/tlistbox.h"
#include "ui/listbox/valuestore.h"

#include <QApplication>
#include <QImage>
#include <QTextStream>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using bench::Clock;
using bench::msSince;

// Segmented sieve over odd numbers; memory stays at one small segment plus base primes.
template <typename OnPrime>
void sievePrimesBelow(qint64 limit, OnPrime onPrime)
{
    if (limit > 2)
        onPrime(2);
    const qint64 root = qint64(std::sqrt(double(limit))) + 1;
    std::vector<qint64> basePrimes;
    {
        std::vector<bool> composite(size_t(root + 1), false);
        for (qint64 p = 3; p <= root; p += 2) {
            if (composite[size_t(p)])
                continue;
            basePrimes.push_back(p);
            for (qint64 m = p * p; m <= root; m += 2 * p)
                composite[size_t(m)] = true;
        }
    }
    constexpr qint64 kSegmentOdds = 1 << 18; // odd numbers per segment
    std::vector<quint8> segment(kSegmentOdds);
    for (qint64 low = 3; low < limit; low += 2 * kSegmentOdds) {
        const qint64 high = std::min(limit, low + 2 * kSegmentOdds); // odd n in [low, high)
        std::fill(segment.begin(), segment.end(), 0);
        for (qint64 p : basePrimes) {
            if (p * p >= high)
                break;
            qint64 start = std::max(p * p, (low + p - 1) / p * p);
            if (start % 2 == 0)
                start += p;
            for (qint64 m = start; m < high; m += 2 * p)
                segment[size_t((m - low) / 2)] = 1;
        }
        for (qint64 n = low; n < high; n += 2)
            if (!segment[size_t((n - low) / 2)])
                onPrime(qint32(n));
    }
}

// CPU time of this thread: unlike wall time, not inflated when other work shares the cores.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

long peakRssKiB()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const qint64 limit = argc > 1 ? std::atoll(argv[1]) : 1'000'000'000LL;
    QTextStream out(stdout);

    TListBox box;
    box.setObjectName(QStringLiteral("ListBox1"));
    box.resize(283, 400);
    box.show();
    QApplication::processEvents();
    const long rssBeforeKiB = peakRssKiB();

    const auto fillStart = Clock::now();
    const double fillCpuStart = threadCpuMs();
    box.beginUpdate();
    sievePrimesBelow(limit, [&box](qint32 p) { box.add(p); });
    box.endUpdate();
    const double fillMs = msSince(fillStart);
    const double fillCpuMs = threadCpuMs() - fillCpuStart;

    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    box.render(&image); // first paint: fonts and glyph caches
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> position(0, std::max(0, box.count() - 1));
    constexpr int kScrolls = 1000;
    double totalMs = 0;
    double maxMs = 0;
    double totalCpuMs = 0;
    double maxCpuMs = 0;
    for (int i = 0; i < kScrolls; ++i) {
        const int top = position(random);
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        box.setTopIndex(top);
        box.render(&image);
        const double cpuMs = threadCpuMs() - cpuStart;
        const double ms = msSince(start);
        totalMs += ms;
        maxMs = std::max(maxMs, ms);
        totalCpuMs += cpuMs;
        maxCpuMs = std::max(maxCpuMs, cpuMs);
    }

    // Random at(): one checkpoint plus a short decode.
    // Filled by add(): the box's own store.
    const auto &store = dynamic_cast<const ValueStore &>(box.source());
    std::uniform_int_distribution<qsizetype> index(0, std::max<qsizetype>(0, store.count() - 1));
    constexpr int kLookups = 1'000'000;
    quint64 checksum = 0;
    const double atStart = threadCpuMs();
    for (int i = 0; store.count() > 0 && i < kLookups; ++i)
        checksum += quint32(store.at(index(random)));
    const double atNs = (threadCpuMs() - atStart) * 1e6 / kLookups;

    out << "limit:                 " << limit << "\n"
        << "items:                 " << box.count() << "\n"
        << "last item:             " << box.itemText(box.count() - 1) << "\n"
        << "store coded bytes:     " << store.encodedBytes() << "\n"
        << "store memory bytes:    " << store.memoryBytes() << " ("
        << QString::number(double(store.memoryBytes()) / std::max(1, box.count()), 'f', 3)
        << " per item)\n"
        << "peak RSS before fill:  " << rssBeforeKiB / 1024.0 << " MiB\n"
        << "peak RSS (VmHWM):      " << peakRssKiB() / 1024.0 << " MiB\n"
        << "fill (sieve + add):    " << QString::number(fillMs, 'f', 0) << " ms wall, "
        << QString::number(fillCpuMs, 'f', 0) << " ms CPU\n"
        << "setTopIndex + render " << box.width() << "x" << box.height() << ", "
        << kScrolls << " random positions:\n"
        << "  wall: mean " << QString::number(totalMs / kScrolls, 'f', 3) << " ms, max "
        << QString::number(maxMs, 'f', 3) << " ms\n"
        << "  CPU:  mean " << QString::number(totalCpuMs / kScrolls, 'f', 3) << " ms, max "
        << QString::number(maxCpuMs, 'f', 3) << " ms\n"
        << "random at() (CPU):     " << QString::number(atNs, 'f', 0) << " ns (checksum "
        << checksum % 1000 << ")\n";
    return 0;
}
