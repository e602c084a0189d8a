// A program instance reduced to its updating, for the installer's tests that need a real
// process: one killed mid-install, or two at once on one program folder.
//   installprobe install FOLDER SOURCE [PAUSE]  stage every file of SOURCE, then install it;
//                                               PAUSE "staged" or a swap step's number stops
//                                               there until a line arrives on stdin
//   installprobe stage FOLDER                   only make the staging folder
//   installprobe recover FOLDER                 the recovery the program runs at start
// Prints one line saying what happened; exit code 0 when it succeeded, 1 when not.
#include "update/installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int report(bool ok, const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return ok ? 0 : 1;
}

void pause(const char *where)
{
    std::printf("paused %s\n", where);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

int install(const QString &folder, const QString &source, const QString &pauseAt)
{
    UpdateInstaller installer(folder);
    QString error;
    if (!installer.prepareStaging(&error))
        return report(false, error);
    QList<UpdateFile> files;
    for (const QString &name : QDir(source).entryList(QDir::Files, QDir::Name)) {
        QFile in(QDir(source).filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            return report(false, in.errorString());
        const QByteArray bytes = in.readAll();
        QFile out(installer.stagingPath(name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size())
            return report(false, out.errorString());
        files.append({name, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)});
    }
    if (pauseAt == u"staged")
        pause("staged");
    bool isStep = false;
    const int step = pauseAt.toInt(&isStep);
    if (isStep) {
        installer.afterSwapStep = [step](int done) {
            if (done == step)
                pause("mid-swap");
            return true;
        };
    }
    if (!installer.install(files, &error))
        return report(false, error);
    return report(true, QStringLiteral("Update installed"));
}

} // namespace

int main(int argc, char **argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (command == u"install" && argc >= 4)
        return install(folder, QString::fromLocal8Bit(argv[3]), argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString());
    if (command == u"stage" && argc == 3) {
        UpdateInstaller installer(folder);
        QString error;
        const bool ok = installer.prepareStaging(&error);
        return report(ok, ok ? QStringLiteral("Staged") : error);
    }
    if (command == u"recover" && argc == 3)
        return report(true, UpdateInstaller::recoverInterrupted(folder));
    return report(false, QStringLiteral("usage: installprobe install|stage|recover FOLDER [SOURCE [PAUSE]]"));
}
