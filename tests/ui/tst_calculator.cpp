// Which calculator the Calculator command starts: only one found in an absolute folder of the
// search path, never one planted in the working folder.
#include "ui/calculator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void makeProgram(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

class TestCalculator : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_work.isValid());
        m_savedFolder = QDir::currentPath();
        // A calculator planted in the working folder and its "bin", and a real one elsewhere.
        QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("cwd/bin")));
        QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("system")));
        makeProgram(m_work.filePath(QStringLiteral("cwd/gnome-calculator")));
        makeProgram(m_work.filePath(QStringLiteral("cwd/bin/gnome-calculator")));
        makeProgram(m_work.filePath(QStringLiteral("system/xcalc")));
        QVERIFY(QDir::setCurrent(m_work.filePath(QStringLiteral("cwd"))));
    }
    void cleanup() { QDir::setCurrent(m_savedFolder); }

    void onlyAbsoluteFoldersAreSearched_data()
    {
        QTest::addColumn<QString>("searchPath");
        QTest::addColumn<QString>("expected");
        const QString system = QStringLiteral("@system");
        QTest::newRow("absolute folder") << system << "system/xcalc";
        QTest::newRow("dot first") << ".:" + system << "system/xcalc";
        QTest::newRow("empty entry first") << ":" + system << "system/xcalc";
        QTest::newRow("empty entry last") << system + ":" << "system/xcalc";
        QTest::newRow("relative folder first") << "bin:" + system << "system/xcalc";
        QTest::newRow("dot alone") << "." << "";
        QTest::newRow("relative alone") << "bin" << "";
        QTest::newRow("empty path") << "" << "";
    }
    void onlyAbsoluteFoldersAreSearched()
    {
        QFETCH(QString, searchPath);
        QFETCH(QString, expected);
        searchPath.replace(QStringLiteral("@system"), m_work.filePath(QStringLiteral("system")));
        const QString want = expected.isEmpty() ? QString() : m_work.filePath(expected);
        QCOMPARE(findCalculator(searchPath), want);
    }

private:
    QTemporaryDir m_work;
    QString m_savedFolder;
};

QTEST_GUILESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
