// A file's name in a folder others may write, with something planted under it: a link to the
// user's private file beside the folder (the user's own, or another user's) or a FIFO.
// Header-only, as files.h.
#pragma once

#include "testkit/core/files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace testkit {

// What stands at the file's name before the program reads or writes it.
enum class Planted { OthersLink, OwnLinkInOpenFolder, OwnLink, Fifo };

// True when the entry at path, links not followed, is of that kind (S_IFLNK, S_IFIFO, ...).
inline bool lstatKind(const QString &path, mode_t kind)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

class PlantedName
{
public:
    // name: the file's name in the shared folder; victimName and secret: the private file's
    // name beside the folder and its bytes.
    PlantedName(const QString &name, const QString &victimName, const QByteArray &secret)
        : m_secret(secret)
    {
        m_shared = m_dir.filePath(QStringLiteral("shared"));
        m_path = m_shared + u'/' + name;
        m_victim = m_dir.filePath(victimName);
    }
    // Back to a folder the user may empty, so that the temporary folder goes.
    ~PlantedName() { ::chmod(QFile::encodeName(m_shared).constData(), 0700); }
    PlantedName(const PlantedName &) = delete;
    PlantedName &operator=(const PlantedName &) = delete;

    // Makes the folder, the victim (mode 0600) and what is planted, then gives the folder its
    // Unix mode; false when any step fails. Another user's link needs root (see PLANT_OR_SKIP).
    bool plant(Planted planted, int folderMode)
    {
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("shared"))
            || !writeFile(m_victim, m_secret) || !QFile::setPermissions(m_victim, QFile::ReadOwner | QFile::WriteOwner))
            return false;
        if (planted == Planted::Fifo) {
            if (!makeFifo(m_path))
                return false;
        } else if (!QFile::link(m_victim, m_path)
                   || (planted == Planted::OthersLink && !giveLinkToOtherUser(m_path))) {
            return false;
        }
        // A Unix mode: Qt's permission flags have other values.
        return ::chmod(QFile::encodeName(m_shared).constData(), mode_t(folderMode)) == 0;
    }

    QString root() const { return m_dir.path(); } // holds the folder and the victim
    QString shared() const { return m_shared; }
    QString path() const { return m_path; }
    QString victim() const { return m_victim; }
    QByteArray secret() const { return m_secret; }
    // Everything in the shared folder, hidden entries included.
    QStringList sharedEntries() const
    {
        return QDir(m_shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_secret;
    QString m_shared;
    QString m_path;
    QString m_victim;
};

} // namespace testkit

Q_DECLARE_METATYPE(testkit::Planted)

// In a test function: plants what the row asks for, or skips the row where that is another
// user's link and the test does not run as root.
#define PLANT_OR_SKIP(planting, planted, folderMode)                                              \
    do {                                                                                           \
        if (::geteuid() != 0 && (planted) == testkit::Planted::OthersLink)                         \
            QSKIP("giving a link to another user needs root");                                     \
        QVERIFY((planting).plant((planted), (folderMode)));                                        \
    } while (false)
