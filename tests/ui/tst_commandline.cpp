// --version and --help: answered on standard output with exit code 0 by the real program,
// started without any display; other arguments start the program as before.
#include "app/commandline.h"
#include "version.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// Checks the command line from two sides. Arguments that have an answer are given to the real
// executable as a child process, and its exit code and output are examined. Arguments without one
// would start the whole program, so they go straight to commandLineAnswer in this process, which
// must return no value.
class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void answered_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        const QString version = QStringLiteral("Orvanta ") + QLatin1String(orvanta::version::kText);
        const QString usage = QStringLiteral("Usage: Orvanta [--version | --help]");
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("--help") << QStringList{"--help"} << usage;
        // An unknown argument is skipped and does not end the search.
        QTest::newRow("after an ignored argument") << QStringList{"-x", "--version"} << version;
        // With both present the first one decides, as this row and the next show.
        QTest::newRow("--help before --version") << QStringList{"--help", "--version"} << usage;
        QTest::newRow("--version before --help") << QStringList{"--version", "--help"} << version;
    }
    void answered()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        // No display of any kind: a window system would abort the program.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ORVANTA_EXECUTABLE), arguments);
        // Also false if the program could not be started or is still running at the timeout.
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardError(), QByteArray());
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY(out.endsWith(u'\n'));
        // Only the first line is compared, so the help may go on with more lines.
        QCOMPARE(out.section(u'\n', 0, 0), firstLine);
    }

    void otherArgumentsStartTheProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("-v") << QStringList{"-v"};
        // Near misses: the match must be exact, including both dashes and the case.
        QTest::newRow("--versions") << QStringList{"--versions"};
        QTest::newRow("-help") << QStringList{"-help"};
        QTest::newRow("--HELP") << QStringList{"--HELP"};
        QTest::newRow("a number") << QStringList{"12"};
    }
    void otherArgumentsStartTheProgram()
    {
        QFETCH(QStringList, arguments);
        // Owns the text that argv points into, so it must live until the call returns. The first
        // element stands for the program name.
        std::vector<QByteArray> bytes{"Orvanta"};
        for (const QString &argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        std::vector<const char *> argv;
        for (const QByteArray &b : bytes)
            argv.push_back(b.constData());
        QVERIFY(!commandLineAnswer(int(argv.size()), argv.data()).has_value());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)

#include "tst_commandline.moc"
