// orvanta-publish's key pair and command line, run as the maker runs it: key files that are
// never overwritten, and usage errors that leave nothing behind.
#include "publishfixture.h"

#include "publish/updatesigning.h"
#include "update/updateinfo.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace publishfixture;

// Runs the publishing tool through runTool() and judges each run by its exit code, its two output
// streams and what it leaves in a fresh temporary folder. The expected codes are 0 for a pair
// written, 1 for key paths that are refused and 2 for a wrong command line. The refusals and the
// usage errors are tables: each _data() function supplies the rows and the test of the same name
// runs once per row. The key made in initTestCase() serves only as a second key to compare a new
// one with.
class PublishKeysTest : public QObject
{
    Q_OBJECT

    MakerKey m_key;

private slots:
    void initTestCase() { makeMakerKey(m_key); }

    void keygenWritesAMatchingPair()
    {
        QTemporaryDir dir;
        const QString secretPath = dir.filePath(QStringLiteral("k"));
        const QString publicPath = dir.filePath(QStringLiteral("k.pub"));
        const ToolRun run = runTool({QStringLiteral("keygen"), QStringLiteral("--secret"), secretPath,
                                     QStringLiteral("--public"), publicPath});
        QCOMPARE(run.exitCode, 0);
        // Only the owner may read or write the secret key; any bit for group or others fails here.
        QCOMPARE(modeOf(secretPath), 0600);
        const QByteArray secret = readFile(secretPath);
        QCOMPARE(secret.size(), kUpdateSecretKeyBytes);
        const QByteArray publicText = readFile(publicPath);
        // Sixty-four hex digits spell the 32 bytes of the public key. The newline belongs to the
        // file, so the text is trimmed before publicKeyFromHex() gets it.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-fA-F]{64}\n$")).match(QString::fromLatin1(publicText)).hasMatch(),
                 publicText.constData());
        // The tool prints the same text it writes, so a caller can take the public key straight
        // from the output.
        QCOMPARE(run.out, QString::fromLatin1(publicText));
        // A tool that gave out one fixed pair would still pass the signing check below; comparing
        // with an independently made key rules that out.
        QVERIFY(secret != m_key.secret);

