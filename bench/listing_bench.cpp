// listing_bench: the prime listing command of the real main window on the real libraries:
// its wall and CPU time over several runs beside primesieve's count, what each run painted,
// peak and idle cost, jumps through the result and rows read at random against libprimesieve,
// and the window's fixed costs in a small listing and a factorization.
//   listing_bench [N] [--compare] [--no-pin] [--runs R]
// N defaults to 999999999; --compare also times `primesieve N -c` (PRIMESIEVE names the
// command, default primesieve on PATH) in turns with the listings, on the same CPU unless --no-pin.
#include "cpu_pin.h"
#include "measure.h"

#include "app/application.h"
#include "app/xdisplay.h"
#include "settings/settingsfile.h"
#include "tasks/engine.h"
#include "testkit/window/recordingdialogs.h"
#include "ui/commands.h"
#include "ui/listbox/tlistbox.h"
#include "ui/mainwindow.h"
#include "ui/numberedit.h"

#include <QDir>
#include <QEventLoop>
#include <QEvent>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <primesieve.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using bench::Clock;
using bench::msSince;
using bench::peakResidentMiB;
using bench::threadCpuMs;

namespace {

// The paint events each widget of the application receives, by object name.
class PaintTally : public QObject
{
public:
    QMap<QString, int> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QString name = watched->objectName().isEmpty() ? QLatin1String(watched->metaObject()->className())
                                                                 : watched->objectName();
            ++paints[name];
        }
        return QObject::eventFilter(watched, event);
    }
};

void addTally(QMap<QString, int> &total, const QMap<QString, int> &paints)
{
    for (auto it = paints.begin(); it != paints.end(); ++it)
        total[it.key()] += it.value();
}

