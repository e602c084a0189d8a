// File helpers for tests: a file's bytes in and out, a byte-for-byte snapshot of a folder, a
// lowered file-size limit, running a piece of a test in a child process (without root's rights
// so that folder and file permissions apply, or with a deadline against a call that blocks),
// and planting links of another user and FIFOs.
// Header-only: any test may include it whatever it links.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

// The file's bytes, or a marker naming the path when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + path.toUtf8() + '>';
    return file.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Lowers the file-size limit while it lives: even root cannot write past it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
    bool m_active = false;
};

// The exit code of a child that could not give up root's rights.
constexpr int kCannotDropRights = 77;
// The result of a child that was still at work at its deadline (stuck in a call that blocks).
constexpr int kHung = 124;

// Runs `work` in a child process and returns its exit code: 0 when `work` returned true, 1
// when false. With dropRights and running as root, the child first becomes the user nobody
// (root ignores permissions); kCannotDropRights when it cannot. With a deadline, a child still
// at work after that many seconds is stopped and the result is kHung, so that a call that
// blocks fails its test instead of stopping the suite.
inline int runInChild(const std::function<bool()> &work, bool dropRights, unsigned deadlineSeconds = 0)
{
    // Only the forking thread lives on in the child: a pool thread the parent had would be
    // waited on there for ever (painting hands work to the pool). Waiting ends them all.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (deadlineSeconds > 0) {
            std::signal(SIGALRM, SIG_DFL);
            alarm(deadlineSeconds);
        }
        if (dropRights && geteuid() == 0) {
            const uid_t nobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(kCannotDropRights);
        }
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return kHung;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `work` in a child process as the user nobody when running as root, else as the
// current user; see runInChild.
inline int runUnprivileged(const std::function<bool()> &work, unsigned deadlineSeconds = 0)
{
    return runInChild(work, true, deadlineSeconds);
}

// Runs `work` in a child process as runInChild does and puts the lines it returned into
// *lines, so that a test can check in the parent what the child saw. The lines travel through
// a pipe the parent reads once the child has ended: a report past the pipe's buffer (64 KiB)
// fails the child instead of stalling it.
inline int linesFromChild(const std::function<QStringList()> &work, bool dropRights, QStringList *lines)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const int result = runInChild(
        [&] {
            ::close(ends[0]);
            const QByteArray bytes = work().join(u'\n').toUtf8();
            return ::write(ends[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
        },
        dropRights);
    ::close(ends[1]);
    QByteArray received;
    char chunk[4096];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;)
        received.append(chunk, n);
    ::close(ends[0]);
    *lines = received.isEmpty() ? QStringList() : QString::fromUtf8(received).split(u'\n');
    return result;
}

// The user id of nobody, the owner of files "another user" planted in a test.
constexpr uid_t kOtherUser = 65534;

// Gives a link, not what it points to, to another user (as root; else it fails).
inline bool giveLinkToOtherUser(const QString &link)
{
    return ::lchown(QFile::encodeName(link).constData(), kOtherUser, kOtherUser) == 0;
}

// A FIFO anyone may write (the umask aside), so that only its kind can keep a writer out.
inline bool makeFifo(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    return ::mkfifo(p.constData(), 0666) == 0 && ::chmod(p.constData(), 0666) == 0;
}

// The file's mode bits, links not followed; -1 when it cannot be read.
inline int modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// An entry's description, by its path relative to the folder.
using Snapshot = QMap<QString, QString>;

inline QString describeFile(mode_t mode, const QByteArray &content)
{
    return QStringLiteral("file %1 %2").arg(mode & 07777, 4, 8, QChar(u'0')).arg(QString::fromLatin1(content.toPercentEncoding()));
}

// Every entry under folder, hidden ones and subfolders included, links not followed: each
// file's mode and bytes, each link's target, each folder's mode. Two snapshots are equal only
// when nothing was added, removed or changed.
inline Snapshot snapshot(const QString &folder)
{
    Snapshot entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            entries.insert(relative, QStringLiteral("vanished"));
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            entries.insert(relative, QStringLiteral("link -> ") + QString::fromLocal8Bit(target, n < 0 ? 0 : n));
        } else if (S_ISDIR(st.st_mode)) {
            entries.insert(relative, QStringLiteral("folder %1").arg(st.st_mode & 07777, 4, 8, QChar(u'0')));
        } else if (S_ISREG(st.st_mode)) {
            entries.insert(relative, describeFile(st.st_mode, testkit::readAll(path)));
        } else {
            entries.insert(relative, QStringLiteral("other"));
        }
    }
    return entries;
}

} // namespace testkit