        // The pair belongs together: what the secret key signs, the public key accepts.
        UpdateInfo info;
        info.version = version(1, 0, 0, 0);
        info.date = info.expires = QDate::currentDate();
        // The entry is made up and no such file exists: checkUpdateInfo() is handed only the
        // bytes, signature, key, version and date.
        info.files = {{QStringLiteral("Orvanta"), 1, QByteArray(32, 'h')}};
        // The signature covers these exact bytes, so the same array goes to both the signing and
        // the check.
        const QByteArray bytes = writeUpdateInfo(info);
        QByteArray signature;
        QVERIFY(signUpdateInfo(bytes, secret, &signature));
        const UpdateCheckResult result = checkUpdateInfo(bytes, signature, publicKeyFromHex(QString::fromLatin1(publicText.trimmed())),
                                                         FileVersion{}, QDate::currentDate());
        QVERIFY2(result.accepted, qPrintable(result.reason));
    }

    // Each row says which key paths are occupied beforehand, by what, and which messages the
    // refusal must contain.
    void keygenNeverOverwrites_data()
    {
        QTest::addColumn<QStringList>("taken"); // "secret", "public"
        QTest::addColumn<QString>("kind");      // "file", "dangling link", "link to a file"
        QTest::addColumn<bool>("samePath");
        QTest::addColumn<QStringList>("mentions"); // the error names the path and what it was meant for
        const QStringList secret = {QStringLiteral("secret")};
        const QStringList publicKey = {QStringLiteral("public")};
        // The @ stands for the temporary folder and its slash, as the folder is not known until
        // the row runs: in a folder /tmp/x, @k becomes /tmp/x/k.
        const QString secretTaken = QStringLiteral("secret key file @k already exists");
        const QString publicTaken = QStringLiteral("public key file @k.pub already exists");
        QTest::newRow("secret file exists") << secret << "file" << false << QStringList{secretTaken};
        QTest::newRow("public file exists") << publicKey << "file" << false << QStringList{publicTaken};
        // Both messages are expected from one run, so finding the first path taken must not end
        // the search.
        QTest::newRow("both files exist") << secret + publicKey << "file" << false
                                          << QStringList{secretTaken, publicTaken};
        // QFile::exists() follows links and answers false for a dangling one, so a plain existence
        // test would take this path for free.
        QTest::newRow("secret is a dangling symbolic link") << secret << "dangling link" << false
                                                            << QStringList{secretTaken};
        QTest::newRow("secret is a link to a file") << secret << "link to a file" << false << QStringList{secretTaken};
        QTest::newRow("public is a dangling symbolic link") << publicKey << "dangling link" << false
                                                            << QStringList{publicTaken};
        // Nothing is in the way beforehand; the refusal is needed because the second key would
        // replace the first.
        QTest::newRow("one path for both keys") << QStringList() << "" << true
                                                << QStringList{QStringLiteral("same file @k")};
    }

    void keygenNeverOverwrites()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, kind);
        QFETCH(bool, samePath);
        QFETCH(QStringList, mentions);
        QTemporaryDir dir;
        const QString secretPath = dir.filePath(QStringLiteral("k"));
        const QString publicPath = samePath ? secretPath : dir.filePath(QStringLiteral("k.pub"));
        const QString target = dir.filePath(QStringLiteral("target"));
        const QByteArray oldBytes("keep me\n");
        // For a dangling link the target is deliberately not written, so the link made below
        // points at nothing.
        if (kind == u"link to a file")
            QVERIFY(writeFile(target, oldBytes));
        for (const QString &which : taken) {
            const QString takenPath = which == u"secret" ? secretPath : publicPath;
            if (kind == u"file")
                QVERIFY(writeFile(takenPath, oldBytes));
            if (kind.contains(u"link"))
                QVERIFY(QFile::link(target, takenPath));
        }
        // Listed after the setup, so a later difference comes from the tool. With only k.pub
        // taken, a secret key written before the refusal would show up as a new k.
        const QStringList before = entries(dir.path());

        const ToolRun run = runTool({QStringLiteral("keygen"), QStringLiteral("--secret"), secretPath,
                                     QStringLiteral("--public"), publicPath});
        QCOMPARE(run.exitCode, 1);
        for (const QString &m : mentions)
            QVERIFY2(run.err.contains(QString(m).replace(u'@', dir.path() + u'/')), qPrintable(run.err));
        // A successful run prints the public key, so a refused one must print nothing that could
        // be mistaken for it.
        QVERIFY(run.out.isEmpty());
        QCOMPARE(entries(dir.path()), before);
        // Links are left out here: a dangling one has no content to read, and a target created
        // through it would change the listing instead.
        for (const QString &which : taken)
            if (kind == u"file")
                QCOMPARE(readFile(which == u"secret" ? secretPath : publicPath), oldBytes);
        if (kind == u"link to a file")
            QCOMPARE(readFile(target), oldBytes);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        const QString k = QStringLiteral("k");
        const QString p = QStringLiteral("k.pub");
        QTest::newRow("no command") << QStringList();
        // Asking for help counts as a usage error too: exit code 2, with the text on the error
        // stream and nothing on the output.
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
        QTest::newRow("unknown command") << QStringList{QStringLiteral("sign")};
        QTest::newRow("keygen --help") << QStringList{QStringLiteral("keygen"), QStringLiteral("--help")};
        QTest::newRow("keygen without --public") << QStringList{QStringLiteral("keygen"), QStringLiteral("--secret"), k};
        // The two --secret values differ and --public is present, so the repeated option is the
        // only mistake.
        QTest::newRow("keygen with --secret twice")
            << QStringList{QStringLiteral("keygen"), QStringLiteral("--secret"), k, QStringLiteral("--secret"), p,
                           QStringLiteral("--public"), p};
        QTest::newRow("keygen with a stray argument")
            << QStringList{QStringLiteral("keygen"), QStringLiteral("--secret"), k, QStringLiteral("--public"), p, k};
        // The option is valid for make and has its value, so it must be refused because of the
        // command it is used with.
        QTest::newRow("keygen with an option of make")
            << QStringList{QStringLiteral("keygen"), QStringLiteral("--secret"), k, QStringLiteral("--public"), p,
                           QStringLiteral("--version"), QStringLiteral("1.0.0.0")};
        // No file k exists in the row's empty folder, so the missing option has to be noticed
        // before the secret key is opened.
        QTest::newRow("make without --to")
            << QStringList{QStringLiteral("make"), QStringLiteral("--secret"), k, QStringLiteral("--version"),
                           QStringLiteral("1.0.0.0"), QStringLiteral("--from"), QStringLiteral(".")};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const ToolRun run = runTool(args, dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("Usage:")), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // The folder started empty, so a single key file or output folder left behind fails the
        // row.
        QCOMPARE(entries(dir.path()), QStringList());
    }
};

// The tests need an event loop at most and no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(PublishKeysTest)
#include "tst_publishkeys.moc"
