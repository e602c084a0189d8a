// Which calculator the Calculator command starts: only one found in an absolute folder of the
// search path, never one planted in the working folder; and how it starts.
#include "ui/calculator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// It returns void because QVERIFY leaves a function by a plain return; a failure here is recorded
// while the caller goes on.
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
    // Runs before every data row: mkpath() accepts folders that exist and makeProgram() overwrites
    // its files, so repeating it is harmless.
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
    // Going back lets the next init() save the starting folder, not "cwd".
    void cleanup() { QDir::setCurrent(m_savedFolder); }

    void onlyAbsoluteFoldersAreSearched_data()
    {
        QTest::addColumn<QString>("searchPath");
        QTest::addColumn<QString>("expected");
        const QString system = QStringLiteral("@system");
        QTest::newRow("absolute folder") << system << "system/xcalc";
        QTest::newRow("dot first") << ".:" + system << "system/xcalc";
        // By Unix convention an empty entry in a search path means the working folder, where a
        // planted program waits.
        QTest::newRow("empty entry first") << ":" + system << "system/xcalc";
        QTest::newRow("empty entry last") << system + ":" << "system/xcalc";
        // From the working folder "bin" leads to cwd/bin, which holds the other planted program.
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
        // filePath() of an empty name would give the temporary folder's own path, not the empty
        // result wanted.
        const QString want = expected.isEmpty() ? QString() : m_work.filePath(expected);
        QCOMPARE(findCalculator(searchPath), want);
    }

    // The program ignores the file-size signal; the calculator it starts must not.
    void calculatorGetsTheUsualFileSizeSignal()
    {
        const QString report = m_work.filePath(QStringLiteral("signals"));
        // This script stays in m_work for the rest of the run; slots run in declaration order, so
        // the search rows above, which expect xcalc, come before it.
        const QString program = m_work.filePath(QStringLiteral("system/gnome-calculator"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // grep reports its own ignored signals, inherited through the shell. The commands have
        // absolute paths because PATH is cut down below, and the final rename makes the report
        // appear only when complete.
        file.write("#!/bin/sh\n/bin/grep SigIgn /proc/self/status > \"$0.tmp\" && /bin/mv \"$0.tmp\" " + report.toUtf8() + "\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", m_work.filePath(QStringLiteral("system")).toUtf8());
        // An ignored signal stays ignored across fork and exec, so the child would inherit this
        // unless the launch resets it.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        launchCalculator();
        // One call restores the old handler and returns the one in force, showing that the launch
        // left this process still ignoring the signal.
        QVERIFY(std::signal(SIGXFSZ, previous) == SIG_IGN);
        qputenv("PATH", savedPath);
        QTRY_VERIFY(QFile::exists(report));
        QFile read(report);
        QVERIFY(read.open(QIODevice::ReadOnly));
        bool ok = false;
        const quint64 ignored = read.readAll().split(':').value(1).trimmed().toULongLong(&ok, 16);
        QVERIFY(ok);
        // Signal n is bit n - 1 of the hexadecimal mask: where SIGXFSZ is 25, an ignored one shows
        // as 1000000.
        QVERIFY2(!(ignored & (quint64(1) << (SIGXFSZ - 1))), qPrintable(QString::number(ignored, 16)));
    }

private:
    QTemporaryDir m_work;
    QString m_savedFolder;
};

QTEST_GUILESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
