// settings_bench: a hostile settings.ini exactly as large as the reader takes, read alone and
// then at the start of the whole program: the time each takes and the peak memory.
//   settings_bench [sections|keys|line [KEY [SECTION]]|captions|garbage]   (default: sections)
// "line" puts the whole file into one text, lblNoteCaption of FRMPRIMES unless named.
// Run from the build's bin folder, where the two libraries lie beside it.
#include "measure.h"

#include "app/application.h"
#include "app/startup.h"
#include "settings/inifile.h"
#include "settings/languagefile.h"
#include "settings/messagetable.h"
#include "settings/settingsfile.h"
#include "settings/texttargets.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/taskwindow.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using bench::Clock;
using bench::msSince;
using bench::peakResidentMiB;
constexpr qsizetype kSize = IniFile::kLargestFile;

// head, then numbered lines while they fit, then line breaks up to exactly kSize bytes.
QByteArray filled(const QByteArray &head, const std::function<QByteArray(int)> &line)
{
    QByteArray text = head;
    for (int n = 0;; ++n) {
        const QByteArray next = line(n);
        if (text.size() + next.size() > kSize)
            break;
        text += next;
    }
    return text + QByteArray(kSize - text.size(), '\n');
}

QList<QByteArray> mainKeys()
{
    QList<QByteArray> keys;
    for (int i = 0; i < MessageTable::kSize; ++i)
        keys << messageSettingsKey(i).toUtf8();
    for (const TextTarget &target : mainWindowTextTargets())
        keys << settingsKey(target).toUtf8();
    return keys;
}

QList<QByteArray> aboutKeys()
{
    QList<QByteArray> keys;
    for (const TextTarget &target : aboutBoxTextTargets())
        keys << settingsKey(target).toUtf8();
    return keys;
}

QByteArray hostileFile(const QByteArray &kind, const QByteArray &key, const QByteArray &section)
{
    if (kind == "sections") // distinct one-line sections
        return filled("[FRMPRIMES]\nHeight=600\n", [](int n) { return "[" + QByteArray::number(n, 36) + "]\n"; });
    if (kind == "keys") // distinct keys in the section the main window reads
        return filled("[FRMPRIMES]\n", [](int n) { return QByteArray::number(n, 36) + "=" + QByteArray::number(n) + "\n"; });
    if (kind == "line") { // one caption holding the whole file
        const QByteArray head = "[" + section + "]\n" + key + "=";
        return head + QByteArray(kSize - head.size(), 'x');
    }
    if (kind == "captions") { // every text of both windows, of equal length, filling the file
        const QList<QByteArray> main = mainKeys();
        const QList<QByteArray> about = aboutKeys();
        qsizetype fixed = QByteArray("[FRMPRIMES]\n[ABOUTBOX]\n").size();
        for (const QByteArray &key : main + about)
            fixed += key.size() + 2;
        const qsizetype each = (kSize - fixed) / (main.size() + about.size());
        const QByteArray value(each, 'w');
        QByteArray text = "[FRMPRIMES]\n";
        for (const QByteArray &key : main)
            text += key + "=" + value + "\n";
        text += "[ABOUTBOX]\n";
        for (const QByteArray &key : about)
            text += key + "=" + value + "\n";
        return text + QByteArray(kSize - text.size(), '\n');
    }
    if (kind == "garbage") {
        QByteArray bytes(kSize, Qt::Uninitialized);
        quint64 state = 88172645463325252ULL;
        for (char &byte : bytes) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            byte = char(state);
        }
        return bytes;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QTextStream out(stdout);
    const QByteArray kind = argc > 1 ? QByteArray(argv[1]) : QByteArray("sections");
    const QByteArray content = hostileFile(kind, argc > 2 ? QByteArray(argv[2]) : QByteArray("lblNoteCaption"),
                                           argc > 3 ? QByteArray(argv[3]) : QByteArray("FRMPRIMES"));
    if (content.size() != kSize) {
        std::fprintf(stderr, "kinds: sections, keys, line, captions, garbage\n");
        return 2;
    }
    // The start-up check wants the libraries in the working folder: run from the bin folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    const QString path = settingsFilePath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return 1;
    file.close();
    const double baseMiB = peakResidentMiB();

    // The reader alone: the file read and indexed, every key of both windows looked up.
    auto start = Clock::now();
    int found = 0;
    {
        const IniFile ini(path);
        for (const QByteArray &key : mainKeys())
            found += ini.ValueExists(QString::fromUtf16(kMainSection), QString::fromUtf8(key));
        for (const QByteArray &key : aboutKeys())
            found += ini.ValueExists(QString::fromUtf16(kAboutSection), QString::fromUtf8(key));
    }
    const double readMs = msSince(start);
    const double readPeakMiB = peakResidentMiB();

    // The whole program on it, from start until its main window is shown, then closed.
    RecordingDialogs dialogs;
    double shownMs = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (TfrmPrimeFactors *form = shownMainWindow()) {
            shownMs = msSince(start);
            poll.stop();
            form->close();
        }
    });
    poll.start(0);
    start = Clock::now();
    runOrvanta(app);
    const double runMs = msSince(start);

    out << "file:                  " << kind << ", " << content.size() << " bytes\n"
        << "keys found:            " << found << "\n"
        << "read alone:            " << QString::number(readMs, 'f', 1) << " ms\n"
        << "peak before reading:   " << QString::number(baseMiB, 'f', 1) << " MiB\n"
        << "peak after reading:    " << QString::number(readPeakMiB, 'f', 1) << " MiB\n"
        << "start until shown:     " << QString::number(shownMs, 'f', 1) << " ms\n"
        << "start to end:          " << QString::number(runMs, 'f', 1) << " ms\n"
        << "peak after the run:    " << QString::number(peakResidentMiB(), 'f', 1) << " MiB\n";
    for (const MessageRequest &box : dialogs.boxes)
        out << "box:                   " << box.title << ": " << box.text.left(80) << "\n";
    return 0;
}
