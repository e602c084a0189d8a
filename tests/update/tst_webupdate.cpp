// The update component against the loopback server: only authentic, unexpired, newer
// information is taken; every refusal is logged with its reason; a build without a key
// never goes on the network. Keys are made here, per run.
#include "update/webupdate.h"

#include "publish/updatesigning.h"
#include "testkit/core/files.h"
#include "testkit/core/httpserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testkit::HttpServer;

namespace {

// The component is given just the information's address and works out the signature's by adding
// ".sig" to the path, so these two constants must keep that relation or the signature request ends
// in a 404.
const QString kInfoPath = QStringLiteral("/wuOrvanta/Orvanta.INF");
const QString kSignaturePath = QStringLiteral("/wuOrvanta/Orvanta.INF.sig");
// What a program was built with, as its generated header holds it.
constexpr char kBuiltUrl[] = "http://127.0.0.1:9/built-in/wuOrvanta/Orvanta.INF";
// Compared after conversion from hex, never used to verify a signature; the checks against the
// server use keys made in initTestCase().
constexpr char kBuiltKey[] = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// Served as 404 instead of bytes.
const QByteArray kMissing;

FileVersion version(const QString &text)
{
    const QStringList p = text.split(u'.');
    return {quint16(p[0].toUInt()), quint16(p[1].toUInt()), quint16(p[2].toUInt()), quint16(p[3].toUInt())};
}

// Dates count from today, so the tests do not age. The release is 200 days old yet valid for 100
// more by default, which leaves the expiry, not the release date, to decide whether it is refused.
QByteArray infoBytes(const QString &newest, const QDate &expires = QDate::currentDate().addDays(100))
{
    UpdateInfo info;
    info.version = version(newest);
    info.date = QDate::currentDate().addDays(-200);
    info.expires = expires;
    info.notes = QStringLiteral("Faster sieve.");
    // Size and hash both describe the three bytes "abc". The single entry also lets check() tell a
    // filled lastInfo() from a cleared one by its file count.
    info.files = {{QStringLiteral("Orvanta"), 3, QCryptographicHash::hash("abc", QCryptographicHash::Sha256)}};
    return writeUpdateInfo(info);
}

// A file that cannot be opened reads as empty, so a log that was never written fails the caller's
// text comparison and shows up there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test sets up its own server and component. What they share is the two key pairs, made once
// before the first test, and m_dir, where each test function logs under a name of its own.
class WebUpdateTest : public QObject
{
    Q_OBJECT

    UpdateKeyPair m_keys;
    // Never handed to a component as its trusted key; it exists to make signatures that are well
    // formed but come from the wrong signer.
    UpdateKeyPair m_otherKeys;
    QTemporaryDir m_dir;

    // An empty secret stands for m_keys. The helper returns a value, so it cannot use QVERIFY,
    // which returns nothing; a failed signing ends the whole run instead.
    QByteArray sign(const QByteArray &bytes, const QByteArray &secret = {}) const
    {
        QByteArray signature;
        if (!signUpdateInfo(bytes, secret.isEmpty() ? m_keys.secretKey : secret, &signature))
            qFatal("signing failed");
        return signature;
    }

    // Call it once the server listens, because the address carries the port in use. The time
    // budget of a check keeps its default here; checkDeadline() sets it afterwards.
    UpdateConfig config(const HttpServer &server, const QString &running) const
    {
        return {server.url(kInfoPath), m_keys.publicKey, version(running)};
    }

    // A component whose log lies in the test's folder, started afresh.
    void prepare(TWebUpdate &update, const QString &logName) const
    {
        // The rows of a data-driven test share one log name in m_dir. Without the removal a row
        // could find its expected text in the lines an earlier row left, and the first line would
        // name the earlier row's port.
        update.log().setFileName(m_dir.filePath(logName));
        QFile::remove(update.log().fileName());
    }

    // A listening server with information on 1.2.0.0 and its good signature; null when it
    // cannot listen.
    std::unique_ptr<HttpServer> signedServer() const
    {
        auto server = std::make_unique<HttpServer>();
        if (!server->listen())
            return nullptr;
        // The same bytes are served and signed; the signature covers them exactly, so information
        // written a second time must not be assumed to match it.
        const QByteArray info = infoBytes(QStringLiteral("1.2.0.0"));
        server->setRoute(kInfoPath, info);
        server->setRoute(kSignaturePath, sign(info));
        return server;
    }

