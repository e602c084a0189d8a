// Bounded HTTP(S) transfers: one GET watched by a stall timer, an optional overall timer and
// an optional deadline shared with other fetches, its body counted, hashed and cut off at its
// bound as it arrives.
#include "update/httpfetch.h"

#include <QEventLoop>
#include <QFileDevice>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cerrno>

namespace {

// What Qt may hold for us between two reads: the body is taken in pieces of at most this,
// so an endless or oversized body never piles up in memory.
constexpr qint64 kReadBufferBytes = 64 * 1024;
constexpr int kMaxRedirects = 5;

// The proxy settings of the system (environment, desktop settings) for every transfer of
// the program. Set once: it is a process-wide setting.
void useSystemProxy()
{
    static const bool once = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return true;
    }();
    Q_UNUSED(once);
}

QString seconds(int ms)
{
    return ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(ms / 1000.0, 'g', 3);
}

} // namespace

HttpFetch::HttpFetch(QNetworkAccessManager &network, const QUrl &url, const QString &agent, const FetchLimits &limits,
                     QIODevice *sink, QObject *parent)
    : QObject(parent), m_network(network), m_url(url), m_agent(agent), m_limits(limits), m_sink(sink)
{
    m_stallTimer.setSingleShot(true);
    m_totalTimer.setSingleShot(true);
    connect(&m_stallTimer, &QTimer::timeout, this, [this] {
        fail(m_answered ? QStringLiteral("the transfer from %1 stopped for %2 s").arg(server(), seconds(m_limits.stallMs))
                        : QStringLiteral("no answer from %1 within %2 s").arg(server(), seconds(m_limits.stallMs)));
    });
    connect(&m_totalTimer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the transfer from %1 took longer than %2 s").arg(server(), seconds(m_limits.totalMs)));
    });
    m_deadlineTimer.setSingleShot(true);
    m_deadlineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deadlineTimer, &QTimer::timeout, this, &HttpFetch::failOutOfTime);
}

HttpFetch::~HttpFetch()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpFetch::start()
{
    if (m_finished || m_reply)
        return;
    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || m_url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        fail(QStringLiteral("not an http or https address: %1").arg(m_url.toDisplayString()));
        return;
    }
    // What an earlier fetch of the same check left may be nothing: then no connection is made.
    if (!m_limits.deadline.isForever() && m_limits.deadline.hasExpired()) {
        failOutOfTime();
        return;
    }
    useSystemProxy();

    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_agent);
    // Asking for the body as it lies on the server keeps Qt from inflating a compressed one:
    // the length bounds and the hash then apply to the very bytes that were signed.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);

    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpFetch::headersArrived);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::readAvailable);
    connect(m_reply, &QNetworkReply::redirected, this, [this] {
        m_redirected = true;
        m_stallTimer.start();
    });
    connect(m_reply, &QNetworkReply::finished, this, &HttpFetch::replyFinished);
    m_stallTimer.start(qMax(1, m_limits.stallMs));
    if (m_limits.totalMs > 0)
        m_totalTimer.start(m_limits.totalMs);
    if (!m_limits.deadline.isForever())
        m_deadlineTimer.start(std::chrono::milliseconds(qMax<qint64>(1, m_limits.deadline.remainingTime())));
}

void HttpFetch::failOutOfTime()
{
    fail(m_answered ? QStringLiteral("the transfer from %1 did not end in time").arg(server())
                    : QStringLiteral("no answer from %1 in time").arg(server()));
}

void HttpFetch::cancel()
{
    fail(QStringLiteral("cancelled"));
}

qint64 HttpFetch::bound() const
{
    if (m_limits.exactBytes >= 0 && (m_limits.maxBytes <= 0 || m_limits.exactBytes < m_limits.maxBytes))
        return m_limits.exactBytes;
    return qMax<qint64>(0, m_limits.maxBytes);
}

QString HttpFetch::server() const
{
    const int defaultPort = m_url.scheme().toLower() == u"https" ? 443 : 80;
    return QStringLiteral("%1:%2").arg(m_url.host()).arg(m_url.port(defaultPort));
}

qint64 HttpFetch::announcedLength() const
{
    // After a redirect on a kept-alive connection Qt (6.4) sometimes hands the redirect
    // page's headers over again once it has cleared them, so the final reply announces that
    // page's length. The bounds, the exact size and the hash still hold the body.
    if (!m_reply || m_redirected)
        return -1;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

void HttpFetch::headersArrived()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Redirects are Qt's to follow or refuse; their headers say nothing about the body.
    if (!status.isValid())
        return;
    if (status.toInt() >= 300 && status.toInt() < 400) {
        m_redirected = true;
        return;
    }
    m_answered = true;
    m_stallTimer.start();
    if (status.toInt() < 200 || status.toInt() >= 300) {
        // Failed when the reply ends, which follows the short error page at once. Aborting
        // here would race Qt's own report of the error status.
        m_errorStatus = status.toInt();
        return;
    }
    const qint64 announced = announcedLength();
    if (announced > bound())
        fail(QStringLiteral("the response is longer than %1 bytes").arg(bound()));
    else if (announced >= 0 && m_limits.exactBytes >= 0 && announced != m_limits.exactBytes)
        fail(QStringLiteral("the response is %1 bytes, not %2").arg(announced).arg(m_limits.exactBytes));
}

