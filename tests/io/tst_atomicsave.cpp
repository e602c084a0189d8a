// Tests of saveAtomically: a file is replaced whole or left as it was, never a temporary file
// left behind, and writing in place only where asked and only where the folder forbids a
// temporary file.
#include "io/atomicsave.h"
#include "testkit/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using testkit::readAll;
using testkit::writeFile;
using testkit::FileSizeLimit;
using testkit::runUnprivileged;
using testkit::kCannotDropRights;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

enum class Failure { ParentIsFile, ParentMissing, TargetIsFolder, FileSizeLimit };

} // namespace

Q_DECLARE_METATYPE(InPlace)
Q_DECLARE_METATYPE(Failure)

class AtomicSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void keepsPermissions();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void folderWithoutWriteRights_data();
    void folderWithoutWriteRights();
};

void AtomicSaveTest::writes_data()
{
    QTest::addColumn<QByteArray>("oldContent");
    QTest::addColumn<bool>("oldExists");
    QTest::addColumn<QByteArray>("newContent");
    QTest::addColumn<InPlace>("inPlace");

    const QByteArray text = "[A]\r\nk=1\r\n";
    QTest::newRow("new file") << QByteArray() << false << text << InPlace::Never;
    QTest::newRow("new file, in place allowed") << QByteArray() << false << text
                                                << InPlace::WhenFolderForbids;
    QTest::newRow("longer old file replaced whole") << QByteArray(64 * 1024, 'z') << true << text
                                                    << InPlace::Never;
    QTest::newRow("shorter old file replaced") << QByteArray("old") << true
                                               << QByteArray(1024 * 1024, 'n') << InPlace::Never;
    QTest::newRow("replaced through a temporary file even where in place is allowed")
        << QByteArray(64 * 1024, 'z') << true << text << InPlace::WhenFolderForbids;
    QTest::newRow("empty content") << QByteArray("old") << true << QByteArray() << InPlace::Never;
    QTest::newRow("NUL bytes") << QByteArray("old") << true << QByteArray(100, '\0')
                               << InPlace::Never;
}

void AtomicSaveTest::writes()
{
    QFETCH(QByteArray, oldContent);
    QFETCH(bool, oldExists);
    QFETCH(QByteArray, newContent);
    QFETCH(InPlace, inPlace);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    if (oldExists)
        QVERIFY(writeFile(path, oldContent));
    // An open handle on the old file still sees the old content when the file was replaced
    // by a rename, and would see the new content had it been overwritten in place.
    QFile oldHandle(path);
    if (oldExists)
        QVERIFY(oldHandle.open(QIODevice::ReadOnly));

    QString reason = "untouched";
    QVERIFY(saveAtomically(path, newContent, &reason, inPlace));
    QCOMPARE(reason, QString("untouched"));
    QCOMPARE(readAll(path), newContent);
    QCOMPARE(entries(dir.path()), QStringList{"settings.ini"});
    if (oldExists)
        QCOMPARE(oldHandle.readAll(), oldContent);
}

void AtomicSaveTest::keepsPermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QVERIFY(writeFile(path, "old"));
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, permissions));

    QString reason;
    QVERIFY2(saveAtomically(path, "new", &reason), qPrintable(reason));
    QCOMPARE(readAll(path), QByteArray("new"));
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             permissions);
}

void AtomicSaveTest::failureKeepsOldFile_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<InPlace>("inPlace");
    QTest::addColumn<QString>("reason"); // the system's text for the error

    QTest::newRow("parent is a regular file")
        << Failure::ParentIsFile << InPlace::Never << qt_error_string(ENOTDIR);
    QTest::newRow("parent is a regular file, in place allowed")
        << Failure::ParentIsFile << InPlace::WhenFolderForbids << qt_error_string(ENOTDIR);
    QTest::newRow("parent missing") << Failure::ParentMissing << InPlace::WhenFolderForbids
                                    << qt_error_string(ENOENT);
    QTest::newRow("target is a folder") << Failure::TargetIsFolder << InPlace::WhenFolderForbids
                                        << QString();
    QTest::newRow("short write: file size limit reached")
        << Failure::FileSizeLimit << InPlace::Never << qt_error_string(EFBIG);
    QTest::newRow("short write, in place allowed")
        << Failure::FileSizeLimit << InPlace::WhenFolderForbids << qt_error_string(EFBIG);
}

