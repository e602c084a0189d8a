// The children a test's process has had, so that a test can tell that a command started none.
// Header-only: any test may include it whatever it links.
#pragma once

#include "testkit/core/files.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testkit {

// The children this process has had, as far as Linux tells: those not yet waited for, and the
// page faults of those waited for, which any program that ran has made.
inline QString childProcesses()
{
    QStringList alive;
    for (const QString &task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children("/proc/self/task/" + task + "/children");
        if (children.open(QIODevice::ReadOnly)) // a thread may have ended meanwhile
            alive << QString::fromLatin1(children.readAll()).simplified();
    }
    // The fields after the command's name, from the state (3) on: cminflt is 11, cmajflt 13.
    const QByteArray stat = testkit::readAll("/proc/self/stat");
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return QStringLiteral("alive: %1; page faults of those ended: %2 %3")
        .arg(alive.join(' ').simplified(), fields.value(11 - 3), fields.value(13 - 3));
}

} // namespace testkit
