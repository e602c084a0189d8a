// The installer in real processes (the install probe): killed as it enters each call that
// changes the program folder, and two at once on one folder while the first stages or swaps.
#include "installerfixture.h"

#include "testkit/core/files.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace installerfixture;

namespace {

// The release as files in a folder of their own, for the probe to stage and install.
QString layRelease(const QString &folder, const Release &release)
{
    if (!QDir().mkpath(folder))
        return {};
    for (qsizetype i = 0; i < release.files.size(); ++i) {
        if (!testkit::writeFile(folder + u'/' + release.files[i].name, release.contents[i]))
            return {};
    }
    return folder;
}

struct ProbeResult
{
    bool killed = false;
    int exitCode = -1;
    QString output; // the probe's last line
};

// Runs the probe to its end, under `tracer` (strace and its options) when given.
ProbeResult runProbe(const QStringList &args, const QStringList &tracer = {})
{
    QProcess probe;
    if (!tracer.isEmpty()) {
        // The leak check stops the world with ptrace, which a traced process cannot.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        probe.setProcessEnvironment(env);
    }
    if (tracer.isEmpty())
        probe.start(QStringLiteral(ORVANTA_INSTALL_PROBE), args);
    else
        probe.start(tracer.front(), tracer.mid(1) + QStringList{QStringLiteral("--"), QStringLiteral(ORVANTA_INSTALL_PROBE)} + args);
    ProbeResult result;
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        result.output = QStringLiteral("<the probe did not end>");
        return result;
    }
    // strace ends itself with the signal that ended the program it ran.
    result.killed = probe.exitStatus() == QProcess::CrashExit || probe.exitCode() == 128 + SIGKILL;
    result.exitCode = probe.exitCode();
    const QStringList out = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    result.output = out.isEmpty() ? QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() : out.last();
    return result;
}

} // namespace

class TestInstallProcesses : public QObject
{
    Q_OBJECT

private slots:
    void killedProcessLeavesFolderWhole_data();
    void killedProcessLeavesFolderWhole();
    void secondInstanceLeavesLiveUpdateAlone_data();
    void secondInstanceLeavesLiveUpdateAlone();
};

void TestInstallProcesses::killedProcessLeavesFolderWhole_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("crashAfter"); // the swap step an earlier install was cut short after
    QTest::addColumn<bool>("done");      // that install's journal says every new file is in
    QTest::addColumn<QString>("outcome");

    QTest::newRow("install") << "install" << -1 << false << "old or new";
    QTest::newRow("recovery undoing a swap cut short") << "recover" << 3 << false << "old";
    QTest::newRow("recovery finishing a swap") << "recover" << 4 << true << "new";
}

// The probe's arguments for a run on a fresh folder, after laying what that run needs.
bool prepareKillRun(const ProgramFolder &p, const QString &command, int crashAfter, bool done, QStringList *args)
{
    const Release release = standardRelease();
    if (command == u"install") {
        const QString source = layRelease(p.root.filePath(QStringLiteral("release")), release);
        *args = {command, p.folder, source};
        return !source.isEmpty();
    }
    UpdateInstaller installer(p.folder);
    QString error;
    installer.afterSwapStep = [crashAfter](int step) { return step != crashAfter; };
    if (!stage(installer, release) || installer.install(release.files, &error))
        return false;
    if (done) {
        QByteArray journal = testkit::readAll(p.journal());
        journal.replace("\nstate swapping\n", "\nstate done\n");
        if (!testkit::writeFile(p.journal(), journal))
            return false;
    }
    *args = {command, p.folder};
    return true;
}

