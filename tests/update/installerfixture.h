// What the installer's tests share: a real temporary program folder, the release that
// updates it, staging a download and writing journals by hand.
#pragma once

#include "update/installer.h"

#include "testkit/core/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace installerfixture {

inline const QByteArray kOldProgram = "Orvanta program 1.1\n";
inline const QByteArray kOldMurabeth = "Murabeth library 1.1\n";
inline const QByteArray kOldKestrilon = "Kestrilon 1.1\n";
inline const QByteArray kReadme = "Read me first\n";
inline const QByteArray kCanary = "canary beside the program folder\n";

inline const QByteArray kNewProgram = "Orvanta program 1.2, somewhat larger\n";
inline const QByteArray kNewMurabeth = "Murabeth library 1.2\n"; // same size as the old one
inline const QByteArray kNewTarsil = "Tarsil data\n";

// Relative path to a description of the entry's type, mode and exact content.
using testkit::Snapshot;
using testkit::describeFile;
using testkit::snapshot;

inline UpdateFile announce(const QString &name, const QByteArray &content)
{
    return {name, content.size(), QCryptographicHash::hash(content, QCryptographicHash::Sha256)};
}

inline bool writeWithMode(const QString &path, const QByteArray &content, mode_t mode)
{
    return testkit::writeFile(path, content) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

inline bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// What is wrong with the folder at an instant of a swap: a file of `before` missing, or the
// executable no longer a runnable file. Empty when whole.
inline QString brokenAtInstant(const QString &folder, const Snapshot &before)
{
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!it.key().contains(u'/') && !exists(folder + u'/' + it.key()))
            return it.key() + QStringLiteral(" is missing");
    }
    struct stat st {};
    if (::stat(QFile::encodeName(folder + QStringLiteral("/Orvanta")).constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || (st.st_mode & 0111) == 0)
        return QStringLiteral("Orvanta is not an executable file");
    return {};
}

// Flat lines, so that a failed comparison names the first entry that differs.
inline QStringList lines(const Snapshot &s)
{
    QStringList out;
    for (auto it = s.cbegin(); it != s.cend(); ++it)
        out.append(it.key() + QStringLiteral(": ") + it.value());
    return out;
}

// A temporary root holding the program folder, a canary file beside it and a folder
// "outside" for links that point away from the program folder.
struct ProgramFolder
{
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("program"));
    QString canary = root.filePath(QStringLiteral("canary"));
    QString outside = root.filePath(QStringLiteral("outside"));

    ProgramFolder()
    {
        const bool ok = QDir().mkdir(folder) && QDir().mkdir(outside)
                        && writeWithMode(path(u"Orvanta"), kOldProgram, 0755)
                        && writeWithMode(path(u"Murabeth.dll"), kOldMurabeth, 0640)
                        && writeWithMode(path(u"libKestrilon.so"), kOldKestrilon, 0644)
                        && writeWithMode(path(u"readme.txt"), kReadme, 0644)
                        && writeWithMode(canary, kCanary, 0644);
        if (!ok)
            qFatal("cannot make the test program folder under %s", qPrintable(root.path()));
    }
    QString path(QStringView name) const { return folder + u'/' + name.toString(); }
    QString journal() const { return path(UpdateInstaller::kJournalName); }
};

struct Release
{
    QList<UpdateFile> files;
    QList<QByteArray> contents;
    void add(const QString &name, const QByteArray &content)
    {
        files.append(announce(name, content));
        contents.append(content);
    }
};

// Steps of the swap in order: 0 Orvanta linked into the backup, 1 Murabeth.dll linked,
// 2 new Orvanta renamed in, 3 new Murabeth.dll in, 4 Tarsil.dat (no old file) in.
inline Release standardRelease()
{
    Release r;
    r.add(QStringLiteral("Orvanta"), kNewProgram);
    r.add(QStringLiteral("Murabeth.dll"), kNewMurabeth);
    r.add(QStringLiteral("Tarsil.dat"), kNewTarsil);
    return r;
}

// The folder once standardRelease is in: modes of replaced files kept, the new file 0644.
inline Snapshot afterStandardRelease(Snapshot before)
{
    before.insert(QStringLiteral("Orvanta"), describeFile(0755, kNewProgram));
    before.insert(QStringLiteral("Murabeth.dll"), describeFile(0640, kNewMurabeth));
    before.insert(QStringLiteral("Tarsil.dat"), describeFile(0644, kNewTarsil));
    return before;
}

// Downloads go in with an unusual mode, so that the modes after the install are the
// installer's doing.
inline bool stage(UpdateInstaller &installer, const Release &release)
{
    QString error;
    if (!installer.prepareStaging(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    for (qsizetype i = 0; i < release.files.size(); ++i) {
        if (!writeWithMode(installer.stagingPath(release.files[i].name), release.contents[i], 0600))
            return false;
    }
    return true;
}

inline QByteArray journalText(const QByteArray &state, const QByteArray &entries)
{
    return "orvanta-update-journal 1\nstate " + state + '\n' + entries + "end\n";
}

inline QByteArray journalEntry(const QByteArray &kind, const QByteArray &content, const QByteArray &name)
{
    return kind + ' ' + QByteArray::number(content.size()) + ' '
           + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + ' ' + name + '\n';
}

inline QByteArray addEntry(const QByteArray &content, const QByteArray &name)
{
    return journalEntry("add", content, name);
}

} // namespace installerfixture
