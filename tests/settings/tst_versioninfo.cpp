// The version text: the four numbers joined as "major.minor.release, build N".
#include "settings/versioninfo.h"
#include "version.h"

#include <QTest>

class VersionInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void joining_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.1.1 build 125") << 1 << 1 << 1 << 125 << "1.1.1, build 125";
        QTest::newRow("largest numbers stay unsigned") << 65535 << 65535 << 65535 << 65535 << "65535.65535.65535, build 65535";
        QTest::newRow("zeros") << 0 << 0 << 0 << 0 << "0.0.0, build 0";
        QTest::newRow("no leading zeros") << 10 << 2 << 30 << 4 << "10.2.30, build 4";
    }
    void joining()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(int, build);
        QFETCH(QString, text);
        QCOMPARE(versionText({quint16(major), quint16(minor), quint16(release), quint16(build)}), text);
    }

    // The About box and the update check use the numbers, the application object the dotted
    // text; a component that does not fit its 16 bits would make them disagree.
    void numbersAgreeWithTheDottedText()
    {
        const FileVersion version = ReadFileVersion();
        const QList<uint> numbers{version.major, version.minor, version.release, version.build};
        QList<uint> dotted;
        for (const QString &part : QString::fromLatin1(orvanta::version::kText).split(u'.'))
            dotted << part.toUInt();
        QCOMPARE(numbers, dotted);
    }
};

QTEST_GUILESS_MAIN(VersionInfoTest)

#include "tst_versioninfo.moc"
