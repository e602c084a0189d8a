// listing_bench: the prime listing command of the real main window, run offscreen on the
// real libraries: its wall time, the items listed, peak memory, then scrolling the result.
//   listing_bench [N] [--compare] [--no-pin]
// N defaults to 999999999; --compare also times primesieve, on the same CPU unless --no-pin.
#include "cpu_pin.h"
#include "measure.h"

#include "app/application.h"
#include "settings/settingsfile.h"
#include "tasks/engine.h"
#include "testkit/core/paintcounter.h"
#include "testkit/window/recordingdialogs.h"
#include "ui/commands.h"
#include "ui/listbox/tlistbox.h"
#include "ui/mainwindow.h"
#include "ui/numberedit.h"

#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

using bench::Clock;
using bench::msSince;
using bench::peakResidentMiB;
using bench::threadCpuMs;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QTextStream out(stdout);

    qint64 n = 999'999'999;
    bool compare = false;
    bool pin = true;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--compare") == 0)
            compare = true;
        else if (qstrcmp(argv[i], "--no-pin") == 0)
            pin = false;
        else
            n = std::atoll(argv[i]);
    }
    if (n < 1 || n > 999'999'999) {
        std::fprintf(stderr, "N must be a whole number from 1 to 999999999\n");
        return 2;
    }
    const bench::CpuPin cpu(pin);
    if (cpu.cpu() >= 0) {
        out << "pinned to CPU " << cpu.cpu() << "\n";
    }

    // Bound the way the program binds them: by absolute path from the executable's folder.
    QString error;
    std::unique_ptr<EngineLibraries> libraries = EngineLibraries::load(QCoreApplication::applicationDirPath(), &error);
    if (!libraries) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    RecordingDialogs dialogs;
    // The window's settings file goes to a scratch folder, not beside the benchmark.
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    TfrmPrimeFactors window(libraries->engine());
    window.setHistoryFileName(QString());
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();

    window.ui().edtNumber->setText(QString::number(n));
    // The reference for memory: the shown window before it lists anything.
    const double idleMiB = peakResidentMiB();
    const auto start = Clock::now();
    const double listingCpuStart = threadCpuMs();
    window.ui().ActLoadPrimes->trigger();
    const double listingCpuMs = threadCpuMs() - listingCpuStart;
    const double listingMs = msSince(start);
    const double peakMiB = peakResidentMiB();

    TListBox *list = window.ui().ListBox1;
    out << "N:                      " << n << "\n"
        << "listing wall time:      " << QString::number(listingMs / 1000.0, 'f', 3) << " s\n"
        << "listing CPU time:       " << QString::number(listingCpuMs / 1000.0, 'f', 3) << " s (the thread's)\n"
        << "items in ListBox1:      " << list->count() << "\n"
        << "last item:              " << list->itemText(list->count() - 1) << "\n"
        << "peak resident (VmHWM):  " << QString::number(peakMiB, 'f', 1) << " MiB\n"
        << "idle window (VmHWM):    " << QString::number(idleMiB, 'f', 1) << " MiB\n"
        << "listing over idle:      " << QString::number(peakMiB - idleMiB, 'f', 1) << " MiB\n";
    for (const MessageRequest &box : dialogs.boxes)
        out << "box:                    " << box.title << ": " << box.text << "\n";
    out.flush();

    // Scrolling: the list's own viewport painted right away at each position.
    list->viewport()->repaint(); // first paint: fonts and glyph caches
    PaintCounter counter;
    list->viewport()->installEventFilter(&counter);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> position(0, std::max(0, list->count() - 1));
    constexpr int kScrolls = 1000;
    double totalMs = 0;
    double maxMs = 0;
    double totalCpuMs = 0;
    double maxCpuMs = 0;
    for (int i = 0; i < kScrolls; ++i) {
        const int top = position(random);
        const auto scrollStart = Clock::now();
        const double cpuStart = threadCpuMs();
        list->setTopIndex(top);
        list->viewport()->repaint();
        const double cpuMs = threadCpuMs() - cpuStart;
        const double ms = msSince(scrollStart);
        totalMs += ms;
        maxMs = std::max(maxMs, ms);
        totalCpuMs += cpuMs;
        maxCpuMs = std::max(maxCpuMs, cpuMs);
    }
    // Jumps: to the end, as End or a thumb dragged down; rows read one by one at random, as
    // a screen reader asks for them, each likely in a block not listed yet.
    double endMs = 0;
    for (const int top : {0, list->count() - 1}) {
        const auto jumpStart = Clock::now();
        list->setTopIndex(top);
        list->viewport()->repaint();
        endMs = std::max(endMs, msSince(jumpStart));
    }
    double readTotalMs = 0;
    double readMaxMs = 0;
    for (int i = 0; i < kScrolls; ++i) {
        const int row = position(random);
        const auto readStart = Clock::now();
        const QString text = list->itemText(row);
        const double ms = msSince(readStart);
        readTotalMs += ms;
        readMaxMs = std::max(readMaxMs, ms);
        if (text.isEmpty())
            out << "row " << row << " read empty\n";
    }
    out << "jump to the top and the end + repaint: worst " << QString::number(endMs, 'f', 3) << " ms\n"
        << "a row read at random (" << kScrolls << " rows): mean " << QString::number(readTotalMs / kScrolls, 'f', 3)
        << " ms, max " << QString::number(readMaxMs, 'f', 3) << " ms\n";
    out << "scroll + repaint (" << kScrolls << " random positions, " << list->visibleRowCount()
        << " rows visible): mean " << QString::number(totalMs / kScrolls, 'f', 3) << " ms, max "
        << QString::number(maxMs, 'f', 3) << " ms (" << counter.paints << " paint events)\n"
        << "  the same in CPU time:  mean " << QString::number(totalCpuMs / kScrolls, 'f', 3) << " ms, max "
        << QString::number(maxCpuMs, 'f', 3) << " ms\n";
    out.flush();

    if (compare) {
        if (std::system("command -v primesieve > /dev/null 2>&1") != 0) {
            out << "primesieve:             not installed\n";
        } else {
            // Printing every prime, and counting them: what a listing that keeps no rows has to beat.
            for (const char *option : {"-p", "-c"}) {
                const QByteArray command = "primesieve " + QByteArray::number(n) + " " + option + " > /dev/null";
                const auto sieveStart = Clock::now();
                const int status = std::system(command.constData());
                const double sieveMs = msSince(sieveStart);
                out << "primesieve " << n << " " << option << ":  " << QString::number(sieveMs / 1000.0, 'f', 3) << " s"
                    << (status == 0 ? "" : " (failed)") << "\n"
                    << "listing / primesieve " << option << ": " << QString::number(listingMs / sieveMs, 'f', 2)
                    << "\n";
            }
        }
    }
    return 0;
}