// A real process killed as it enters each call that changes the program folder or makes a
// change durable, one run per call: the folder must hold a runnable executable at that
// instant, and after the start-up recovery be all old or all new.
void TestInstallProcesses::killedProcessLeavesFolderWhole()
{
    QFETCH(QString, command);
    QFETCH(int, crashAfter);
    QFETCH(bool, done);
    QFETCH(QString, outcome);

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed");
    const QRegularExpression watched(QStringLiteral(
        "^(rename|renameat|renameat2|link|linkat|unlink|unlinkat|mkdir|mkdirat|rmdir|fsync|fdatasync|flock)$"));
    const auto expected = [&](const Snapshot &before) {
        const Snapshot after = afterStandardRelease(before);
        QList<QStringList> allowed;
        if (outcome != u"new")
            allowed.append(lines(before));
        if (outcome != u"old")
            allowed.append(lines(after));
        return allowed;
    };

    // One run traced to learn which of these calls the probe makes, and how often.
    QMap<QString, int> calls;
    {
        ProgramFolder p;
        const Snapshot before = snapshot(p.folder);
        QStringList args;
        QVERIFY(prepareKillRun(p, command, crashAfter, done, &args));
        const QString log = p.root.filePath(QStringLiteral("trace.log"));
        const ProbeResult traced = runProbe(args, {strace, QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
                                                   QStringLiteral("-e"), QStringLiteral("trace=/") + watched.pattern()});
        if (traced.exitCode != 0 && traced.output.contains(QStringLiteral("Operation not permitted")))
            QSKIP("strace may not trace here");
        QCOMPARE(traced.exitCode, 0);
        QVERIFY2(expected(before).contains(lines(snapshot(p.folder))), qPrintable(traced.output));
        static const QRegularExpression call(QStringLiteral("^(?:\\d+\\s+)?(\\w+)\\("));
        for (const QString &line : QString::fromUtf8(testkit::readAll(log)).split(u'\n')) {
            const QRegularExpressionMatch m = call.match(line);
            if (m.hasMatch() && watched.match(m.captured(1)).hasMatch())
                ++calls[m.captured(1)];
        }
    }
    QVERIFY(!calls.isEmpty());

    int points = 0;
    for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
        for (int n = 1; n <= it.value(); ++n) {
            const QString point = QStringLiteral("%1 #%2").arg(it.key()).arg(n);
            ProgramFolder p;
            const Snapshot before = snapshot(p.folder);
            QStringList args;
            QVERIFY(prepareKillRun(p, command, crashAfter, done, &args));
            const ProbeResult run = runProbe(args, {strace, QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                                    QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                                    QStringLiteral("inject=%1:signal=KILL:when=%2").arg(it.key()).arg(n)});
            QVERIFY2(run.killed, qPrintable(point + QStringLiteral(": not killed, ") + run.output));
            const QString broken = brokenAtInstant(p.folder, before);
            QVERIFY2(broken.isEmpty(), qPrintable(point + QStringLiteral(": ") + broken));

            const ProbeResult recovery = runProbe({QStringLiteral("recover"), p.folder});
            QCOMPARE(recovery.exitCode, 0);
            const QStringList now = lines(snapshot(p.folder));
            QVERIFY2(expected(before).contains(now),
                     qPrintable(point + QStringLiteral(", recovery said \"") + recovery.output + QStringLiteral("\": ")
                                + now.join(QStringLiteral("; "))));
            QCOMPARE(runProbe({QStringLiteral("recover"), p.folder}).output, QString());
            ++points;
        }
    }
    qInfo("%d kill points", points);
}

void TestInstallProcesses::secondInstanceLeavesLiveUpdateAlone_data()
{
    QTest::addColumn<QString>("pauseAt");

    QTest::newRow("downloading") << "staged";
    QTest::newRow("new Murabeth.dll in, the rest old") << "2";
    QTest::newRow("new Orvanta in, Tarsil.dat not yet") << "3";
}

// Two processes on one program folder: while the first stages or swaps, the second's start-up
// recovery and its own update leave the folder alone and say why; the first then finishes and
// reports what is on disk.
void TestInstallProcesses::secondInstanceLeavesLiveUpdateAlone()
{
    QFETCH(QString, pauseAt);

    ProgramFolder p;
    const Snapshot before = snapshot(p.folder);
    const QString source = layRelease(p.root.filePath(QStringLiteral("release")), standardRelease());
    QProcess first;
    first.start(QStringLiteral(ORVANTA_INSTALL_PROBE), {QStringLiteral("install"), p.folder, source, pauseAt});
    QVERIFY(first.waitForStarted());
    QByteArray said;
    while (!said.contains('\n') && first.waitForReadyRead(30000))
        said += first.readAllStandardOutput();
    QVERIFY2(said.startsWith("paused "), said.constData());
    const Snapshot live = snapshot(p.folder);

    const ProbeResult recovery = runProbe({QStringLiteral("recover"), p.folder});
    QCOMPARE(recovery.output, QStringLiteral("Recovery of an earlier update was left alone: ") + UpdateInstaller::kFolderBusy);
    const ProbeResult staging = runProbe({QStringLiteral("stage"), p.folder});
    QCOMPARE(staging.exitCode, 1);
    QCOMPARE(staging.output, UpdateInstaller::kFolderBusy);
    {
        // In this process too: a second lock on the folder is refused whatever opens it.
        UpdateInstaller second(p.folder);
        QString error;
        QVERIFY(!second.install(standardRelease().files, &error));
        QCOMPARE(error, UpdateInstaller::kFolderBusy);
        second.discardStaging();
    }
    QCOMPARE(lines(snapshot(p.folder)), lines(live));

    first.write("go on\n");
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(30000));
    const QStringList out = QString::fromLocal8Bit(first.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(out.value(out.size() - 1), QStringLiteral("Update installed"));
    QCOMPARE(lines(snapshot(p.folder)), lines(afterStandardRelease(before)));
    QCOMPARE(runProbe({QStringLiteral("recover"), p.folder}).output, QString());
}

QTEST_GUILESS_MAIN(TestInstallProcesses)

#include "tst_installprocesses.moc"
