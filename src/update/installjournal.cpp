// The update journal's format, its writing and its strict reading.
#include "update/installjournal.h"

#include "io/filetarget.h"
#include "update/installer.h"
#include "update/installfiles.h"
#include "update/updateinfo.h"

#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta::update {

namespace {

// The journal, written whole and renamed into place, one LF-ended line each:
//   orvanta-update-journal 1
//   state swapping                        ("state done" once every new file is in)
//   replace <size> <sha256 hex> <name>    an old file was there; the backup folder keeps it
//   add <size> <sha256 hex> <name>        no old file; the new one is known by size and hash
//   end
// The trailing "end" shows the file is whole; a journal that breaks any rule is unreadable
// and recovery then trusts only the backup folder.
const QByteArray kJournalHeader = "orvanta-update-journal 1";
const QByteArray kStatePrefix = "state ";
const QByteArray kStateSwapping = "swapping";
const QByteArray kStateDone = "done";
const QByteArray kJournalEnd = "end";
const QByteArray kKindReplace = "replace";
const QByteArray kKindAdd = "add";
constexpr qint64 kJournalMaxBytes = 64 * 1024;

std::optional<qint64> parseSize(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kUpdateMaxFileSize)
        return std::nullopt;
    return value;
}

bool isLowerHex(const QByteArray &text)
{
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Strict: the journal may have been left by anyone able to write the folder, so every name
// must be a bare name before recovery touches anything by it.
std::optional<Journal> parseJournal(const QByteArray &bytes)
{
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() < 3 || lines.front() != kJournalHeader || lines.back() != kJournalEnd)
        return std::nullopt;
    Journal journal;
    if (lines[1] == kStatePrefix + kStateDone)
        journal.done = true;
    else if (lines[1] != kStatePrefix + kStateSwapping)
        return std::nullopt;
    if (lines.size() - 3 > kUpdateMaxFiles)
        return std::nullopt;
    QSet<QString> seen;
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype a = line.indexOf(' ');
        const qsizetype b = a < 0 ? -1 : line.indexOf(' ', a + 1);
        const qsizetype c = b < 0 ? -1 : line.indexOf(' ', b + 1);
        if (c < 0)
            return std::nullopt;
        const QByteArray kind = line.left(a);
        const std::optional<qint64> size = parseSize(line.mid(a + 1, b - a - 1));
        const QByteArray hex = line.mid(b + 1, c - b - 1);
        const QByteArray nameBytes = line.mid(c + 1);
        const QString name = QString::fromUtf8(nameBytes);
        if ((kind != kKindReplace && kind != kKindAdd) || !size || hex.size() != kSha256Bytes * 2
            || !isLowerHex(hex) || name.toUtf8() != nameBytes || !isBareName(name))
            return std::nullopt;
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded))
            return std::nullopt;
        seen.insert(folded);
        journal.entries.append({name, kind == kKindReplace, *size, QByteArray::fromHex(hex)});
    }
    return journal;
}

} // namespace

QByteArray journalBytes(bool done, const QList<JournalEntry> &entries)
{
    QByteArray out = kJournalHeader + '\n' + kStatePrefix + (done ? kStateDone : kStateSwapping) + '\n';
    for (const JournalEntry &e : entries) {
        out += (e.hadOld ? kKindReplace : kKindAdd) + ' ' + QByteArray::number(e.size) + ' '
               + e.sha256.toHex() + ' ' + e.name.toUtf8() + '\n';
    }
    return out + kJournalEnd + '\n';
}

bool writeJournal(const QString &folder, const QByteArray &bytes, QString *error)
{
    const QString temp = joined(folder, kJournalTempName);
    const QByteArray tempPath = native(temp);
    ::unlink(tempPath.constData());
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(tempPath.constData(), native(joined(folder, UpdateInstaller::kJournalName)).constData()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(tempPath.constData());
        *error = QStringLiteral("cannot write the update journal: %1").arg(errorText(failure));
        return false;
    }
    syncFolder(folder);
    return true;
}

JournalState readJournal(const QString &folder, Journal *journal)
{
    const QString path = joined(folder, UpdateInstaller::kJournalName);
    if (!lexists(path))
        return JournalState::Absent;
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return JournalState::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kJournalMaxBytes) {
        ::close(fd);
        return JournalState::Unreadable;
    }
    // A journal that grew after fstat past its bound is as unreadable as one that was over it.
    QByteArray bytes;
    const io::ReadOutcome read = io::readBounded(fd, kJournalMaxBytes, st.st_size, &bytes);
    ::close(fd);
    if (read != io::ReadOutcome::Read)
        return JournalState::Unreadable;
    const std::optional<Journal> parsed = parseJournal(bytes);
    if (!parsed)
        return JournalState::Unreadable;
    *journal = *parsed;
    return JournalState::Readable;
}

} // namespace orvanta::update
