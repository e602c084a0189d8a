// listbox_bench: fills a TListBox with every prime below a limit (10^9 by default), then
// reports what its source holds, the process's peak memory, the cost of scroll + paint and of
// copying the most rows copied at once (the last ones, the widest numbers) to the clipboard.
//   listbox_bench 15485864: the list holds exactly the million primes copied at once.
//   QT_QPA_PLATFORM=offscreen listbox_bench [limit] [--store] [--isprime]
// By default the list is the prime list a listing leaves: the listing loop on Kestrilon.dll
// (beside the program) into a PrimeRange that the box shows, rows read again through ListPrimes,
// or through ISPrime with --isprime. --store fills the box's own ValueStore instead, as add()
// does for lists filled any other way.
#include "measure.h"

#include "primelist/primerange.h"
#include "primelist/valuestore.h"
#include "tasks/engine.h"
#include "testkit/core/listinto.h"
#include "ui/listbox/tlistbox.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using bench::Clock;
using bench::msSince;
using bench::threadCpuMs;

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
    qint64 limit = 1'000'000'000LL;
    bool store = false;
    bool isPrimeOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--store") == 0)
            store = true;
        else if (qstrcmp(argv[i], "--isprime") == 0)
            isPrimeOnly = true;
        else
            limit = std::atoll(argv[i]);
    }
    if (limit < 2 || limit > 1'000'000'000LL) {
        std::fprintf(stderr, "the limit must be a whole number from 2 to 1000000000\n");
        return 2;
    }
    QTextStream out(stdout);

    std::unique_ptr<EngineLibraries> libraries;
    if (!store) {
        QString error;
        libraries = EngineLibraries::load(QCoreApplication::applicationDirPath(), &error);
        if (!libraries) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    std::unique_ptr<PrimeRange> primes; // outlives the box, which shows it
    TListBox box;
    box.setObjectName(QStringLiteral("ListBox1"));
    box.resize(283, 400);
    box.show();
    QApplication::processEvents();
    const long rssBeforeKiB = peakRssKiB();

    const auto fillStart = Clock::now();
    const double fillCpuStart = threadCpuMs();
    box.beginUpdate();
    if (store) {
        sievePrimesBelow(limit, [&box](qint32 p) { box.add(p); });
    } else {
        PrimeEngine engine = libraries->engine();
        if (isPrimeOnly)
            engine.listPrimes = nullptr;
        primes = std::make_unique<PrimeRange>(engine);
        box.setSource(primes.get());
        testkit::listInto(*primes, int32_t(limit - 1), engine);
    }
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

    // Random at(): for the store one checkpoint plus a short decode; for the range mostly a
    // block listed again, which is the worst case of reading.
    const ValueSource &source = box.source();
    std::uniform_int_distribution<qsizetype> index(0, std::max<qsizetype>(0, source.count() - 1));
    const int lookups = store ? 1'000'000 : 10'000;
    quint64 checksum = 0;
    const double atStart = threadCpuMs();
    for (int i = 0; source.count() > 0 && i < lookups; ++i)
        checksum += quint32(source.at(index(random)));
    const double atNs = (threadCpuMs() - atStart) * 1e6 / lookups;

    // Copy: the last kMostRowsCopied rows (or all), read through the source block by block.
    const int copiedRows = std::min(box.count(), TListBox::kMostRowsCopied);
    box.setSelection(box.count() - copiedRows, box.count() - 1);
    const long rssBeforeCopyKiB = peakRssKiB();
    const auto copyStart = Clock::now();
    const double copyCpuStart = threadCpuMs();
    box.copySelection();
    const double copyCpuMs = threadCpuMs() - copyCpuStart;
    const double copyMs = msSince(copyStart);
    const QString copied = QGuiApplication::clipboard()->text();
    const long rssAfterCopyKiB = peakRssKiB();
    // A selection of every row past the bound is refused before a row is read.
    box.selectAll();
    const bool refuse = box.count() > TListBox::kMostRowsCopied;
    const auto refusedStart = Clock::now();
    box.copySelection();
    const double refusedMs = msSince(refusedStart);

    out << "list:                  "
        << (store ? "the box's own store, filled by add()"
                  : isPrimeOnly ? "a listing's PrimeRange, read again through ISPrime"
                                : "a listing's PrimeRange, read again through ListPrimes")
        << "\n"
        << "limit:                 " << limit << "\n"
        << "items:                 " << box.count() << "\n"
        << "last item:             " << box.itemText(box.count() - 1) << "\n";
    if (store)
        out << "store coded bytes:     " << static_cast<const ValueStore &>(source).encodedBytes() << "\n";
    out << "source memory bytes:   " << source.memoryBytes() << " ("
        << QString::number(double(source.memoryBytes()) / std::max(1, box.count()), 'f', 3)
        << " per item)\n"
        << "peak RSS before fill:  " << rssBeforeKiB / 1024.0 << " MiB\n"
        << "peak RSS (VmHWM):      " << peakRssKiB() / 1024.0 << " MiB\n"
        << "fill:                  " << QString::number(fillMs, 'f', 0) << " ms wall, "
        << QString::number(fillCpuMs, 'f', 0) << " ms CPU ("
        << (store ? "own sieve + add" : "listing loop + add") << ")\n"
        << "setTopIndex + render " << box.width() << "x" << box.height() << ", "
        << kScrolls << " random positions:\n"
        << "  wall: mean " << QString::number(totalMs / kScrolls, 'f', 3) << " ms, max "
        << QString::number(maxMs, 'f', 3) << " ms\n"
        << "  CPU:  mean " << QString::number(totalCpuMs / kScrolls, 'f', 3) << " ms, max "
        << QString::number(maxCpuMs, 'f', 3) << " ms\n"
        << "random at() (CPU):     " << QString::number(atNs, 'f', 0) << " ns (checksum "
        << checksum % 1000 << ")\n"
        << "copy of the last " << copiedRows << " rows: " << QString::number(copyMs, 'f', 1) << " ms wall, "
        << QString::number(copyCpuMs, 'f', 1) << " ms CPU, " << copied.size() << " characters ("
        << copied.count(u'\n') + (copied.isEmpty() ? 0 : 1) << " lines, last " << copied.section(u'\n', -1) << ")\n"
        << "peak RSS before/after copy: " << rssBeforeCopyKiB / 1024.0 << " / " << rssAfterCopyKiB / 1024.0 << " MiB\n"
        << "copy of all " << box.count() << " rows" << (refuse ? " (refused): " : ": ")
        << QString::number(refusedMs, 'f', 3) << " ms\n";
    return 0;
}