    // Null and empty differ here: a null array takes the route away and the server answers 404,
    // while an empty one that is not null would be served as a body of no bytes.
    static void serve(HttpServer &server, const QString &path, const QByteArray &bytes)
    {
        if (bytes.isNull())
            server.removeRoute(path);
        else
            server.setRoute(path, bytes);
    }

private slots:
    // Runs before any data function, which matters because check_data() already signs with both
    // key pairs.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_keys = generateUpdateKeyPair();
        m_otherKeys = generateUpdateKeyPair();
        QCOMPARE(m_keys.publicKey.size(), kUpdatePublicKeyBytes);
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("info");      // kMissing: 404
        QTest::addColumn<QByteArray>("signature"); // kMissing: 404
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("logged");

        const QByteArray info = infoBytes(QStringLiteral("1.2.0.0"));
        const QByteArray signature = sign(info);
        QTest::newRow("newer version") << info << signature << QStringLiteral("1.1.9.9") << true
                                       << QStringLiteral("Version 1.2.0.0 available");
        QTest::newRow("same version") << info << signature << QStringLiteral("1.2.0.0") << false
                                      << QStringLiteral("No newer version");
        QTest::newRow("older version") << info << signature << QStringLiteral("1.3.0.0") << false
                                       << QStringLiteral("No newer version");

        // "Faster" becomes "FAster": the length and the layout stay as they were, so the signature
        // is what must give the change away.
        QByteArray edited = info;
        edited[edited.indexOf("Faster") + 1] = 'A';
        QTest::newRow("one byte changed in the information")
            << edited << signature << QStringLiteral("1.1.0.0") << false
            << QStringLiteral("Update information refused: the signature does not verify");
        // One flipped bit keeps the length at 64 bytes, so the signature passes the transfer's
        // length bound and is refused when it is verified.
        QByteArray badSignature = signature;
        badSignature[10] = char(badSignature[10] ^ 1);
        QTest::newRow("one byte changed in the signature")
            << info << badSignature << QStringLiteral("1.1.0.0") << false
            << QStringLiteral("Update information refused: the signature does not verify");
        // The signature is valid for these bytes under the other key, so the row passes only if
        // verification uses the configured public key.
        QTest::newRow("signed by another key")
            << info << sign(info, m_otherKeys.secretKey) << QStringLiteral("1.1.0.0") << false
            << QStringLiteral("Update information refused: the signature does not verify");
        QTest::newRow("no signature") << info << kMissing << QStringLiteral("1.1.0.0") << false
                                      << QStringLiteral("Signature not received: HTTP 404");
        // With 65 bytes the transfer itself is refused, before any verification, which is why the
        // logged reason speaks of the length and not of a signature that does not verify.
        QTest::newRow("signature with a byte too many")
            << info << signature + 'x' << QStringLiteral("1.1.0.0") << false
            << QStringLiteral("Signature not received: the response is longer than 64 bytes");
        QTest::newRow("no information") << kMissing << signature << QStringLiteral("1.1.0.0") << false
                                        << QStringLiteral("Update information not received: HTTP 404");
        // The padding alone is as long as the bound, so the sum exceeds it whatever the
        // information's own length. It is properly signed, which leaves the size as the one reason
        // to refuse it.
        const QByteArray tooBig = info + QByteArray(kUpdateInfoMaxBytes, ';');
        QTest::newRow("information over its bound")
            << tooBig << sign(tooBig) << QStringLiteral("1.1.0.0") << false
            << QStringLiteral("Update information not received: the response is longer than 65536 bytes");
        // Expired yesterday but correctly signed, so the refusal comes from the date. The expected
        // text stops before the date, which changes from day to day.
        const QByteArray expired = infoBytes(QStringLiteral("1.2.0.0"), QDate::currentDate().addDays(-1));
        QTest::newRow("expired") << expired << sign(expired) << QStringLiteral("1.1.0.0") << false
                                 << QStringLiteral("Update information refused: the information expired on");
    }

