// Sorting the program folder's entries into release files and skipped ones; the version its
// program was built as.
#include "programfolder.h"

#include "update/updateinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <dirent.h>

namespace {

// Written beside the program while it runs: the maker's own copies must never reach users.
const QStringList kRunTimeFiles = {QStringLiteral("settings.ini"), QStringLiteral("Historical.txt"),
                                   QStringLiteral("WUPDATE.LOG")};

// Empty when the entry belongs to the release, else why it is skipped.
QString skipReason(const QFileInfo &entry)
{
    if (entry.fileName().startsWith(u'.'))
        return QStringLiteral("hidden");
    // Checked before isDir() and isFile(), which look through links: a link's target may lie
    // anywhere, and the install lays none.
    if (entry.isSymLink())
        return QStringLiteral("a symbolic link");
    if (entry.isDir())
        return QStringLiteral("a folder");
    if (!entry.isFile())
        return QStringLiteral("not a regular file");
    if (kRunTimeFiles.contains(entry.fileName(), Qt::CaseInsensitive))
        return QStringLiteral("written by the program as it runs");
    return {};
}

} // namespace

QString scanProgramFolder(const QString &dir, ProgramFolder *folder)
{
    const QFileInfo info(dir);
    if (!info.isDir())
        return QStringLiteral("the program folder %1 does not exist or is no folder").arg(dir);

    // Listed with readdir() rather than QDir, which passes over names that are not valid in
    // the file-name encoding without a word: such a file would drop out of the release unseen.
    DIR *stream = ::opendir(QFile::encodeName(dir).constData());
    if (!stream)
        return QStringLiteral("cannot read the program folder %1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
    QStringList names;
    QString error;
    while (const dirent *entry = ::readdir(stream)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = QFile::decodeName(raw);
        if (QFile::encodeName(name) != raw) {
            error = QStringLiteral("the program folder holds a file whose name is not valid UTF-8 (\"%1\")").arg(name);
            break;
        }
        names.append(name);
    }
    ::closedir(stream);
    if (!error.isEmpty())
        return error;
    names.sort();

    ProgramFolder result;
    for (const QString &name : names) {
        const QFileInfo entry(QDir(dir).filePath(name));
        if (const QString why = skipReason(entry); !why.isEmpty()) {
            result.skipped.append({name, why});
            continue;
        }
        result.files.append({name, entry.filePath(), entry.size(), entry.permission(QFileDevice::ExeOwner)});
    }
    *folder = result;
    return {};
}

std::optional<FileVersion> programVersion(const ProgramFolder &folder)
{
    for (const ProgramFile &file : folder.files) {
        if (file.name != u"Orvanta")
            continue;
        QFile program(file.path);
        // A file too big for a release is refused later anyway; it is not read whole here.
        if (file.size > kUpdateMaxFileSize || !program.open(QIODevice::ReadOnly))
            return std::nullopt;
        return FileVersionFromStamp(program.readAll());
    }
    return std::nullopt;
}
