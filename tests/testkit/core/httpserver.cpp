// The loopback test server: one request per connection, answered and then closed, in the
// way the route asks for, including the ways a hostile or broken server behaves.
#include "testkit/core/httpserver.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace testkit {

namespace {

// Applies only while the blank line that ends the head has not arrived.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qint64 kEndlessChunk = 64 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The status line and headers; a negative length leaves Content-Length out.
QByteArray head(int status, qint64 length, const QByteArray &extra = {})
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    // Without a length the client can take only the closing of the connection as the end of the
    // body, which Endless relies on.
    if (length >= 0)
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    return out + extra + "\r\n";
}

// One connection: reads one request head, then answers as its route says.
class Exchange : public QObject
{
public:
    using Answer = std::function<HttpServer::Route(const HttpServer::Request &)>;

    Exchange(QTcpSocket *socket, Answer answer, QObject *parent)
        : QObject(parent), m_socket(socket), m_answer(std::move(answer))
    {
        // Takes the socket over from the server, so that it is destroyed together with this
        // exchange.
        m_socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, &Exchange::readRequest);
        // Deletion is deferred because the socket is still emitting this signal and would be
        // destroyed with its owner. One closing may raise both signals; a repeated deleteLater
        // does no harm.
        connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(m_socket, &QTcpSocket::errorOccurred, this, &QObject::deleteLater);
    }

    ~Exchange() override
    {
        // Closing may emit signals; nothing of this half-destroyed object may hear them.
        m_socket->disconnect(this);
        m_drip.stop();
        m_socket->abort();
    }

private:
    // May run several times for one request: the pieces gather in m_in until the blank line shows
    // up.
    void readRequest()
    {
        // Read even after the answer, so that whatever else the client sends is discarded and does
        // not pile up in the socket.
        const QByteArray data = m_socket->readAll();
        if (m_answered)
            return;
        m_in += data;
        const qsizetype end = m_in.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_in.size() > kMaxHeadBytes)
                m_socket->abort();
            return;
        }
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below removes.
        const QList<QByteArray> lines = m_in.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() != 3) {
            m_socket->abort();
            return;
        }
        HttpServer::Request request;
        request.method = requestLine[0];
        QByteArray target = requestLine[1];
        // The query goes before decoding, so an encoded question mark stays in the path:
        // "/a%3Fb?x=1" becomes "/a?b".
        if (const qsizetype cut = target.indexOf('?'); cut >= 0)
            target.truncate(cut);
        request.path = QUrl::fromPercentEncoding(target);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Names are stored in lower case, so look them up that way. Lines without a colon, or
            // with nothing before it, are skipped.
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Set before the callback runs, so that data arriving meanwhile cannot start a second
        // answer.
        m_answered = true;
        m_in.clear();
        respond(m_answer(request));
    }

    void respond(const HttpServer::Route &route)
    {
        using Behaviour = HttpServer::Behaviour;
        switch (route.behaviour) {
        case Behaviour::Normal:
            m_socket->write(head(route.status, route.body.size()) + route.body);
            // Closes only once the buffered bytes are written; the disconnected signal then
            // deletes this exchange.
            m_socket->disconnectFromHost();
            break;
        case Behaviour::NeverAnswer:
            // The connection stays open until the client leaves or the server is destroyed.
            break;
        case Behaviour::Drip:
            // Announces the full length up front, so the client knows how much is still to come
            // while it waits.
            m_socket->write(head(route.status, route.body.size()));
            m_pending = route.body;
            connect(&m_drip, &QTimer::timeout, this, &Exchange::dripOne);
            m_drip.start(route.dripIntervalMs);
            break;
        case Behaviour::Endless:
            m_socket->write(head(route.status, -1));
            // A short body is padded with 'x' to 64 KiB; a longer one is kept whole.
            m_pending = route.body.isEmpty() ? QByteArray(kEndlessChunk, 'x') : route.body.leftJustified(kEndlessChunk, 'x');
            // Each time the socket gets rid of some bytes, the buffer is refilled, so the sending
            // goes on until the connection ends.
            connect(m_socket, &QTcpSocket::bytesWritten, this, &Exchange::writeEndless);
            writeEndless();
            break;
        case Behaviour::LongerThanSaid:
            // A 10-byte body is announced as 5. The body needs at least one byte for the answer to
            // exceed its length.
            m_socket->write(head(route.status, route.body.size() / 2) + route.body);
            m_socket->disconnectFromHost();
            break;
        case Behaviour::ShorterThanSaid:
            // A 10-byte body is announced as 21. The extra 1 makes even an empty body fall short.
            m_socket->write(head(route.status, route.body.size() * 2 + 1) + route.body);
            m_socket->disconnectFromHost();
            break;
        case Behaviour::Redirect: {
            // Any status outside 300 to 399 becomes 302, so a route need only set its target; 307
            // is kept.
            const int status = route.status >= 300 && route.status < 400 ? route.status : 302;
            m_socket->write(head(status, 0, "Location: " + route.redirectTo.toEncoded() + "\r\n"));
            m_socket->disconnectFromHost();
            break;
        }
        }
    }

    void dripOne()
    {
        // Checked before sending, so the close comes one tick after the last byte: a 3-byte body
        // closes on the fourth tick.
        if (m_pending.isEmpty()) {
            m_drip.stop();
            m_socket->disconnectFromHost();
            return;
        }
        m_socket->write(m_pending.left(1));
        m_pending.remove(0, 1);
    }

    // Tops the outgoing buffer up to one chunk only, so that a client that stops reading
    // never makes it grow.
    void writeEndless()
    {
        if (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < kEndlessChunk)
            m_socket->write(m_pending);
    }

    QTcpSocket *m_socket;
    Answer m_answer;
    QByteArray m_in;
    // Drip eats this from the front, while Endless sends it whole again and again.
    QByteArray m_pending;
    QTimer m_drip;
    bool m_answered = false;
};

} // namespace

