// A real nginx on 127.0.0.1 for tests that need a server's own ways (keep-alive, redirect
// pages with a body) rather than the loopback server's: run as the test's own process, with
// its configuration, pid, logs and temporary folders in a temporary folder of its own, and
// killed when the object goes, or with the test process should that die first.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace testkit {

class NginxServer
{
public:
    NginxServer();
    ~NginxServer();
    NginxServer(const NginxServer &) = delete;
    NginxServer &operator=(const NginxServer &) = delete;

    // The nginx program, or empty when it is not installed (a test then skips).
    static QString program();

    // Serves `folder` as the site's root, with `serverConfig` (directives such as rewrite
    // rules) added to the server block, at a free port. False, with `why`, when it does not
    // come up.
    bool start(const QString &folder, const QString &serverConfig, QString *why);
    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port><path>
    QUrl url(const QString &path) const;
    // What nginx wrote to its error log, for a failure's message.
    QString errorLog() const;

private:
    bool startAt(quint16 port, const QString &folder, const QString &serverConfig, QString *why);
    void stop();

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace testkit
