// Bounded HTTP(S) transfers for the updater: a server that never answers, drips or sends
// without end cannot hold the program, and no body is read past its bound.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

struct FetchLimits
{
    qint64 maxBytes = 0;       // a body longer than this is refused (announced or received);
                               // 0: exactBytes bounds it, and without that only an empty body passes
    int stallMs = 10000;       // no progress for this long, connecting included: failed
    int totalMs = 0;           // 0: no overall limit
    qint64 exactBytes = -1;    // >= 0: the body must be exactly this long
    // When the whole fetch, connecting included, must have ended; shared by the fetches of
    // one check. Forever: none.
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
};

// One GET with the given User-Agent through the system's proxy settings. Redirects are
// followed only to the same scheme, host and port; past one, the length the reply announces
// is not trusted, only the limits. The body goes to `sink` as it arrives when one is given,
// else it is kept in memory; a file sink is flushed before the fetch succeeds. An unbuffered
// file sink sees each write fail where it fails.
class HttpFetch : public QObject
{
    Q_OBJECT

public:
    HttpFetch(QNetworkAccessManager &network, const QUrl &url, const QString &agent, const FetchLimits &limits,
              QIODevice *sink = nullptr, QObject *parent = nullptr);
    ~HttpFetch() override;

    void start();
    // Stops at once; finished() follows with the error "cancelled".
    void cancel();

    bool isFinished() const { return m_finished; }
    bool succeeded() const { return m_finished && m_error.isEmpty(); }
    // Why it failed, one line for the log and the wizard; empty on success.
    QString errorText() const { return m_error; }
    QByteArray body() const { return m_body; }
    qint64 received() const { return m_received; }
    // SHA-256 (32 raw bytes) of the whole body, once it succeeded.
    QByteArray sha256() const { return m_sha256; }

signals:
    void progress(qint64 received, qint64 total); // total is -1 when unknown
    void finished();

private:
    // Implementation's own members follow; the helper owns them.
    void fail(const QString &error);
    void succeed();
    void readAvailable();
    void headersArrived();
    void replyFinished();
    void finishLater();
    void failOutOfTime();
    // Every byte to the sink, or failed with the reason it was refused.
    bool writeToSink(const QByteArray &data);
    bool flushSink();
    void failToSave(int systemError);
    // The most body bytes that may arrive: maxBytes, or exactBytes when that is smaller or
    // maxBytes is unset.
    qint64 bound() const;
    // "host:port" of the address asked for, for messages.
    QString server() const;
    // The Content-Length the server gave, -1 when unknown or no longer to be trusted.
    qint64 announcedLength() const;

    QNetworkAccessManager &m_network;
    QUrl m_url;
    QString m_agent;
    FetchLimits m_limits;
    QIODevice *m_sink = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_stallTimer;
    QTimer m_totalTimer;
    QTimer m_deadlineTimer;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QByteArray m_body;
    QByteArray m_sha256;
    qint64 m_received = 0;
    QString m_error;
    bool m_finished = false;
    bool m_answered = false; // the server has sent its headers or any byte
    bool m_redirected = false;
    int m_errorStatus = 0;   // a status other than 2xx, reported once the reply ends
};

// Runs one fetch to its end on a local event loop that leaves user input waiting but lets
// windows repaint. The body, or nothing with *error set.
std::optional<QByteArray> fetchBlocking(QNetworkAccessManager &network, const QUrl &url, const QString &agent,
                                        const FetchLimits &limits, QString *error);