HttpServer::HttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer()
{
    // Stops listening first, so no new exchange can appear. The list is a copy because each
    // deleted child removes itself from the parent's own list.
    m_server.close();
    const QObjectList open = m_connections.children();
    qDeleteAll(open);
}

bool HttpServer::listen()
{
    // Port 0 lets the system choose a free port, so port() and url() are useful only after this
    // has succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 HttpServer::port() const
{
    return m_server.serverPort();
}

QUrl HttpServer::url(const QString &path) const
{
    // `path` must begin with a slash. It is filled in last, so a "%20" in it is not mistaken for a
    // placeholder.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void HttpServer::setRoute(const QString &path, const Route &route)
{
    // Replaces an earlier route for the same path. Requests are matched in decoded form without
    // their query, so register "/a b", not "/a%20b".
    m_routes.insert(path, route);
}

void HttpServer::setRoute(const QString &path, const QByteArray &body)
{
    Route route;
    route.body = body;
    setRoute(path, route);
}

void HttpServer::removeRoute(const QString &path)
{
    m_routes.remove(path);
}

void HttpServer::serveFolder(const QString &urlPrefix, const QString &folder)
{
    // The closing slash keeps a prefix "/files" from matching "/filesystem/x". Only one folder is
    // served at a time; a later call replaces it.
    m_folderPrefix = urlPrefix.endsWith(u'/') ? urlPrefix : urlPrefix + u'/';
    m_folder = folder;
}

int HttpServer::requestCount(const QString &path) const
{
    // Requests that ended in a 404 count too, since they are recorded before any lookup.
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [&path](const Request &r) { return r.path == path; }));
}

void HttpServer::onNewConnection()
{
    // Takes every waiting connection, as one signal may stand for several. The exchanges belong to
    // m_connections, through which the destructor finds those still open.
    while (QTcpSocket *socket = m_server.nextPendingConnection())
        new Exchange(socket, [this](const Request &request) { return answerFor(request); }, &m_connections);
}

HttpServer::Route HttpServer::answerFor(const Request &request)
{
    // Recorded before the hook, which therefore sees this request counted. The lookup comes after
    // it, so the hook can still set or remove the route that answers.
    m_requests.append(request);
    if (onRequest)
        onRequest(request);
    if (const auto route = m_routes.constFind(request.path); route != m_routes.cend())
        return *route;
    if (!m_folderPrefix.isEmpty() && request.path.startsWith(m_folderPrefix)) {
        const QString name = request.path.mid(m_folderPrefix.size());
        // Only names directly in the folder are served. The path is already decoded, so an encoded
        // slash is refused as a plain one is.
        if (!name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..") {
            QFile file(m_folder + u'/' + name);
            // A file that cannot be opened falls through to the 404 below.
            if (Route found; file.open(QIODevice::ReadOnly)) {
                found.body = file.readAll();
                return found;
            }
        }
    }
    Route notFound;
    notFound.status = 404;
    notFound.body = QByteArrayLiteral("Not found\n");
    return notFound;
}

} // namespace testkit