    void check()
    {
        QFETCH(QByteArray, info);
        QFETCH(QByteArray, signature);
        QFETCH(QString, running);
        QFETCH(bool, available);
        QFETCH(QString, logged);
        HttpServer server;
        QVERIFY(server.listen());
        serve(server, kInfoPath, info);
        serve(server, kSignaturePath, signature);

        TWebUpdate update(config(server, running));
        prepare(update, QStringLiteral("check.log"));
        QCOMPARE(update.NewVersionAvailable(false), available);

        // The information is kept just when a version is offered: even the correctly signed rows
        // with the same or an older version must leave the list empty.
        QCOMPARE(update.lastInfo().files.size(), available ? 1 : 0);
        if (available) {
            QCOMPARE(update.lastInfo().version.minor, quint16(2));
            QCOMPARE(update.lastInfo().files.first().name, QStringLiteral("Orvanta"));
        }
        const QString log = QString::fromUtf8(readAll(update.log().fileName()));
        QVERIFY2(log.contains(logged), qPrintable(log));
        // Anchored at the start of the log, so the time stamp and the address must be its first
        // line; this relies on prepare() having removed the old file. The path is escaped because
        // its dot would otherwise match any character.
        const QRegularExpression line(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d Checking http://127\\.0\\.0\\.1:%1%2\\n")
                                          .arg(server.port())
                                          .arg(QRegularExpression::escape(kInfoPath)));
        QVERIFY2(line.match(log).hasMatch(), qPrintable(log));
        // The signature is only asked for once the information came.
        QCOMPARE(server.requestCount(kSignaturePath), logged.startsWith(QStringLiteral("Update information not received")) ? 0 : 1);
    }

    void releaseAlreadyInPlace_data()
    {
        QTest::addColumn<QString>("language"); // what the program folder holds as English.lng
        QTest::addColumn<bool>("available");

        // The rows differ in English.lng alone; the program file is as signed in each. One file
        // that does not match is therefore enough for the release to be offered.
        QTest::newRow("every file as signed") << QStringLiteral("as signed") << false;
        QTest::newRow("one file missing") << QStringLiteral("missing") << true;
        QTest::newRow("one file of the same size, other bytes") << QStringLiteral("other bytes") << true;
        QTest::newRow("one file a byte longer") << QStringLiteral("longer") << true;
        QTest::newRow("one file a link to a copy as signed") << QStringLiteral("link") << true;
        QTest::newRow("one file a FIFO") << QStringLiteral("fifo") << true;
        QTest::newRow("one file a folder") << QStringLiteral("folder") << true;
    }

    // A release numbered above the running program whose files are all in the program folder
    // already (it was installed, but its program reports the older number) is not offered
    // again; only regular files count, and a FIFO in the way does not hold the check.
    void releaseAlreadyInPlace()
    {
        QFETCH(QString, language);
        QFETCH(bool, available);
        const QByteArray program = "the program, unchanged";
        const QByteArray english = "[PRIMEFACTORS]\nActAbout.Caption=About...\n";
        UpdateInfo release;
        release.version = version(QStringLiteral("1.0.0.3"));
        release.date = QDate::currentDate();
        release.expires = release.date.addDays(90);
        // Size and hash are taken from the same bytes that are written to the folder below, so a
        // change of the sample contents cannot leave the signed description behind.
        const auto describe = [](const QString &name, const QByteArray &content) {
            return UpdateFile{name, content.size(), QCryptographicHash::hash(content, QCryptographicHash::Sha256)};
        };
        release.files = {describe(QStringLiteral("Orvanta"), program), describe(QStringLiteral("English.lng"), english)};
        HttpServer server;
        QVERIFY(server.listen());
        const QByteArray info = writeUpdateInfo(release);
        server.setRoute(kInfoPath, info);
        server.setRoute(kSignaturePath, sign(info));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(testkit::writeFile(folder.filePath(QStringLiteral("Orvanta")), program));
        const QString path = folder.filePath(QStringLiteral("English.lng"));
        const QString copy = m_dir.filePath(QStringLiteral("English.lng"));
        // The "missing" row matches none of these branches, so the file is simply not created.
        if (language == u"as signed") {
            QVERIFY(testkit::writeFile(path, english));
        } else if (language == u"other bytes") {
            // "Sobre" has five letters like "About", and both places where it occurs are replaced,
            // so the size stays equal and only the hash can tell the files apart.
            QVERIFY(testkit::writeFile(path, QByteArray(english).replace("About", "Sobre")));
        } else if (language == u"longer") {
            QVERIFY(testkit::writeFile(path, english + '\n'));
        } else if (language == u"link") {
            // The target holds exactly the signed bytes, so a check that followed the link would
            // take the file as in place. The copy lies outside the program folder.
            QVERIFY(testkit::writeFile(copy, english));
            QVERIFY(QFile::link(copy, path));
        } else if (language == u"fifo") {
            // Opening a FIFO for reading normally blocks until a writer comes, and none does here,
            // so the check has to learn the file's type without such an open.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (language == u"folder") {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("English.lng")));
        }

        TWebUpdate update(config(server, QStringLiteral("1.0.0.1")));
        update.ProgramFolder = folder.path();
        prepare(update, QStringLiteral("inplace.log"));
        QCOMPARE(update.NewVersionAvailable(false), available);
        QCOMPARE(update.lastInfo().files.size(), available ? 2 : 0);
        const QString log = QString::fromUtf8(readAll(update.log().fileName()));
        // Compared with the end of the log below, so the verdict must also be the last line
        // written. The refusal names both the version and the folder.
        const QString expected = available
            ? QStringLiteral("Version 1.0.0.3 available\n")
            : QStringLiteral("No newer version: every file of version 1.0.0.3 is already in %1\n").arg(folder.path());
        QVERIFY2(log.endsWith(expected), qPrintable(log));
        // The copy lies in m_dir, which outlives the row, unlike the temporary program folder. In
        // the rows that made no copy the call just fails, and its result is ignored.
        QFile::remove(copy);
    }

