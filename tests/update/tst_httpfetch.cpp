// Bounded transfers against the loopback server: what a good server sends arrives whole and
// hashed, and every way a server can be slow, silent, too generous or redirect elsewhere
// ends the fetch with a reason instead of holding it or filling memory.
#include "update/httpfetch.h"

#include "testkit/core/files.h"
#include "testkit/core/httpserver.h"
#include "testkit/core/nginxserver.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <optional>

using testkit::HttpServer;
using Behaviour = HttpServer::Behaviour;

namespace {

// Far above any limit the rows set: a fetch still running after this has hung.
constexpr int kHangMs = 10000;

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

FetchLimits limits(qint64 maxBytes, qint64 exactBytes = -1, int stallMs = 5000, int totalMs = 0)
{
    FetchLimits l;
    l.maxBytes = maxBytes;
    l.exactBytes = exactBytes;
    l.stallMs = stallMs;
    l.totalMs = totalMs;
    return l;
}

HttpServer::Route route(Behaviour behaviour, const QByteArray &body, int status = 200, int dripIntervalMs = 500)
{
    HttpServer::Route r;
    r.status = status;
    r.body = body;
    r.behaviour = behaviour;
    r.dripIntervalMs = dripIntervalMs;
    return r;
}

// Starts the fetch and waits for its end: false when it hangs or ends more than once.
bool runToEnd(HttpFetch &fetch)
{
    QSignalSpy finished(&fetch, &HttpFetch::finished);
    fetch.start();
    if (!finished.wait(kHangMs))
        return false;
    QTest::qWait(50);
    return finished.size() == 1 && fetch.isFinished();
}

} // namespace

class HttpFetchTest : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_network;
    const QString m_agent = QStringLiteral("OrvantaTest/1.0");

