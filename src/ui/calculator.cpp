// Starts the desktop's calculator program, whichever the system has.
#include "ui/calculator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// Looks up a fixed list of program names in order and starts the first one found, detached so that
// it can outlive this process. If none is found, it returns without a message.
void launchCalculator()
{
    const QStringList candidates = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                    QStringLiteral("mate-calc"), QStringLiteral("galculator"),
                                    QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    for (const QString &name : candidates) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty()) {
            QProcess::startDetached(program, {});
            return;
        }
    }
}