    // A failed check leaves nothing of an earlier, successful one.
    void lastInfoClearedByEachCheck()
    {
        const auto served = signedServer();
        QVERIFY(served);
        HttpServer &server = *served;
        TWebUpdate update(config(server, QStringLiteral("1.1.0.0")));
        prepare(update, QStringLiteral("twice.log"));
        QVERIFY(update.NewVersionAvailable(false));
        // The information itself still arrives and is good; the check fails one step later, at the
        // signature. Unverified information must not show in lastInfo() either.
        server.removeRoute(kSignaturePath);
        QVERIFY(!update.NewVersionAvailable(false));
        QVERIFY(update.lastInfo().files.isEmpty());
    }

    // The requests are compared by position: information first, then its signature, and nothing
    // else. The agent must be on both.
    void requestsCarryTheAgent()
    {
        const auto served = signedServer();
        QVERIFY(served);
        HttpServer &server = *served;
        TWebUpdate update(config(server, QStringLiteral("1.1.0.0")));
        prepare(update, QStringLiteral("agent.log"));
        QVERIFY(update.NewVersionAvailable(false));

        const QList<HttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].path, kInfoPath);
        QCOMPARE(requests[1].path, kSignaturePath);
        for (const HttpServer::Request &request : requests)
            QCOMPARE(request.headers.value("user-agent"), QByteArray("TWebUpdate"));
    }

    void noPublicKey()
    {
        const auto served = signedServer();
        QVERIFY(served);
        HttpServer &server = *served;
        // The server offers a newer version with a good signature, so the same setup with a key
        // would succeed. The missing key is the one thing that can stop this check.
        UpdateConfig keyless = config(server, QStringLiteral("1.1.0.0"));
        keyless.publicKey.clear();
        TWebUpdate update(keyless);
        prepare(update, QStringLiteral("keyless.log"));

        QVERIFY(!update.NewVersionAvailable(false));
        QTest::qWait(100); // a connection made anyway would have arrived by now
        QVERIFY(server.requests().isEmpty());
        QVERIFY(readAll(update.log().fileName()).contains("no update key in this build: updates are off"));
    }

    void unreachable_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("logged");
        QTest::newRow("server not listening") << false << QStringLiteral("Update information not received: connection refused");
        QTest::newRow("server never answering") << true << QStringLiteral("Update information not received: no answer from");
    }

    void unreachable()
    {
        QFETCH(bool, listening);
        QFETCH(QString, logged);
        UpdateConfig settings;
        auto server = std::make_unique<HttpServer>();
        QVERIFY(server->listen());
        HttpServer::Route silent;
        silent.behaviour = HttpServer::Behaviour::NeverAnswer;
        server->setRoute(kInfoPath, silent);
        // The address is taken while the server still listens, as it needs the port. Destroying
        // the server afterwards leaves a real address where a connection is refused.
        settings = config(*server, QStringLiteral("1.1.0.0"));
        if (!listening)
            server.reset();

        TWebUpdate update(settings);
        // Shortens the wait for the server that never answers. The ten seconds allowed below are
        // far above it, so a slow machine passes but a check that hangs on does not.
        update.stallMs = 300;
        prepare(update, QStringLiteral("unreachable.log"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!update.NewVersionAvailable(false));
        QVERIFY(clock.elapsed() < 10000);
        const QString log = QString::fromUtf8(readAll(update.log().fileName()));
        QVERIFY2(log.contains(logged), qPrintable(log));
    }

    void checkDeadline_data()
    {
        QTest::addColumn<QString>("info");      // how the information is served: "quick", "drip" or "silent"
        QTest::addColumn<int>("infoDripMs");    // the whole file spread over this
        QTest::addColumn<int>("signatureDripMs");
        QTest::addColumn<int>("checkMs");
        QTest::addColumn<QString>("logged");    // empty: the check must succeed

        // Every byte comes well inside the stall limit; only the check's budget can stop them.
        // Each drip is several times shorter or longer than the budget, so that a loaded
        // machine's slowness never moves the end to the other transfer.
        QTest::newRow("information dripped past the budget")
            << "drip" << 4000 << 100 << 800 << QStringLiteral("Update information not received: the transfer from 127.0.0.1:");
        // The information takes about 300 ms of the 2500, leaving some 2200 for a signature that
        // needs about 10000. At 64 bytes that is one byte every 156 ms, so the stall limit of 5000
        // ms is not reached.
        QTest::newRow("signature dripped past what the information left")
            << "drip" << 300 << 10000 << 2500 << QStringLiteral("Signature not received: the transfer from 127.0.0.1:");
        // No byte arrives, and the stall limit of 5000 ms lies well beyond the budget of 800 ms,
        // so the budget must end the wait for the first answer as well.
        QTest::newRow("silent server: connecting counts")
            << "silent" << 0 << 0 << 800 << QStringLiteral("Update information not received: no answer from 127.0.0.1:");
        QTest::newRow("both dripped inside the budget") << "drip" << 300 << 300 << 5000 << QString();
    }

    // One budget covers the whole check, the information, its signature and connecting; the
    // stall limit alone would let a server that drips hold it far longer.
    void checkDeadline()
    {
        QFETCH(QString, info);
        QFETCH(int, infoDripMs);
        QFETCH(int, signatureDripMs);
        QFETCH(int, checkMs);
        QFETCH(QString, logged);
        const QByteArray infoFile = infoBytes(QStringLiteral("1.2.0.0"));
        const QByteArray signature = sign(infoFile);
        // The spread becomes a pause per byte, rounded down but at least 1 ms: 300 ms over a
        // 64-byte signature gives 4 ms a byte, about 256 ms in all. A body with more bytes than
        // the spread has milliseconds takes longer than asked.
        const auto dripped = [](const QByteArray &body, int spreadMs) {
            return HttpServer::Route{200, body, HttpServer::Behaviour::Drip, {}, qMax(1, spreadMs / int(body.size()))};
        };
        HttpServer server;
        QVERIFY(server.listen());
        server.setRoute(kInfoPath, info == u"silent" ? HttpServer::Route{200, {}, HttpServer::Behaviour::NeverAnswer, {}, 0}
                                                     : dripped(infoFile, infoDripMs));
        server.setRoute(kSignaturePath, dripped(signature, signatureDripMs));

        // The two limits are set in different places: the budget of the whole check belongs to the
        // configuration, the stall limit to the component.
        UpdateConfig limited = config(server, QStringLiteral("1.1.0.0"));
        limited.checkMs = checkMs;
        TWebUpdate update(limited);
        update.stallMs = 5000;
        prepare(update, QStringLiteral("deadline.log"));
        QElapsedTimer clock;
        clock.start();
        // An empty expected text marks the row that must succeed; the checks after the early
        // return apply to refusals alone.
        QCOMPARE(update.NewVersionAvailable(false), logged.isEmpty());
        const QString log = QString::fromUtf8(readAll(update.log().fileName()));
        if (logged.isEmpty())
            return;
        // The check ends at its budget, give or take what a busy machine adds to any wait.
        QVERIFY2(clock.elapsed() < checkMs + qMax(1500, checkMs), qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(log.contains(logged), qPrintable(log));
        // Divided as a floating-point number, so that 800 ms reads "0.8" and 2500 ms reads "2.5".
        QVERIFY2(log.contains(QStringLiteral("in time (a check may take %1 s in all)").arg(checkMs / 1000.0)), qPrintable(log));
        // Nothing is asked for once the time is spent.
        if (logged.startsWith(u"Update information"))
            QCOMPARE(server.requestCount(kSignaturePath), 0);
    }

    void initPathMakesProgramFolderCurrent()
    {
        // The current folder belongs to the whole process. It is put back before the comparison,
        // since a failing QCOMPARE returns at once and later tests would run in the wrong folder.
        const QString before = QDir::currentPath();
        // Moves away first; a test started from the program's own folder would otherwise pass
        // without the component changing anything.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // Without a key the check is refused before it uses the network, so this also shows that
        // the folder is changed even when no update can be looked for.
        UpdateConfig keyless{QUrl(QStringLiteral("http://127.0.0.1:1/x")), {}, {}};
        TWebUpdate update(keyless);
        prepare(update, QStringLiteral("path.log"));
        update.NewVersionAvailable(true);
        const QString now = QDir::currentPath();
        QDir::setCurrent(before);
        // Canonical paths are compared because the same folder may be reached through symbolic
        // links under different names.
        QCOMPARE(QFileInfo(now).canonicalFilePath(), QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    }

    // The address a program was built with, which the environment may replace; never its key.
    void urlFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value"); // null: unset
        QTest::addColumn<QString>("url");
        const QString built = QString::fromLatin1(kBuiltUrl);
        QTest::newRow("unset") << QByteArray() << built;
        // A variable that is set but empty counts as unset. The row needs an array that is empty
        // yet not null, since null makes the test unset the variable.
        QTest::newRow("empty") << QByteArray("") << built;
        QTest::newRow("set") << QByteArray("https://updates.example.org/o/Orvanta.INF")
                             << QStringLiteral("https://updates.example.org/o/Orvanta.INF");
    }

    void urlFromEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, url);
        if (value.isNull())
            qunsetenv("ORVANTA_UPDATE_URL");
        else
            qputenv("ORVANTA_UPDATE_URL", value);
        // The environment is read in this call, so the variable can be removed right after it,
        // before a failing comparison could leave it set for later tests.
        const UpdateConfig config = UpdateConfig::fromBuild(kBuiltUrl, kBuiltKey);
        qunsetenv("ORVANTA_UPDATE_URL");
        QCOMPARE(config.url, QUrl(url));
        QCOMPARE(config.publicKey, publicKeyFromHex(QString::fromLatin1(kBuiltKey)));
        QCOMPARE(config.running, ReadFileVersion());
        // The variable is gone by now, so the component must take its address from the
        // configuration it was given.
        QCOMPARE(TWebUpdate(config).config().url, QUrl(url));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("information");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");      // fileUrl(name); empty: invalid
        QTest::addColumn<QString>("signature"); // signatureUrl()

        QTest::newRow("plain name") << QStringLiteral("http://h/wuOrvanta/Orvanta.INF") << QStringLiteral("Orvanta")
                                    << QStringLiteral("http://h/wuOrvanta/Orvanta")
                                    << QStringLiteral("http://h/wuOrvanta/Orvanta.INF.sig");
        // The name is encoded as UTF-8 bytes, "ê" as %C3%AA and the blank as %20, while the port
        // and the folders of the address are kept.
        QTest::newRow("blank and non-ASCII") << QStringLiteral("https://h:8443/a/b/Orvanta.INF") << QStringLiteral("Português 2.lng")
                                             << QStringLiteral("https://h:8443/a/b/Portugu%C3%AAs%202.lng")
                                             << QStringLiteral("https://h:8443/a/b/Orvanta.INF.sig");
        // Encoded separators keep the name within one path segment, so "..%2Fx" does not lead to
        // the parent folder. The query is dropped from the file's address but stays on the
        // signature's, after the added ".sig".
        QTest::newRow("separators stay in the segment")
            << QStringLiteral("http://h/u/Orvanta.INF?v=1") << QStringLiteral("../x/y?z#w")
            << QStringLiteral("http://h/u/..%2Fx%2Fy%3Fz%23w") << QStringLiteral("http://h/u/Orvanta.INF.sig?v=1");
        // A name of just two dots has no separator to encode and would still mean the parent
        // folder, so the result is an invalid address, which encodes to an empty text.
        QTest::newRow("parent folder") << QStringLiteral("http://h/u/Orvanta.INF") << QStringLiteral("..") << QString()
                                       << QStringLiteral("http://h/u/Orvanta.INF.sig");
    }

    void addresses()
    {
        QFETCH(QString, information);
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, signature);
        // No server is needed: the addresses are worked out from the configuration without a
        // request.
        TWebUpdate update({QUrl(information), m_keys.publicKey, {}});
        // The encoded form is compared because the readable one may show escapes decoded and hide
        // a difference.
        QCOMPARE(QString::fromLatin1(update.fileUrl(name).toEncoded()), file);
        QCOMPARE(QString::fromLatin1(update.signatureUrl().toEncoded()), signature);
    }
};

// Creates a QCoreApplication without a display; the tests need it for the program's folder and for
// waiting on events.
QTEST_GUILESS_MAIN(WebUpdateTest)
#include "tst_webupdate.moc"