QString tallyText(const QMap<QString, int> &paints, int runs)
{
    QStringList parts;
    for (auto it = paints.begin(); it != paints.end(); ++it)
        parts << QStringLiteral("%1 %2").arg(it.key()).arg(double(it.value()) / runs, 0, 'f', 1);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

// Median and spread of a series, "median (min-max)" to `digits` decimals.
QString spread(std::vector<double> values, int digits = 3)
{
    if (values.empty())
        return QStringLiteral("-");
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return QStringLiteral("%1 (%2-%3, %4 runs)")
        .arg(median, 0, 'f', digits)
        .arg(values.front(), 0, 'f', digits)
        .arg(values.back(), 0, 'f', digits)
        .arg(n);
}

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The process's CPU time over `ms` of the event loop left to itself.
double idleCpuMs(int ms)
{
    const double before = processCpuMs();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return processCpuMs() - before;
}

struct Timed
{
    double wallMs;
    double cpuMs;
};

// One command's runs: their wall and CPU times and the paint events of all of them.
struct Series
{
    std::vector<double> wall;
    std::vector<double> cpu;
    QMap<QString, int> paints;
};

Timed timed(CommandAction *command)
{
    const auto start = Clock::now();
    const double cpu = threadCpuMs();
    command->trigger();
    return {msSince(start), threadCpuMs() - cpu};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // On X, drawn as the program draws.
    orvanta::display::preferSocketDrawing();
    TApplication app(argc, argv);
    QTextStream out(stdout);

    qint64 n = 999'999'999;
    bool compare = false;
    bool pin = true;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--compare") == 0)
            compare = true;
        else if (qstrcmp(argv[i], "--no-pin") == 0)
            pin = false;
        else if (qstrcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            n = std::atoll(argv[i]);
    }
    if (n < 1 || n > 999'999'999) {
        std::fprintf(stderr, "N must be a whole number from 1 to 999999999\n");
        return 2;
    }
    const bench::CpuPin cpu(pin);
    if (cpu.cpu() >= 0)
        out << "pinned to CPU " << cpu.cpu() << "\n";
    out << "platform:               " << QGuiApplication::platformName() << "\n";

    // Bound the way the program binds them: by absolute path from the executable's folder.
    QString error;
    const auto loadStart = Clock::now();
    std::unique_ptr<EngineLibraries> libraries = EngineLibraries::load(QCoreApplication::applicationDirPath(), &error);
    const double loadMs = msSince(loadStart);
    if (!libraries) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    out << "libraries loaded in:    " << QString::number(loadMs, 'f', 3) << " ms (counts by formula: "
        << (libraries->engine().countPrimesTo && libraries->engine().nthPrime ? "yes" : "no") << ")\n";

    RecordingDialogs dialogs;
    // The window's settings file goes to a scratch folder, not beside the benchmark.
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    TfrmPrimeFactors window(libraries->engine());
    window.setHistoryFileName(QString());
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    idleCpuMs(300); // let the first paints and the window manager settle
    if (!qEnvironmentVariableIsEmpty("ORVANTA_BENCH_GRAB")) // the window as shown, to compare builds
        window.grab().save(qEnvironmentVariable("ORVANTA_BENCH_GRAB"));
    const double idleBeforeMs = idleCpuMs(1000);
    const int idleThreads = threadCount();
    PaintTally tally;
    app.installEventFilter(&tally);
    auto &ui = window.ui();
    TListBox *list = ui.ListBox1;

    // A command on a number typed into the entry, timed once the window has painted the
    // number, as it has before anyone gives the command; its paints added to the series'.
    auto measure = [&](qint64 number, CommandAction *command, Series &series) {
        ui.edtNumber->setText(QString::number(number));
        QCoreApplication::processEvents();
        tally.paints.clear();
        const Timed run = timed(command);
        addTally(series.paints, tally.paints);
        series.wall.push_back(run.wallMs);
        series.cpu.push_back(run.cpuMs);
        return run;
    };

    // The window's fixed costs: a listing with next to nothing to list, and a factorization.
    Series small, factor;
    for (int r = 0; r < runs; ++r) {
        measure(1000, ui.ActLoadPrimes, small);
        measure(12, ui.ActFactorPrimes, factor);
        QCoreApplication::processEvents();
    }
    out << "listing of 1000:        " << spread(small.wall) << " ms wall, " << spread(small.cpu) << " ms CPU\n"
        << "  painted per run:      " << tallyText(small.paints, runs) << "\n"
        << "factorization of 12:    " << spread(factor.wall) << " ms wall, " << spread(factor.cpu) << " ms CPU\n"
        << "  painted per run:      " << tallyText(factor.paints, runs) << "\n";
    out.flush();

    // The listing of N, in turns with primesieve's count.
    ui.edtNumber->setText(QString::number(n));
    const double idleMiB = peakResidentMiB();
    const QByteArray primesieve = qEnvironmentVariableIsEmpty("PRIMESIEVE") ? QByteArray("primesieve")
                                                                            : qgetenv("PRIMESIEVE");
    const QByteArray countCommand = primesieve + " " + QByteArray::number(n) + " -c > /dev/null";
    const bool haveSieve = compare && std::system("command -v " + primesieve + " > /dev/null 2>&1") == 0;
    Series listing;
    std::vector<double> sieve, ratios, ends;
    for (int r = 0; r < runs; ++r) {
        const Timed listed = measure(n, ui.ActLoadPrimes, listing);
        // Each run's list is new: the end is a block nobody has read yet. The window's own
        // paints after the listing come first, as they do before anyone can jump.
        QCoreApplication::processEvents();
        const auto jumpStart = Clock::now();
        list->setTopIndex(list->count() - 1);
        list->viewport()->repaint();
        ends.push_back(msSince(jumpStart));
        list->setTopIndex(0);
        if (haveSieve) {
            const auto sieveStart = Clock::now();
            if (std::system(countCommand.constData()) != 0)
                out << "primesieve failed\n";
            sieve.push_back(msSince(sieveStart));
            ratios.push_back(listed.wallMs / sieve.back());
        }
    }
    const double peakMiB = peakResidentMiB();
    out << "N:                      " << n << "\n"
        << "listing wall time:      " << spread(listing.wall) << " ms\n"
        << "listing CPU time:       " << spread(listing.cpu) << " ms (the window thread's)\n"
        << "  painted per run:      " << tallyText(listing.paints, runs) << "\n"
        << "items in ListBox1:      " << list->count() << "\n"
        << "last item:              " << list->itemText(list->count() - 1) << "\n"
        << "peak resident (VmHWM):  " << QString::number(peakMiB, 'f', 2) << " MiB, idle window "
        << QString::number(idleMiB, 'f', 2) << " MiB, over idle " << QString::number(peakMiB - idleMiB, 'f', 2)
        << " MiB\n"
        << "jump to the end + repaint, fresh list: " << spread(ends) << " ms\n";
    if (haveSieve) {
        out << "primesieve " << n << " -c:  " << spread(sieve) << " ms\n"
            << "listing / primesieve -c: " << spread(ratios, 2) << "\n";
    } else if (compare) {
        out << "primesieve:             not found (PRIMESIEVE names it)\n";
    }
    for (const MessageRequest &box : dialogs.boxes)
        out << "box:                    " << box.title << ": " << box.text << "\n";
    out.flush();

    // Idle after the listings: what the libraries leave running.
    const double idleAfterMs = idleCpuMs(1000);
    out << "idle CPU per second:    before " << QString::number(idleBeforeMs, 'f', 2) << " ms, after the listings "
        << QString::number(idleAfterMs, 'f', 2) << " ms; threads " << idleThreads << " before, " << threadCount()
        << " after\n";

    // Jumps to random rows with a repaint, each likely in a block not read yet.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> position(0, std::max(0, list->count() - 1));
    list->viewport()->repaint();
    std::vector<double> jumps;
    for (int i = 0; i < 1000; ++i) {
        const int top = position(random);
        const auto jumpStart = Clock::now();
        list->setTopIndex(top);
        list->viewport()->repaint();
        jumps.push_back(msSince(jumpStart));
    }
    std::sort(jumps.begin(), jumps.end());
    double jumpSum = 0;
    for (double ms : jumps)
        jumpSum += ms;
    out << "jump to a random row + repaint (1000): mean " << QString::number(jumpSum / 1000, 'f', 3) << " ms, median "
        << QString::number(jumps[500], 'f', 3) << ", 99th " << QString::number(jumps[989], 'f', 3) << ", worst "
        << QString::number(jumps.back(), 'f', 3) << " ms\n";
    out.flush();

    // 10,000 rows read at random, one by one as a screen reader asks, each against
    // libprimesieve's prime of that rank.
    constexpr int kReads = 10000;
    std::vector<std::pair<int, qint64>> reads; // row, value read
    double readTotalMs = 0;
    double readMaxMs = 0;
    for (int i = 0; i < kReads; ++i) {
        const int row = position(random);
        const auto readStart = Clock::now();
        const QString text = list->itemText(row);
        const double ms = msSince(readStart);
        readTotalMs += ms;
        readMaxMs = std::max(readMaxMs, ms);
        reads.emplace_back(row, text.toLongLong());
    }
    std::sort(reads.begin(), reads.end());
    int wrong = 0;
    primesieve::iterator it;
    uint64_t prime = it.next_prime();
    qint64 rank = 0; // row of `prime`
    for (const auto &[row, value] : reads) {
        for (; rank < row; ++rank)
            prime = it.next_prime();
        wrong += qint64(prime) != value;
    }
    out << "rows read at random (" << kReads << "): mean " << QString::number(readTotalMs / kReads, 'f', 3)
        << " ms, worst " << QString::number(readMaxMs, 'f', 3) << " ms; " << (kReads - wrong) << " of " << kReads
        << " equal primesieve's prime of their rank\n";
    return wrong == 0 ? 0 : 1;
}
