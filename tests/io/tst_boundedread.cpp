// Tests of readBounded, the one read of an open file that every reader of the program's files
// shares: what it gives back when the file changed between being looked at and being read.
#include "io/filetarget.h"

#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using orvanta::io::ReadOutcome;
using orvanta::io::readBounded;

Q_DECLARE_METATYPE(ReadOutcome)

class BoundedReadTest : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void readErrorIsUnreadable();
};

void BoundedReadTest::reads_data()
{
    QTest::addColumn<int>("size");     // what the reading end gets
    QTest::addColumn<int>("expected"); // the size when the file was looked at
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<ReadOutcome>("outcome");

    QTest::newRow("as it was looked at") << 100 << 100 << 1000 << ReadOutcome::Read;
    QTest::newRow("empty") << 0 << 0 << 1000 << ReadOutcome::Read;
    QTest::newRow("shrunk since") << 5 << 100 << 1000 << ReadOutcome::Read;
    QTest::newRow("grown since, within the bound") << 700 << 10 << 1000 << ReadOutcome::Read;
    QTest::newRow("grown from nothing, to the bound") << 1000 << 0 << 1000 << ReadOutcome::Read;
    QTest::newRow("grown since, past the bound") << 2000 << 10 << 1000 << ReadOutcome::TooLarge;
    QTest::newRow("at the bound") << 1000 << 1000 << 1000 << ReadOutcome::Read;
    QTest::newRow("one byte past the bound") << 1001 << 1000 << 1000 << ReadOutcome::TooLarge;
    QTest::newRow("looked at past the bound, small now") << 10 << 5000 << 1000 << ReadOutcome::Read;
}

// Through a pipe, so that the bytes read are not what any size said.
void BoundedReadTest::reads()
{
    QFETCH(int, size);
    QFETCH(int, expected);
    QFETCH(int, maxBytes);
    QFETCH(ReadOutcome, outcome);

    QByteArray content(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        content[i] = char('a' + i % 26);
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    QCOMPARE(::write(ends[1], content.constData(), size_t(size)), ssize_t(size));
    ::close(ends[1]);

    QByteArray bytes = "untouched";
    const ReadOutcome result = readBounded(ends[0], maxBytes, expected, &bytes);
    ::close(ends[0]);
    QCOMPARE(result, outcome);
    QCOMPARE(bytes, outcome == ReadOutcome::Read ? content : QByteArray("untouched"));
}

void BoundedReadTest::readErrorIsUnreadable()
{
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QByteArray bytes = "untouched";
    QCOMPARE(readBounded(fd, 1000, 0, &bytes), ReadOutcome::Unreadable);
    ::close(fd);
    QCOMPARE(bytes, QByteArray("untouched"));
}

QTEST_GUILESS_MAIN(BoundedReadTest)

#include "tst_boundedread.moc"