void AtomicSaveTest::failureKeepsOldFile()
{
    QFETCH(Failure, failure);
    QFETCH(InPlace, inPlace);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldContent = "[old]\r\nkept=1\r\n";
    QString target = dir.filePath("settings.ini");
    QString kept = target;
    switch (failure) {
    case Failure::ParentIsFile:
        kept = dir.filePath("plain");
        target = kept + "/settings.ini";
        break;
    case Failure::ParentMissing:
        target = dir.filePath("missing/settings.ini");
        break;
    case Failure::TargetIsFolder:
        QVERIFY(QDir(dir.path()).mkdir("settings.ini"));
        break;
    case Failure::FileSizeLimit:
        break;
    }
    if (failure != Failure::TargetIsFolder)
        QVERIFY(writeFile(kept, oldContent));
    const QStringList entriesBefore = entries(dir.path());

    QString actualReason;
    bool saved = true;
    bool limitActive = true;
    {
        // Below the content's size, above the old file's: a short write, not a failed open.
        std::optional<FileSizeLimit> limit;
        if (failure == Failure::FileSizeLimit) {
            limit.emplace(rlim_t(1000));
            limitActive = limit->isActive();
        }
        saved = saveAtomically(target, QByteArray(4096, 'n'), &actualReason, inPlace);
    }
    QVERIFY2(limitActive, "could not lower the file size limit");
    QVERIFY(!saved);
    if (reason.isEmpty())
        QVERIFY(!actualReason.isEmpty());
    else
        QVERIFY2(actualReason.contains(reason), qPrintable(actualReason));
    if (failure == Failure::TargetIsFolder)
        QVERIFY(QFileInfo(target).isDir());
    else if (failure != Failure::ParentMissing)
        QCOMPARE(readAll(kept), oldContent);
    QCOMPARE(entries(dir.path()), entriesBefore);
}

void AtomicSaveTest::folderWithoutWriteRights_data()
{
    QTest::addColumn<InPlace>("inPlace");
    QTest::addColumn<bool>("oldExists");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("saved");

    QTest::newRow("writable file, in place allowed: overwritten")
        << InPlace::WhenFolderForbids << true << true << true;
    QTest::newRow("writable file, never in place: kept")
        << InPlace::Never << true << true << false;
    QTest::newRow("read-only file, in place allowed: kept")
        << InPlace::WhenFolderForbids << true << false << false;
    QTest::newRow("read-only file, never in place: kept")
        << InPlace::Never << true << false << false;
    QTest::newRow("no file, in place allowed: none made")
        << InPlace::WhenFolderForbids << false << false << false;
    QTest::newRow("no file, never in place: none made") << InPlace::Never << false << false
                                                        << false;
}

void AtomicSaveTest::folderWithoutWriteRights()
{
    QFETCH(InPlace, inPlace);
    QFETCH(bool, oldExists);
    QFETCH(bool, fileWritable);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // Longer than the new content: an overwrite in place must cut it.
    const QByteArray oldContent(4096, 'z');
    const QByteArray newContent = "[A]\r\nk=1\r\n";
    if (oldExists) {
        QVERIFY(writeFile(path, oldContent));
        QVERIFY(QFile::setPermissions(path, fileWritable ? readable | writable : readable));
    }
    // Anyone may enter the folder and read it; nobody may add to it.
    QVERIFY(QFile::setPermissions(dir.path(), readable | enterable));

    const int result = runUnprivileged([&] {
        QString reason;
        const bool ok = saveAtomically(path, newContent, &reason, inPlace);
        // A failure without its reason is a failure of the test.
        if (!ok && reason.isEmpty())
            _exit(2);
        return ok;
    });
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (result == kCannotDropRights)
        QSKIP("running as root and cannot become the user nobody, so folder rights cannot be tested");
    QCOMPARE(result, saved ? 0 : 1);
    if (saved)
        QCOMPARE(readAll(path), newContent);
    else if (oldExists)
        QCOMPARE(readAll(path), oldContent);
    QCOMPARE(entries(dir.path()), oldExists ? QStringList{"settings.ini"} : QStringList());
}

QTEST_GUILESS_MAIN(AtomicSaveTest)

#include "tst_atomicsave.moc"
