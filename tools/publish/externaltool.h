// Running the Debian tools that the apt repository is made with (dpkg-deb, apt-ftparchive, gpg,
// appstreamcli): one call, what it printed, and a one-line reason when it failed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ToolCall
{
    ToolCall(const QString &program, const QStringList &args, const QString &workDir = {},
             const QByteArray &input = {})
        : program(program)
        , args(args)
        , workDir(workDir)
        , input(input)
    {
    }

    QString program;
    QStringList args;
    QString workDir;  // the caller's own when empty
    QByteArray input; // its standard input, closed after
};

// Runs the call to its end. Empty when it exited 0, else "<program> failed: <what it said>"
// (its last line on standard error, else on standard output), or that it is not installed and which Debian package has it.
QString runTool(const ToolCall &call, QByteArray *out = nullptr);

// bytes compressed by gzip -9n (no name or time stamp, so the same bytes give the same file)
// or by xz, as apt reads indices.
QString gzipped(const QByteArray &bytes, QByteArray *out);
QString xzipped(const QByteArray &bytes, QByteArray *out);

// The last non-empty line a tool wrote, for a one-line message.
QString lastLine(const QByteArray &text);
