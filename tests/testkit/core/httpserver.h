// A small HTTP/1.1 server on 127.0.0.1 for tests: serves given bytes or a folder, and can
// misbehave on purpose (never answer, drip, send without end, lie about the length,
// redirect). Runs on the test's own event loop.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

namespace testkit {

class HttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Behaviour {
        Normal,          // status, Content-Length, body
        NeverAnswer,     // accepts the connection and reads, never writes
        Drip,            // headers, then one body byte every dripIntervalMs
        Endless,         // headers without a length, then bytes until the client leaves
        LongerThanSaid,  // Content-Length says less than the body it sends
        ShorterThanSaid, // Content-Length says more, then the connection closes
        Redirect,        // 302 to `redirectTo`
    };

    struct Route
    {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Normal;
        QUrl redirectTo;
        int dripIntervalMs = 500;
    };

    explicit HttpServer(QObject *parent = nullptr);
    ~HttpServer() override;

    // Listens on 127.0.0.1 at a free port; false when it cannot.
    bool listen();
    quint16 port() const;
    // http://127.0.0.1:<port><path>
    QUrl url(const QString &path) const;

    // What a GET of that path answers; unknown paths answer 404 unless a folder serves them.
    void setRoute(const QString &path, const Route &route);
    void setRoute(const QString &path, const QByteArray &body);
    void removeRoute(const QString &path);
    // What is set for that path; a default Route when nothing is.
    Route route(const QString &path) const { return m_routes.value(path); }
    // Paths under `urlPrefix` are read from `folder` (bare names only) when no route matches.
    void serveFolder(const QString &urlPrefix, const QString &folder);

    struct Request
    {
        QByteArray method;
        QString path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };
    // Every request received, in order.
    QList<Request> requests() const { return m_requests; }
    int requestCount(const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    // Runs for each request before it is answered, e.g. to change what later ones get.
    std::function<void(const Request &)> onRequest;

private:
    // Implementation's own members follow; the helper owns them.
    void onNewConnection();
    // Records the request and picks its answer.
    Route answerFor(const Request &request);
    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QString m_folderPrefix;
    QString m_folder;
    QList<Request> m_requests;
    // Parent of every open connection, so that none outlives the server.
    QObject m_connections;
};

} // namespace testkit
