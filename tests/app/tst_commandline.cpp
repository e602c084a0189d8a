// The command line of both programs. The portable one answers --version and --help on standard
// output with exit code 0 and starts as usual whatever else it is given; the package's one also
// takes -V and -h and refuses any other argument with one line on standard error. The program
// built here is run without any display for its own kind; the other kind's answers are asked
// of the function that main() asks.
#include "app/commandline.h"
#include "version.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

#ifdef ORVANTA_EXECUTABLE_IS_PACKAGE
constexpr bool kBuiltPackage = true;
#else
constexpr bool kBuiltPackage = false;
#endif

// The program's own path first, as a shell passes it.
std::optional<CommandLineReply> answerTo(bool package, const QStringList &arguments)
{
    std::vector<QByteArray> bytes{ORVANTA_EXECUTABLE};
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<const char *> argv;
    for (const QByteArray &b : bytes)
        argv.push_back(b.constData());
    return commandLineAnswer(int(argv.size()), argv.data(),
                             package ? CommandLineKind::Package : CommandLineKind::Portable);
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void answered_data()
    {
        QTest::addColumn<bool>("package");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // On standard output for exit code 0, else on standard error; %1 is the program's name.
        QTest::addColumn<QString>("firstLine");
        const QString version = QStringLiteral("Orvanta ") + QLatin1String(orvanta::version::kText);
        const QString usage = QStringLiteral("Usage: %1 [--version | --help]");
        QTest::newRow("--version") << false << QStringList{"--version"} << 0 << version;
        QTest::newRow("--help") << false << QStringList{"--help"} << 0 << usage;
        QTest::newRow("after an ignored argument") << false << QStringList{"-x", "--version"} << 0 << version;
        QTest::newRow("--help before --version") << false << QStringList{"--help", "--version"} << 0 << usage;
        QTest::newRow("--version before --help") << false << QStringList{"--version", "--help"} << 0 << version;

        const QString packageUsage = QStringLiteral("Usage: %1 [-V | --version | -h | --help]");
        QTest::newRow("package --version") << true << QStringList{"--version"} << 0 << version;
        QTest::newRow("package -V") << true << QStringList{"-V"} << 0 << version;
        QTest::newRow("package --help") << true << QStringList{"--help"} << 0 << packageUsage;
        QTest::newRow("package -h") << true << QStringList{"-h"} << 0 << packageUsage;
        QTest::newRow("package -h before --version") << true << QStringList{"-h", "--version"} << 0 << packageUsage;
        QTest::newRow("package -V before --help") << true << QStringList{"-V", "--help"} << 0 << version;

        const auto refused = [](const QString &argument) {
            return QStringLiteral("%1: unknown argument '") + argument
                   + QStringLiteral("'; '%1 --help' lists the options");
        };
        QTest::newRow("package -x") << true << QStringList{"-x"} << 2 << refused("-x");
        QTest::newRow("package -v") << true << QStringList{"-v"} << 2 << refused("-v");
        QTest::newRow("package -help") << true << QStringList{"-help"} << 2 << refused("-help");
        QTest::newRow("package -hV") << true << QStringList{"-hV"} << 2 << refused("-hV");
        QTest::newRow("package a number") << true << QStringList{"12"} << 2 << refused("12");
        QTest::newRow("package an empty argument") << true << QStringList{""} << 2 << refused("");
        QTest::newRow("package after --version") << true << QStringList{"--version", "-x"} << 2 << refused("-x");
        QTest::newRow("package before --help") << true << QStringList{"-x", "--help"} << 2 << refused("-x");
        // The message stays one line whatever the argument holds.
        QTest::newRow("package a line break") << true << QStringList{"a\nb"} << 2 << refused("a?b");
    }
    void answered()
    {
        QFETCH(bool, package);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, firstLine);
        firstLine.replace(QStringLiteral("%1"), QFileInfo(QStringLiteral(ORVANTA_EXECUTABLE)).fileName());

        const std::optional<CommandLineReply> reply = answerTo(package, arguments);
        QVERIFY(reply.has_value());
        QCOMPARE(reply->exitCode, exitCode);
        const QString text = QString::fromStdString(reply->text);
        QVERIFY(text.endsWith(u'\n'));
        QCOMPARE(text.section(u'\n', 0, 0), firstLine);
        if (exitCode != 0)
            QCOMPARE(text.count(u'\n'), 1);

        if (package != kBuiltPackage)
            return;
        // No display of any kind: a window system would abort the program.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ORVANTA_EXECUTABLE), arguments);
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QByteArray out = program.readAllStandardOutput();
        const QByteArray err = program.readAllStandardError();
        QCOMPARE(QString::fromUtf8(exitCode == 0 ? out : err), text);
        QCOMPARE(exitCode == 0 ? err : out, QByteArray());
    }

    void otherArgumentsStartTheProgram_data()
    {
        QTest::addColumn<bool>("package");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << false << QStringList{};
        QTest::newRow("-v") << false << QStringList{"-v"};
        QTest::newRow("--versions") << false << QStringList{"--versions"};
        QTest::newRow("-help") << false << QStringList{"-help"};
        QTest::newRow("--HELP") << false << QStringList{"--HELP"};
        QTest::newRow("a number") << false << QStringList{"12"};
        // The short options are the package's program's alone.
        QTest::newRow("-V") << false << QStringList{"-V"};
        QTest::newRow("-h") << false << QStringList{"-h"};
        QTest::newRow("package none") << true << QStringList{};
    }
    void otherArgumentsStartTheProgram()
    {
        QFETCH(bool, package);
        QFETCH(QStringList, arguments);
        QVERIFY(!answerTo(package, arguments).has_value());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)

#include "tst_commandline.moc"