void HttpFetch::readAvailable()
{
    while (!m_finished && m_reply && m_reply->bytesAvailable() > 0) {
        const QByteArray data = m_reply->read(kReadBufferBytes);
        if (data.isEmpty())
            break;
        m_answered = true;
        if (m_received + data.size() > bound()) {
            fail(m_errorStatus ? QStringLiteral("HTTP %1").arg(m_errorStatus)
                               : QStringLiteral("the response is longer than %1 bytes").arg(bound()));
            return;
        }
        m_stallTimer.start();
        if (m_errorStatus) {
            // An error page is counted against the bound, never kept.
            m_received += data.size();
            continue;
        }
        if (m_sink) {
            if (!writeToSink(data))
                return;
        } else {
            m_body += data;
        }
        m_hash.addData(data);
        m_received += data.size();
        emit progress(m_received, announcedLength());
    }
}

bool HttpFetch::writeToSink(const QByteArray &data)
{
    qint64 written = 0;
    while (written < data.size()) {
        // A short write (the disk filled, a size limit) carries no reason; writing the rest
        // makes the system give it.
        errno = 0;
        const qint64 chunk = m_sink->write(data.constData() + written, data.size() - written);
        if (chunk <= 0) {
            failToSave(errno);
            return false;
        }
        written += chunk;
    }
    return true;
}

bool HttpFetch::flushSink()
{
    // A buffered file may still hold the end of the body: it is not saved until written out.
    auto *file = qobject_cast<QFileDevice *>(m_sink);
    if (!file)
        return true;
    errno = 0;
    if (file->flush())
        return true;
    failToSave(errno);
    return false;
}

void HttpFetch::failToSave(int systemError)
{
    // A QFile that wrote only part of its buffer keeps no reason of its own ("Unknown error"),
    // though the system gave one for the rest.
    const QString reason = systemError != 0 ? qt_error_string(systemError) : m_sink->errorString();
    fail(QStringLiteral("cannot save the download: %1").arg(reason));
}

void HttpFetch::replyFinished()
{
    if (m_finished || !m_reply)
        return;
    readAvailable();
    if (m_finished)
        return;

    const QNetworkReply::NetworkError error = m_reply->error();
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (error == QNetworkReply::InsecureRedirectError) {
        fail(QStringLiteral("redirect to another server refused"));
        return;
    }
    if (error == QNetworkReply::TooManyRedirectsError) {
        fail(QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
        return;
    }
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300)) {
        fail(QStringLiteral("HTTP %1").arg(status.toInt()));
        return;
    }
    switch (error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::ConnectionRefusedError:
        fail(QStringLiteral("connection refused by %1").arg(server()));
        return;
    case QNetworkReply::RemoteHostClosedError:
        fail(m_answered ? QStringLiteral("%1 closed the connection early").arg(server())
                        : QStringLiteral("%1 closed the connection without an answer").arg(server()));
        return;
    case QNetworkReply::HostNotFoundError:
        fail(QStringLiteral("server %1 not found").arg(m_url.host()));
        return;
    case QNetworkReply::SslHandshakeFailedError:
        fail(QStringLiteral("no secure connection to %1: %2").arg(server(), m_reply->errorString()));
        return;
    default:
        fail(m_reply->errorString());
        return;
    }

    // A connection that closes before the announced length is a cut transfer, even where
    // the HTTP layer lets it pass.
    const qint64 announced = announcedLength();
    if (announced >= 0 && m_received != announced) {
        fail(QStringLiteral("the connection closed after %1 of %2 bytes").arg(m_received).arg(announced));
        return;
    }
    if (m_limits.exactBytes >= 0 && m_received != m_limits.exactBytes) {
        fail(QStringLiteral("the response is %1 bytes, not %2").arg(m_received).arg(m_limits.exactBytes));
        return;
    }
    if (!flushSink())
        return;
    succeed();
}

void HttpFetch::finishLater()
{
    m_finished = true;
    m_stallTimer.stop();
    m_totalTimer.stop();
    m_deadlineTimer.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // Queued, so that a caller who connects after start() or cancel() still hears of it.
    QMetaObject::invokeMethod(this, &HttpFetch::finished, Qt::QueuedConnection);
}

void HttpFetch::fail(const QString &error)
{
    if (m_finished)
        return;
    m_error = error.isEmpty() ? QStringLiteral("failed") : error;
    m_body.clear();
    finishLater();
}

void HttpFetch::succeed()
{
    if (m_finished)
        return;
    m_sha256 = m_hash.result();
    finishLater();
}

std::optional<QByteArray> fetchBlocking(QNetworkAccessManager &network, const QUrl &url, const QString &agent,
                                        const FetchLimits &limits, QString *error)
{
    HttpFetch fetch(network, url, agent, limits);
    QEventLoop loop;
    QObject::connect(&fetch, &HttpFetch::finished, &loop, &QEventLoop::quit);
    fetch.start();
    // Windows keep repainting meanwhile, but no click or key acts before the answer.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!fetch.succeeded()) {
        if (error)
            *error = fetch.errorText();
        return std::nullopt;
    }
    if (error)
        error->clear();
    return fetch.body();
}