private slots:
    void transfer_data()
    {
        QTest::addColumn<HttpServer::Route>("route");
        QTest::addColumn<FetchLimits>("limits");
        QTest::addColumn<QString>("error"); // a part of the error text; empty: must succeed

        const QByteArray body = randomBytes(1000);
        QTest::newRow("normal body") << route(Behaviour::Normal, body) << limits(4096) << QString();
        QTest::newRow("empty body") << route(Behaviour::Normal, {}) << limits(4096) << QString();
        QTest::newRow("body exactly at maxBytes") << route(Behaviour::Normal, body) << limits(1000) << QString();
        QTest::newRow("404") << route(Behaviour::Normal, "gone", 404) << limits(4096) << QStringLiteral("HTTP 404");
        QTest::newRow("500") << route(Behaviour::Normal, "oops", 500) << limits(4096) << QStringLiteral("HTTP 500");
        QTest::newRow("announced length over maxBytes")
            << route(Behaviour::Normal, body) << limits(999) << QStringLiteral("the response is longer than 999 bytes");
        QTest::newRow("endless body stops at maxBytes") << route(Behaviour::Endless, {}) << limits(200000)
                                                        << QStringLiteral("the response is longer than 200000 bytes");
        QTest::newRow("exactly exactBytes") << route(Behaviour::Normal, randomBytes(64)) << limits(0, 64) << QString();
        QTest::newRow("longer than exactBytes") << route(Behaviour::Normal, randomBytes(65)) << limits(0, 64)
                                                << QStringLiteral("the response is longer than 64 bytes");
        QTest::newRow("shorter than exactBytes") << route(Behaviour::Normal, randomBytes(63)) << limits(4096, 64)
                                                 << QStringLiteral("the response is 63 bytes, not 64");
        QTest::newRow("maxBytes unset without exactBytes") << route(Behaviour::Normal, "x") << limits(0)
                                                           << QStringLiteral("longer than 0 bytes");
        // The server says half the length it sends: the HTTP layer keeps the said half,
        // which must not pass for the whole.
        QTest::newRow("longer than said, exact size expected")
            << route(Behaviour::LongerThanSaid, randomBytes(64)) << limits(0, 64) << QStringLiteral("32 bytes, not 64");
        QTest::newRow("connection closed before the said length")
            << route(Behaviour::ShorterThanSaid, body) << limits(4096) << QStringLiteral("closed");
        QTest::newRow("never answers") << route(Behaviour::NeverAnswer, body) << limits(4096, -1, 300)
                                       << QStringLiteral("no answer from 127.0.0.1:");
        QTest::newRow("drip slower than the stall limit")
            << route(Behaviour::Drip, "abcdef", 200, 1000) << limits(4096, -1, 300)
            << QStringLiteral("stopped for 0.3 s");
        QTest::newRow("drip within the stall limit, over the total")
            << route(Behaviour::Drip, QByteArray(100, 'd'), 200, 40) << limits(4096, -1, 1000, 500)
            << QStringLiteral("took longer than 0.5 s");
        QTest::newRow("drip within both limits")
            << route(Behaviour::Drip, "abc", 200, 50) << limits(4096, -1, 2000, 8000) << QString();
    }

    void transfer()
    {
        QFETCH(HttpServer::Route, route);
        QFETCH(FetchLimits, limits);
        QFETCH(QString, error);
        HttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/f"), route);

        HttpFetch fetch(m_network, server.url(QStringLiteral("/f")), m_agent, limits);
        qint64 mostReceived = 0;
        connect(&fetch, &HttpFetch::progress, this, [&](qint64 received, qint64) { mostReceived = received; });
        QVERIFY(runToEnd(fetch));

        if (error.isEmpty()) {
            QVERIFY2(fetch.succeeded(), qPrintable(fetch.errorText()));
            QCOMPARE(fetch.body(), route.body);
            QCOMPARE(fetch.received(), route.body.size());
            QCOMPARE(fetch.sha256(), QCryptographicHash::hash(route.body, QCryptographicHash::Sha256));
        } else {
            QVERIFY(!fetch.succeeded());
            QVERIFY2(fetch.errorText().contains(error), qPrintable(fetch.errorText()));
            QVERIFY(fetch.body().isEmpty());
            QVERIFY(fetch.sha256().isEmpty());
        }
        // Nothing past the bound is ever taken in, endless body included.
        const qint64 bound = limits.exactBytes >= 0 && (limits.maxBytes == 0 || limits.exactBytes < limits.maxBytes)
            ? limits.exactBytes
            : limits.maxBytes;
        QVERIFY(fetch.received() <= bound);
        QVERIFY(mostReceived <= bound);
    }

    void deadline_data()
    {
        QTest::addColumn<HttpServer::Route>("route");
        QTest::addColumn<int>("deadlineMs"); // from the fetch's start
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("requests");   // how many reached the server

        QTest::newRow("spent before the start") << route(Behaviour::Normal, "abc") << 0
                                                << QStringLiteral("no answer from 127.0.0.1:%1 in time") << 0;
        QTest::newRow("silent server") << route(Behaviour::NeverAnswer, {}) << 300
                                       << QStringLiteral("no answer from 127.0.0.1:%1 in time") << 1;
        QTest::newRow("drip inside the stall limit") << route(Behaviour::Drip, QByteArray(100, 'd'), 200, 30) << 500
                                                     << QStringLiteral("the transfer from 127.0.0.1:%1 did not end in time") << 1;
        QTest::newRow("done before it") << route(Behaviour::Drip, "abc", 200, 30) << 5000 << QString() << 1;
    }

    // A deadline the caller gives covers the whole fetch, connecting included; the stall
    // limit (far away here) is not what ends it.
    void deadline()
    {
        QFETCH(HttpServer::Route, route);
        QFETCH(int, deadlineMs);
        QFETCH(QString, error);
        QFETCH(int, requests);
        HttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/f"), route);

        FetchLimits l = limits(4096, -1, 8000);
        l.deadline = QDeadlineTimer(deadlineMs);
        QTest::qWait(10);
        HttpFetch fetch(m_network, server.url(QStringLiteral("/f")), m_agent, l);
        QVERIFY(runToEnd(fetch));
        QTest::qWait(100); // a connection made anyway would have arrived by now
        QCOMPARE(server.requestCount(QStringLiteral("/f")), requests);
        if (error.isEmpty()) {
            QVERIFY2(fetch.succeeded(), qPrintable(fetch.errorText()));
            QCOMPARE(fetch.body(), route.body);
        } else {
            QCOMPARE(fetch.errorText(), error.arg(server.port()));
        }
    }

    void sink_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("writable sink") << true;
        QTest::newRow("sink that refuses writes") << false;
    }

    // A body bigger than one read goes to the sink piece by piece, none of it kept in memory.
    void sink()
    {
        QFETCH(bool, writable);
        const QByteArray body = randomBytes(300 * 1024);
        HttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/big"), body);

        QBuffer buffer;
        QVERIFY(buffer.open(writable ? QIODevice::WriteOnly : QIODevice::ReadOnly));
        if (!writable)
            QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        HttpFetch fetch(m_network, server.url(QStringLiteral("/big")), m_agent, limits(body.size()), &buffer);
        QVERIFY(runToEnd(fetch));

        QVERIFY(fetch.body().isEmpty());
        if (writable) {
            QVERIFY2(fetch.succeeded(), qPrintable(fetch.errorText()));
            QCOMPARE(buffer.data(), body);
            QCOMPARE(fetch.sha256(), QCryptographicHash::hash(body, QCryptographicHash::Sha256));
        } else {
            QVERIFY(!fetch.succeeded());
            QVERIFY2(fetch.errorText().startsWith(QStringLiteral("cannot save the download")), qPrintable(fetch.errorText()));
        }
    }

    void sinkFailure_data()
    {
        QTest::addColumn<QString>("sink");        // "full disk": /dev/full; else a file under a size limit
        QTest::addColumn<bool>("unbuffered");
        QTest::addColumn<qsizetype>("bodyBytes");
        QTest::addColumn<QString>("reason");      // the system's own words for the failure

        // Small enough to sit in a buffered file's buffer until the end.
        QTest::newRow("full disk, buffered, small body") << "full disk" << false << qsizetype(1000)
                                                         << qt_error_string(ENOSPC);
        QTest::newRow("full disk, buffered, big body") << "full disk" << false << qsizetype(300 * 1024)
                                                       << qt_error_string(ENOSPC);
        QTest::newRow("full disk, unbuffered") << "full disk" << true << qsizetype(300 * 1024)
                                               << qt_error_string(ENOSPC);
        // The limit falls inside a write: the system takes part of it, then refuses.
        QTest::newRow("size limit reached in a write, unbuffered")
            << "size limit" << true << qsizetype(300 * 1024) << qt_error_string(EFBIG);
        QTest::newRow("size limit reached in a write, buffered")
            << "size limit" << false << qsizetype(300 * 1024) << qt_error_string(EFBIG);
        QTest::newRow("size limit reached in the last flush, buffered")
            << "size limit" << false << qsizetype(5000) << qt_error_string(EFBIG);
    }

    // A sink that cannot take the body fails the fetch with the system's reason, never
    // "Unknown error", and never passes for a finished download.
    void sinkFailure()
    {
        QFETCH(QString, sink);
        QFETCH(bool, unbuffered);
        QFETCH(qsizetype, bodyBytes);
        QFETCH(QString, reason);
        const QByteArray body = randomBytes(bodyBytes);
        HttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/f"), body);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(sink == u"full disk" ? QStringLiteral("/dev/full") : dir.filePath(QStringLiteral("download")));
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | (unbuffered ? QIODevice::Unbuffered : QIODevice::NotOpen);
        QVERIFY2(file.open(mode), qPrintable(file.errorString()));
        std::optional<testkit::FileSizeLimit> limit;
        if (sink == u"size limit") {
            limit.emplace(qMin<qsizetype>(100 * 1000, bodyBytes / 2) + 1);
            QVERIFY(limit->isActive());
        }

        HttpFetch fetch(m_network, server.url(QStringLiteral("/f")), m_agent, limits(body.size()), &file);
        QVERIFY(runToEnd(fetch));
        limit.reset();
        QVERIFY(!fetch.succeeded());
        QCOMPARE(fetch.errorText(), QStringLiteral("cannot save the download: %1").arg(reason));
    }

    void redirect_data()
    {
        QTest::addColumn<QString>("target"); // where /r points: "same", "other port", "other host", "https", "loop"
        QTest::addColumn<QString>("error");

        QTest::newRow("to the same server") << QStringLiteral("same") << QString();
        QTest::newRow("to another port") << QStringLiteral("other port") << QStringLiteral("redirect to another server refused");
        QTest::newRow("to another host name") << QStringLiteral("other host") << QStringLiteral("redirect to another server refused");
        QTest::newRow("to another scheme") << QStringLiteral("https") << QStringLiteral("redirect to another server refused");
        QTest::newRow("to itself") << QStringLiteral("loop") << QStringLiteral("more than 5 redirects");
    }

    void redirect()
    {
        QFETCH(QString, target);
        QFETCH(QString, error);
        HttpServer server;
        HttpServer other;
        QVERIFY(server.listen());
        QVERIFY(other.listen());
        const QByteArray body = "the file";
        server.setRoute(QStringLiteral("/f"), body);
        other.setRoute(QStringLiteral("/f"), body);

        HttpServer::Route redirect = route(Behaviour::Redirect, {}, 302);
        if (target == u"same")
            redirect.redirectTo = server.url(QStringLiteral("/f"));
        else if (target == u"other port")
            redirect.redirectTo = other.url(QStringLiteral("/f"));
        else if (target == u"other host")
            redirect.redirectTo = QUrl(QStringLiteral("http://localhost:%1/f").arg(server.port()));
        else if (target == u"https")
            redirect.redirectTo = QUrl(QStringLiteral("https://127.0.0.1:%1/f").arg(server.port()));
        else
            redirect.redirectTo = server.url(QStringLiteral("/r"));
        server.setRoute(QStringLiteral("/r"), redirect);

        HttpFetch fetch(m_network, server.url(QStringLiteral("/r")), m_agent, limits(4096));
        QVERIFY(runToEnd(fetch));
        QCOMPARE(fetch.errorText(), error);
        QVERIFY(other.requests().isEmpty());
        if (error.isEmpty()) {
            QCOMPARE(fetch.body(), body);
            QCOMPARE(server.requestCount(QStringLiteral("/f")), 1);
        } else if (target != u"loop") {
            QCOMPARE(server.requestCount(QStringLiteral("/f")), 0);
        }
    }

    void redirectOnKeptAliveConnection_data()
    {
        QTest::addColumn<QString>("rewrite"); // the nginx rewrite flag: "redirect" (302) or "permanent" (301)
        QTest::addColumn<qsizetype>("bodyBytes");
        QTest::addColumn<FetchLimits>("limits");
        QTest::addColumn<bool>("toSink");
        QTest::addColumn<QString>("error");   // what every fetch must fail with; empty: every one succeeds

        // The update's own fetches, with sizes on either side of nginx's redirect page.
        for (const QString &rewrite : {QStringLiteral("redirect"), QStringLiteral("permanent")}) {
            const QByteArray status = rewrite == u"redirect" ? "302 " : "301 ";
            QTest::newRow(status + "information") << rewrite << qsizetype(1212) << limits(64 * 1024) << false << QString();
            QTest::newRow(status + "signature") << rewrite << qsizetype(64) << limits(64, 64) << false << QString();
            QTest::newRow(status + "file into a sink")
                << rewrite << qsizetype(150 * 1024) << limits(150 * 1024, 150 * 1024) << true << QString();
            // Past a redirect the sizes the caller knows still hold the body.
            QTest::newRow(status + "file a byte longer than expected")
                << rewrite << qsizetype(150 * 1024 + 1) << limits(150 * 1024, 150 * 1024) << true
                << QStringLiteral("the response is longer than 153600 bytes");
            QTest::newRow(status + "signature a byte short")
                << rewrite << qsizetype(63) << limits(64, 64) << false << QStringLiteral("the response is 63 bytes, not 64");
        }
    }

    // nginx answers a redirect with a page of its own and keeps the connection for the next
    // request. Whatever length that page announced, the file behind it arrives whole every
    // time, and is refused every time when its size is wrong.
    void redirectOnKeptAliveConnection()
    {
        QFETCH(QString, rewrite);
        QFETCH(qsizetype, bodyBytes);
        QFETCH(FetchLimits, limits);
        QFETCH(bool, toSink);
        QFETCH(QString, error);
        if (testkit::NginxServer::program().isEmpty())
            QSKIP("nginx is not installed");
        QTemporaryDir site;
        QVERIFY(site.isValid());
        QVERIFY(QDir(site.path()).mkdir(QStringLiteral("wuOrvanta")));
        const QByteArray body = randomBytes(bodyBytes);
        QVERIFY(testkit::writeFile(site.filePath(QStringLiteral("wuOrvanta/f")), body));
        testkit::NginxServer nginx;
        QString why;
        QVERIFY2(nginx.start(site.path(), QStringLiteral("rewrite ^/moved/(.*)$ /wuOrvanta/$1 %1;").arg(rewrite), &why),
                 qPrintable(why));

        // Qt shows the fault to between a few fetches in a hundred and one in four, by how
        // its threads meet: enough to see it whichever.
        constexpr int kFetches = 100;
        QNetworkAccessManager network; // one manager, so its connections are kept and reused
        int failures = 0;
        QString firstFailure;
        for (int i = 0; i < kFetches; ++i) {
            QBuffer sink;
            QVERIFY(sink.open(QIODevice::WriteOnly));
            HttpFetch fetch(network, nginx.url(QStringLiteral("/moved/f")), m_agent, limits, toSink ? &sink : nullptr);
            QSignalSpy finished(&fetch, &HttpFetch::finished);
            fetch.start();
            QVERIFY(finished.wait(kHangMs));
            const QByteArray got = toSink ? sink.data() : fetch.body();
            const bool asWanted = error.isEmpty()
                ? fetch.succeeded() && got == body && fetch.sha256() == QCryptographicHash::hash(body, QCryptographicHash::Sha256)
                : fetch.errorText() == error;
            if (!asWanted && failures++ == 0)
                firstFailure = fetch.succeeded() ? QStringLiteral("succeeded, %1 bytes").arg(got.size()) : fetch.errorText();
        }
        QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 of %2 fetches went otherwise, the first: %3")
                                               .arg(failures).arg(kFetches).arg(firstFailure)));
    }

    void requestHeaders()
    {
        HttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/f"), "x");
        HttpFetch fetch(m_network, server.url(QStringLiteral("/f")), m_agent, limits(10));
        QVERIFY(runToEnd(fetch));
        QVERIFY(fetch.succeeded());
        QCOMPARE(server.requests().size(), 1);
        const HttpServer::Request request = server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.headers.value("user-agent"), m_agent.toUtf8());
        // The bytes as stored, never a compressed form that Qt would inflate past the bounds.
        QCOMPARE(request.headers.value("accept-encoding"), QByteArray("identity"));
    }

    void cancel()
    {
        HttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/f"), route(Behaviour::NeverAnswer, {}));
        HttpFetch fetch(m_network, server.url(QStringLiteral("/f")), m_agent, limits(10, -1, 60000));
        QSignalSpy finished(&fetch, &HttpFetch::finished);
        fetch.start();
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(QStringLiteral("/f")), 1, kHangMs);

        fetch.cancel();
        QVERIFY(fetch.isFinished());
        QCOMPARE(fetch.errorText(), QStringLiteral("cancelled"));
        QVERIFY(finished.wait(kHangMs));
        fetch.cancel();
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
    }

    void failsWithoutServer_data()
    {
        QTest::addColumn<QString>("address"); // "closed port" stands for a port nobody listens on
        QTest::addColumn<QString>("error");
        QTest::newRow("connection refused") << QStringLiteral("closed port") << QStringLiteral("connection refused by 127.0.0.1:");
        QTest::newRow("not http") << QStringLiteral("ftp://127.0.0.1/f") << QStringLiteral("not an http or https address");
        QTest::newRow("no address") << QString() << QStringLiteral("not an http or https address");
    }

    // Failures found before or right after start() still end with one finished(), so a
    // caller who connects late hears of them.
    void failsWithoutServer()
    {
        QFETCH(QString, address);
        QFETCH(QString, error);
        QUrl url(address);
        if (address == u"closed port") {
            HttpServer gone;
            QVERIFY(gone.listen());
            url = gone.url(QStringLiteral("/f"));
        }
        HttpFetch fetch(m_network, url, m_agent, limits(10));
        QSignalSpy finished(&fetch, &HttpFetch::finished);
        fetch.start();
        QCOMPARE(finished.size(), 0);
        QVERIFY(finished.wait(kHangMs));
        QVERIFY2(fetch.errorText().startsWith(error), qPrintable(fetch.errorText()));
    }

    void fetchBlockingResult_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("found") << 200;
        QTest::newRow("missing") << 404;
    }

    void fetchBlockingResult()
    {
        QFETCH(int, status);
        HttpServer server;
        QVERIFY(server.listen());
        server.setRoute(QStringLiteral("/f"), route(Behaviour::Drip, "abc", status, 20));
        QString error = QStringLiteral("stale");
        const std::optional<QByteArray> body =
            fetchBlocking(m_network, server.url(QStringLiteral("/f")), m_agent, limits(10), &error);
        if (status == 200) {
            QCOMPARE(body, std::optional<QByteArray>("abc"));
            QVERIFY(error.isEmpty());
        } else {
            QVERIFY(!body);
            QCOMPARE(error, QStringLiteral("HTTP 404"));
        }
    }
};

QTEST_GUILESS_MAIN(HttpFetchTest)
#include "tst_httpfetch.moc"
