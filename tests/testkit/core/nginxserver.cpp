// The test's own nginx: one process (no master, no daemon), everything it writes kept in its
// temporary folder, the system's configuration never read.
#include "testkit/core/nginxserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace testkit {

namespace {

// Runs nginx as a child process and reports success only once a TCP connection to its port has
// been accepted. start() picks a free port and hands it to startAt(), which writes the
// configuration, launches the process and polls it. A failed attempt is torn down by stop() before
// the next, and the error log decides whether another port is worth trying. m_port is non-zero
// only after a successful start.
constexpr int kAttempts = 5;
// Bounds the process launch and the wait for the port separately, so one attempt may use it twice.
constexpr int kComeUpMs = 10000;

QString quoted(const QString &path)
{
    return u'"' + path + u'"';
}

// A port nobody listens on now; another process may still take it before nginx does, which
// start() meets by trying again.
quint16 freePort()
{
    // The probe closes when the function returns, which frees the port for nginx; 0 means no port
    // could be had.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// The temporary folders this nginx was built to use (under /var/lib for Debian's), each
// moved into `dir`: only those of modules it has, as a directive of a missing module fails.
QString temporaryFolders(const QString &program, const QString &dir)
{
    QProcess version;
    version.start(program, {QStringLiteral("-V")});
    version.waitForFinished(5000);
    // nginx prints its -V output on standard error. If the program gives nothing, no option
    // matches and no directives are added.
    const QString built = QString::fromLocal8Bit(version.readAllStandardError() + version.readAllStandardOutput());
    QString directives;
    const QRegularExpression option(QStringLiteral("--http-([a-z-]+)-temp-path="));
    for (auto match = option.globalMatch(built); match.hasNext();) {
        const QString kind = match.next().captured(1);
        QString name = kind;
        // Options use hyphens and directives underscores: --http-client-body-temp-path= captures
        // "client-body", giving client_body_temp_path with the folder "client-body" under `dir`.
        name.replace(u'-', u'_');
        directives += QStringLiteral("    %1_temp_path %2;\n").arg(name, quoted(dir + u'/' + kind));
    }
    return directives;
}

} // namespace

NginxServer::NginxServer() = default;

NginxServer::~NginxServer()
{
    stop();
}

QString NginxServer::program()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (!onPath.isEmpty())
        return onPath;
    // The sbin folders are often missing from an ordinary user's PATH, so they are searched by
    // name.
    return QStandardPaths::findExecutable(QStringLiteral("nginx"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/local/sbin")});
}

QUrl NginxServer::url(const QString &path) const
{
    // The path goes in last, so an escape such as %20 in it is not taken for a placeholder.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QString NginxServer::errorLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("error.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

bool NginxServer::start(const QString &folder, const QString &serverConfig, QString *why)
{
    if (!m_dir.isValid()) {
        *why = QStringLiteral("no temporary folder for nginx");
        return false;
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const quint16 port = freePort();
        if (port != 0 && startAt(port, folder, serverConfig, why))
            return true;
        stop();
        // Only a port clash is worth a retry; a bad directive, say, would fail the same way on
        // every port.
        if (!errorLog().contains(QStringLiteral("Address already in use")))
            return false;
    }
    return false;
}

bool NginxServer::startAt(quint16 port, const QString &folder, const QString &serverConfig, QString *why)
{
    const QString program = NginxServer::program();
    const QString dir = m_dir.path();
    // Removes the previous attempt's log, or an old "Address already in use" would make start()
    // retry after an unrelated failure.
    QFile::remove(m_dir.filePath(QStringLiteral("error.log")));
    // The arg() calls fill the lowest remaining placeholders: %1 to %4, then the port as %5, then
    // %6 and %7 together. With serverConfig in the last call, a percent sign and digit in it stay
    // as written.
    const QString config = QStringLiteral(
                               "daemon off;\n"
                               "master_process off;\n"
                               "worker_processes 1;\n"
                               "pid %1;\n"
                               "error_log %2;\n"
                               "events { worker_connections 64; }\n"
                               "http {\n"
                               "    access_log %3;\n"
                               "    default_type application/octet-stream;\n"
                               "%4"
                               "    server {\n"
                               "        listen 127.0.0.1:%5;\n"
                               "        root %6;\n"
                               "%7\n"
                               "    }\n"
                               "}\n")
                               .arg(quoted(dir + QStringLiteral("/nginx.pid")), quoted(dir + QStringLiteral("/error.log")),
                                    quoted(dir + QStringLiteral("/access.log")), temporaryFolders(program, dir))
                               .arg(port)
                               .arg(quoted(folder), serverConfig);
    const QString configPath = m_dir.filePath(QStringLiteral("nginx.conf"));
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config.toUtf8()) < 0) {
        *why = QStringLiteral("cannot write %1").arg(configPath);
        return false;
    }
    // Flushes the buffered text to disk before nginx reads it.
    file.close();

    // Should the test process die, nginx goes with it instead of holding the port.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // -e sets the log used before the configuration is read, so early errors also reach
    // errorLog().
    m_process.start(program, {QStringLiteral("-p"), dir + u'/', QStringLiteral("-c"), configPath, QStringLiteral("-e"),
                              dir + QStringLiteral("/error.log")});
    if (!m_process.waitForStarted(kComeUpMs)) {
        *why = QStringLiteral("nginx did not start: %1").arg(m_process.errorString());
        return false;
    }
    const QDeadlineTimer comeUp(kComeUpMs);
    while (!comeUp.hasExpired()) {
        // waitForFinished(0) lets QProcess notice an exit without an event loop; state() alone
        // could still say Running.
        if (m_process.state() != QProcess::Running || m_process.waitForFinished(0)) {
            *why = QStringLiteral("nginx ended: %1").arg(errorLog());
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(200)) {
            m_port = port;
            return true;
        }
        // A refused connection returns at once, so the pause keeps the loop from spinning.
        QThread::msleep(20);
    }
    *why = QStringLiteral("nginx did not listen on port %1: %2").arg(port).arg(errorLog());
    return false;
}

void NginxServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits for the exit, so that the same QProcess can be started again and the log is no
        // longer being written.
        m_process.waitForFinished(5000);
    }
    m_port = 0;
}

} // namespace testkit
