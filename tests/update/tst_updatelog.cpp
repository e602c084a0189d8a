// The updater's log: where it goes, a bound that keeps its newer half, and nothing written
// through what someone else planted under its name in the documents folder.
#include "update/updatelog.h"

#include "testkit/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using testkit::readAll;

class UpdateLogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void logWhereItCanBeWritten_data()
    {
        QTest::addColumn<QString>("name"); // relative to the test folder
        QTest::addColumn<bool>("written");
        QTest::newRow("existing folder") << QStringLiteral("log/WUPDATE.LOG") << true;
        QTest::newRow("missing folder") << QStringLiteral("missing/WUPDATE.LOG") << false;
    }

    void logWhereItCanBeWritten()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("log")));
        const UpdateLog updateLog(m_dir.filePath(name));
        QCOMPARE(updateLog.path(), updateLog.fileName());
        updateLog.write(QStringLiteral("one\ntwo ção"));
        QCOMPARE(QFile::exists(updateLog.fileName()), written);
        QVERIFY(QFileInfo::exists(QFileInfo(updateLog.fileName()).path()) == written);
        if (written)
            QVERIFY(readAll(updateLog.fileName()).endsWith(" one two ção\n"));
    }

    // A log beyond its bound loses its older half, whole lines, before the next line.
    void logKeepsItsNewerHalf()
    {
        const UpdateLog updateLog(m_dir.filePath(QStringLiteral("big.log")));
        QByteArray old;
        for (int i = 0; old.size() <= 1024 * 1024; ++i)
            old += QByteArray::number(i).rightJustified(7, '0') + " an older line of the log\n";
        QFile file(updateLog.fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
        file.close();

        updateLog.write(QStringLiteral("the newest line"));
        const QByteArray now = readAll(updateLog.fileName());
        QVERIFY(now.size() < old.size() / 2 + 100);
        QVERIFY(now.size() > old.size() / 2 - 100);
        QVERIFY(now.endsWith(" the newest line\n"));
        QVERIFY(now.endsWith(old.right(1000) + now.mid(now.lastIndexOf('\n', now.size() - 2) + 1)));
        QVERIFY(now.startsWith(old.mid(old.indexOf('\n', old.size() - old.size() / 2) + 1, 100)));
    }

    void logSkipsWhatOthersPlanted_data()
    {
        QTest::addColumn<QString>("planted");    // fifo, others-link or own-link
        QTest::addColumn<int>("folderMode");     // of the folder the log lies in
        QTest::addColumn<qint64>("victimSize");  // of the user's file a link leads to
        QTest::addColumn<bool>("through");       // the line lands in that file

        const qint64 pastBound = 1024 * 1024 + 4096;
        QTest::newRow("FIFO without a reader: skipped") << "fifo" << 0700 << qint64(0) << false;
        QTest::newRow("another user's link: skipped") << "others-link" << 0755 << qint64(100) << false;
        QTest::newRow("another user's link to a file past the log's bound: neither trimmed nor appended")
            << "others-link" << 0755 << pastBound << false;
        QTest::newRow("own link in a folder anyone may write: skipped") << "own-link" << 0777 << qint64(100)
                                                                        << false;
        QTest::newRow("own link in a private folder: appended through") << "own-link" << 0700 << qint64(100)
                                                                        << true;
        QTest::newRow("own link in a private folder past the bound: trimmed through")
            << "own-link" << 0700 << pastBound << true;
    }

    // The log lies in the documents folder, where someone else may have put something under
    // its name: a FIFO must not stall the program, and a link leads the line into the user's
    // own file only when the link is the user's own in a private folder.
    void logSkipsWhatOthersPlanted()
    {
        QFETCH(QString, planted);
        QFETCH(int, folderMode);
        QFETCH(qint64, victimSize);
        QFETCH(bool, through);

        if (planted == "others-link" && geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("documents")));
        const QString documents = dir.filePath(QStringLiteral("documents"));
        const QString log = documents + QStringLiteral("/WUPDATE.LOG");
        const QString victim = dir.filePath(QStringLiteral("private.txt"));
        QByteArray secret;
        while (secret.size() < victimSize)
            secret += QByteArray::number(secret.size()).rightJustified(8, '0') + " a line of the user's own file\n";
        QVERIFY(testkit::writeFile(victim, secret));
        QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner));
        if (planted == "fifo") {
            QVERIFY(testkit::makeFifo(log));
        } else {
            QVERIFY(QFile::link(victim, log));
            if (planted == "others-link")
                QVERIFY(testkit::giveLinkToOtherUser(log));
        }
        QVERIFY(QFile::setPermissions(documents, QFileDevice::Permissions::fromInt(folderMode)));

        const int result = testkit::runInChild([&] {
            const UpdateLog updateLog(log);
            updateLog.write(QStringLiteral("the newest line"));
            return true;
        }, false, 20);
        QFile::setPermissions(documents, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY2(result != testkit::kHung, "the log waited for a reader of the FIFO");
        QCOMPARE(result, 0);
        const QByteArray now = testkit::readAll(victim);
        if (through) {
            QVERIFY(now.endsWith(" the newest line\n"));
            if (secret.size() > 1024 * 1024)
                QVERIFY(now.size() < secret.size() / 2 + 1000);
            else
                QVERIFY(now.startsWith(secret));
        } else {
            QCOMPARE(now, secret);
        }
        QCOMPARE(testkit::modeOf(victim), 0600);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(log).constData(), &st), 0);
        QVERIFY(planted == "fifo" ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("WUPDATE.LOG")});
    }
};

QTEST_GUILESS_MAIN(UpdateLogTest)
#include "tst_updatelog.moc"
