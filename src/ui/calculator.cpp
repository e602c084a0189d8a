// Starts the desktop's calculator program, whichever the system has.
#include "ui/calculator.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <csignal>

QString findCalculator(const QString &searchPath)
{
    QStringList folders;
    for (const QString &folder : searchPath.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    if (folders.isEmpty())
        return QString();
    const QStringList candidates = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                    QStringLiteral("mate-calc"), QStringLiteral("galculator"),
                                    QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    for (const QString &name : candidates) {
        const QString program = QStandardPaths::findExecutable(name, folders);
        if (!program.isEmpty())
            return program;
    }
    return QString();
}

void launchCalculator()
{
    const QString program = findCalculator(qEnvironmentVariable("PATH"));
    if (program.isEmpty())
        return;
    // The program ignores the file-size signal for its own saves; an ignored signal would
    // pass to the calculator through exec, so it starts with the usual one.
    const auto previous = std::signal(SIGXFSZ, SIG_DFL);
    QProcess::startDetached(program, {});
    if (previous != SIG_ERR)
        std::signal(SIGXFSZ, previous);
}
