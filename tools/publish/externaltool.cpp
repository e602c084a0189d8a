// Each tool runs in the C.UTF-8 locale, so that what it prints reads the same on every machine.
#include "externaltool.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Where a maker whose machine lacks a tool finds it; scripts/deps.sh installs them all.
const QHash<QString, QString> kPackageOf = {
    {QStringLiteral("dpkg"), QStringLiteral("dpkg")},
    {QStringLiteral("dpkg-deb"), QStringLiteral("dpkg")},
    {QStringLiteral("tar"), QStringLiteral("tar")},
    {QStringLiteral("gzip"), QStringLiteral("gzip")},
    {QStringLiteral("xz"), QStringLiteral("xz-utils")},
    {QStringLiteral("apt-ftparchive"), QStringLiteral("apt-utils")},
    {QStringLiteral("gpg"), QStringLiteral("gpg")},
    {QStringLiteral("gpgv"), QStringLiteral("gpgv")},
    {QStringLiteral("gpgconf"), QStringLiteral("gpgconf")},
    {QStringLiteral("appstreamcli"), QStringLiteral("appstream-compose")},
};

} // namespace

QString lastLine(const QByteArray &text)
{
    // Trimming the whole text first drops trailing line breaks, so "a\nb\n\n" gives "b" at the
    // first step. Text that is empty or all white space splits into one empty item, and the loop
    // ends without a match.
    const QList<QByteArray> lines = text.trimmed().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->trimmed().isEmpty())
            return QString::fromUtf8(it->trimmed());
    return {};
}

QString runTool(const ToolCall &call, QByteArray *out)
{
    // Looked up before the start so that a missing tool gets its package named; a tool that
    // kPackageOf lacks falls back to its own name as the package.
    const QString path = QStandardPaths::findExecutable(call.program);
    if (path.isEmpty())
        return QStringLiteral("cannot run %1: it is not installed (Debian package %2)")
            .arg(call.program, kPackageOf.value(call.program, call.program));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    if (!call.workDir.isEmpty())
        process.setWorkingDirectory(call.workDir);
    process.start(path, call.args);
    if (!process.waitForStarted(-1))
        return QStringLiteral("cannot run %1: %2").arg(call.program, process.errorString());
    if (!call.input.isEmpty())
        process.write(call.input);
    // Closed even when there is no input: a tool that reads standard input, such as gzip given
    // zero bytes, would otherwise wait for good.
    process.closeWriteChannel();
    // No limit: gpg may wait for the maker to type a passphrase.
    process.waitForFinished(-1);
    // Both channels are read before the exit is judged, so *out gets what a failed tool printed
    // too. It stays untouched when the tool is missing or never starts.
    const QByteArray err = process.readAllStandardError();
    const QByteArray printed = process.readAllStandardOutput();
    if (out)
        *out = printed;
    // Checked before the exit code, which Qt defines only for a process that ended by itself.
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 failed: it stopped on a signal").arg(call.program);
    if (process.exitCode() != 0) {
        // Some tools (appstreamcli) report on standard output alone.
        const QString said = lastLine(err).isEmpty() ? lastLine(printed) : lastLine(err);
        return QStringLiteral("%1 failed%2").arg(call.program, said.isEmpty() ? QString() : QStringLiteral(": ") + said);
    }
    return {};
}

QString gzipped(const QByteArray &bytes, QByteArray *out)
{
    // Without a file name gzip reads standard input and writes to standard output, which runTool
    // hands over in out.
    return runTool({QStringLiteral("gzip"), {QStringLiteral("-9n")}, {}, bytes}, out);
}

QString xzipped(const QByteArray &bytes, QByteArray *out)
{
    return runTool({QStringLiteral("xz"), {QStringLiteral("-c")}, {}, bytes}, out);
}
