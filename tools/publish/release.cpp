// Making the release folder: the plan is put to the update component's own check before a
// byte is copied, and the finished folder is checked again, from disk, before it is put in
// place under its final name with one rename.
#include "release.h"

#include "programfolder.h"
#include "updatesigning.h"

#include <QByteArrayMatcher>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 kCopyChunkBytes = 1024 * 1024;
// Hidden, so that a run that is killed half-way leaves nothing a later release takes along.
const QString kWorkFolderTemplate = QStringLiteral(".wuOrvanta-XXXXXX");

// A name in quotes with control characters spelled out, fit for a message line.
QString shown(const QString &name)
{
    QString out = QStringLiteral("\"");
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out + u'"';
}

QFileDevice::Permissions publishedPermissions(bool executable)
{
    // Readable by all, so that any web server may send them; the executable bit kept.
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
    if (executable)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

// What the update component says about information holding exactly this: empty when it would
// take it. It is the one judge of the format, so the tool keeps no rules of its own.
QString verdict(const UpdateInfo &info, const ReleaseRequest &r, QByteArray *infoBytes = nullptr,
                QByteArray *signature = nullptr)
{
    const QByteArray bytes = writeUpdateInfo(info);
    QByteArray sig;
    if (!signUpdateInfo(bytes, r.secretKey, &sig))
        return QStringLiteral("cannot sign with the secret key");
    const UpdateCheckResult result = checkUpdateInfo(bytes, sig, r.publicKey, FileVersion{}, r.today);
    if (!result.accepted)
        return result.reason;
    if (infoBytes)
        *infoBytes = bytes;
    if (signature)
        *signature = sig;
    return {};
}

UpdateInfo infoHeader(const ReleaseRequest &r)
{
    UpdateInfo info;
    info.version = r.version;
    info.date = r.date;
    info.expires = r.expires;
    info.notes = r.notes;
    return info;
}

// Everything that can be known before copying: bounds, names, version, dates and notes.
QString checkPlan(const ReleaseRequest &r, const ProgramFolder &folder)
{
    if (folder.files.isEmpty())
        return QStringLiteral("there is no file to publish in %1").arg(r.from);
    if (folder.files.size() > kUpdateMaxFiles)
        return QStringLiteral("%1 holds %2 files to publish, more than the %3 an update may have")
            .arg(r.from).arg(folder.files.size()).arg(kUpdateMaxFiles);
    qint64 total = 0;
    for (const ProgramFile &f : folder.files) {
        if (f.size > kUpdateMaxFileSize)
            return QStringLiteral("%1 is %2 bytes, larger than the %3 a file of an update may have")
                .arg(shown(f.name)).arg(f.size).arg(kUpdateMaxFileSize);
        total += f.size;
        if (f.name.compare(kInfoFileName, Qt::CaseInsensitive) == 0
            || f.name.compare(kSignatureFileName, Qt::CaseInsensitive) == 0)
            return QStringLiteral("cannot publish %1: the release folder holds the information file under that name")
                .arg(shown(f.name));
        // A line break would split the information file's line, so the check would never
        // see this name as a name.
        for (QChar c : f.name)
            if (c.category() == QChar::Other_Control)
                return QStringLiteral("cannot publish %1: a file name with a control character").arg(shown(f.name));
        // Each name alone first, so that the message names the file.
        UpdateInfo probe;
        probe.version = {0, 0, 0, 1};
        probe.date = probe.expires = r.today;
        probe.files = {{f.name, 0, QByteArray(32, '\0')}};
        if (QString why = verdict(probe, r); !why.isEmpty()) {
            // The name leads the message; the reader's words need not repeat it.
            why.remove(QStringLiteral("file 1 has "));
            if (why.endsWith(QStringLiteral(": ") + shown(f.name)))
                why.chop(shown(f.name).size() + 2);
            return QStringLiteral("cannot publish %1: the update component refuses %2").arg(shown(f.name), why);
        }
    }
    if (total > kUpdateMaxTotalSize)
        return QStringLiteral("the files to publish total %1 bytes, more than the %2 an update may have")
            .arg(total).arg(kUpdateMaxTotalSize);

    UpdateInfo plan = infoHeader(r);
    for (const ProgramFile &f : folder.files)
        plan.files.append({f.name, f.size, QByteArray(32, '\0')});
    if (const QString why = verdict(plan, r); !why.isEmpty())
        return QStringLiteral("the update component would refuse this release: %1").arg(why);
    return {};
}

// Every byte to an unbuffered file. After a short write (a full disk, a size limit) the next
// one makes the system say why; the file alone would say "Unknown error".
bool writeAll(QFile &out, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = out.write(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Finds the secret key's giveaways in a file read chunk by chunk, one split between two chunks
// included.
class GiveawayScan
{
public:
    explicit GiveawayScan(const QList<QByteArray> &giveaways)
    {
        for (const QByteArray &g : giveaways) {
            m_matchers.append(QByteArrayMatcher(g));
            m_holdBack = qMax(m_holdBack, g.size() - 1);
        }
    }

    // Whether bytes, the unwritten rest of the file so far, hold a giveaway.
    bool found(const QByteArray &bytes) const
    {
        return std::any_of(m_matchers.cbegin(), m_matchers.cend(),
                           [&bytes](const QByteArrayMatcher &m) { return m.indexIn(bytes) >= 0; });
    }

    // Bytes at the end that a giveaway may still begin in, so they are written only once the
    // next chunk has cleared them: no byte of a giveaway ever reaches the copy.
    qsizetype holdBack() const { return m_holdBack; }

private:
    QList<QByteArrayMatcher> m_matchers;
    qsizetype m_holdBack = 0;
};

QString giveawayMessage(const QString &path)
{
    return QStringLiteral("cannot publish %1: it holds the update secret key; keep the key file out of the "
                          "program folder")
        .arg(shown(QFileInfo(path).fileName()));
}

// Reads path through, copying to out when given, and measures exactly the bytes that pass, so
// that the information describes the copy even if the source changes meanwhile.
QString streamFile(const QString &path, const GiveawayScan &scan, QFile *out, UpdateFile *measured)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kCopyChunkBytes, Qt::Uninitialized);
    QByteArray unwritten;
    const auto write = [out](const char *bytes, qsizetype n) {
        if (out && !writeAll(*out, bytes, n))
            return QStringLiteral("cannot write %1: %2").arg(out->fileName(), out->errorString());
        return QString();
    };
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        if (n == 0)
            break;
        total += n;
        if (total > kUpdateMaxFileSize)
            return QStringLiteral("%1 grew beyond %2 bytes").arg(path).arg(kUpdateMaxFileSize);
        hash.addData(QByteArrayView(buffer.constData(), n));
        unwritten.append(buffer.constData(), n);
        if (scan.found(unwritten))
            return giveawayMessage(path);
        if (const qsizetype cleared = unwritten.size() - scan.holdBack(); cleared > 0) {
            if (QString error = write(unwritten.constData(), cleared); !error.isEmpty())
                return error;
            unwritten.remove(0, cleared);
        }
    }
    if (QString error = write(unwritten.constData(), unwritten.size()); !error.isEmpty())
        return error;
    measured->size = total;
    measured->sha256 = hash.result();
    return {};
}

QString copyFile(const ProgramFile &source, const GiveawayScan &scan, const QString &target, UpdateFile *copied)
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return QStringLiteral("cannot create %1: %2").arg(target, out.errorString());
    if (QString error = streamFile(source.path, scan, &out, copied); !error.isEmpty())
        return error;
    out.close();
    if (out.error() != QFileDevice::NoError)
        return QStringLiteral("cannot write %1: %2").arg(target, out.errorString());
    if (!out.setPermissions(publishedPermissions(source.executable)))
        return QStringLiteral("cannot set the permissions of %1").arg(target);
    copied->name = source.name;
    return {};
}

QString writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)
        || !writeAll(out, bytes.constData(), bytes.size()))
        return QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
    out.close();
    if (out.error() != QFileDevice::NoError)
        return QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
    if (!out.setPermissions(publishedPermissions(false)))
        return QStringLiteral("cannot set the permissions of %1").arg(path);
    return {};
}

QString readWhole(const QString &path, QByteArray *bytes)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read back %1: %2").arg(path, in.errorString());
    *bytes = in.readAll();
    return {};
}

// The folder as the update component will meet it: information and signature read back from
// disk and checked, then every file it lists measured again.
QString checkFolder(const QDir &dir, const UpdateInfo &intended, const ReleaseRequest &r, const GiveawayScan &scan)
{
    QByteArray infoBytes;
    QByteArray signature;
    if (QString error = readWhole(dir.filePath(kInfoFileName), &infoBytes); !error.isEmpty())
        return error;
    if (QString error = readWhole(dir.filePath(kSignatureFileName), &signature); !error.isEmpty())
        return error;
    const UpdateCheckResult result = checkUpdateInfo(infoBytes, signature, r.publicKey, FileVersion{}, r.today);
    if (!result.accepted)
        return QStringLiteral("the finished release fails the update component's check: %1").arg(result.reason);
    if (result.info != intended)
        return QStringLiteral("the information file reads back different from what was meant");
    for (const UpdateFile &f : result.info.files) {
        UpdateFile onDisk;
        if (QString error = streamFile(dir.filePath(f.name), scan, nullptr, &onDisk); !error.isEmpty())
            return error;
        if (onDisk.size != f.size || onDisk.sha256 != f.sha256)
            return QStringLiteral("the copy of %1 does not match its size and hash").arg(shown(f.name));
    }
    return {};
}

bool isEmptyFolder(const QString &path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString takenMessage(const QString &path)
{
    return QStringLiteral("%1 already exists and is not an empty folder; releases are never mixed, "
                          "so choose another --to").arg(path);
}

// Builds the release in a work folder inside r.to and renames it into place.
QString layRelease(const ReleaseRequest &r, const ProgramFolder &folder, QTextStream &out)
{
    const QString finalPath = QDir(r.to).filePath(kReleaseFolderName);
    const QFileInfo existing(finalPath);
    if ((existing.exists() || existing.isSymLink())
        && (existing.isSymLink() || !existing.isDir() || !isEmptyFolder(finalPath)))
        return takenMessage(finalPath);

    QTemporaryDir work(QDir(r.to).filePath(kWorkFolderTemplate));
    if (!work.isValid())
        return QStringLiteral("cannot create a folder in %1: %2").arg(r.to, work.errorString());
    const QDir workDir(work.path());

    const GiveawayScan scan(r.giveaways);
    UpdateInfo info = infoHeader(r);
    for (const ProgramFile &f : folder.files) {
        UpdateFile copied;
        if (QString error = copyFile(f, scan, workDir.filePath(f.name), &copied); !error.isEmpty())
            return error;
        info.files.append(copied);
    }
    QByteArray infoBytes;
    QByteArray signature;
    if (const QString why = verdict(info, r, &infoBytes, &signature); !why.isEmpty())
        return QStringLiteral("the update component would refuse this release: %1").arg(why);
    if (QString error = writeNewFile(workDir.filePath(kInfoFileName), infoBytes); !error.isEmpty())
        return error;
    if (QString error = writeNewFile(workDir.filePath(kSignatureFileName), signature); !error.isEmpty())
        return error;
    if (QString error = checkFolder(workDir, info, r, scan); !error.isEmpty())
        return error;

    // QTemporaryDir makes its folder for the owner alone; the web server must enter it.
    if (!QFile::setPermissions(work.path(), publishedPermissions(true)))
        return QStringLiteral("cannot set the permissions of %1").arg(work.path());
    // rename() replaces an empty folder of that name and refuses one that has filled meanwhile.
    if (std::rename(QFile::encodeName(work.path()).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        const int error = errno;
        if (error == ENOTEMPTY || error == EEXIST || error == ENOTDIR || error == EISDIR)
            return takenMessage(finalPath);
        return QStringLiteral("cannot rename %1 to %2: %3")
            .arg(work.path(), finalPath, QString::fromLocal8Bit(std::strerror(error)));
    }
    work.setAutoRemove(false);

    for (const UpdateFile &f : info.files)
        out << "  " << shown(f.name) << "  " << f.size << " bytes  SHA-256 " << f.sha256.toHex() << '\n';
    out << "Wrote " << finalPath << ": version " << dottedVersion(r.version) << ", dated "
        << r.date.toString(kUpdateDateFormat) << ", expires " << r.expires.toString(kUpdateDateFormat) << ", "
        << info.files.size() << " files, " << kInfoFileName << " and " << kSignatureFileName << ".\n"
        << "Programs built with -DORVANTA_UPDATE_PUBLIC_KEY=" << r.publicKey.toHex()
        << " accept it. Copy what is in " << r.to << " to the web server's root folder.\n";
    return {};
}

} // namespace

QString makeRelease(const ReleaseRequest &request, QTextStream &out)
{
    ProgramFolder folder;
    if (QString error = scanProgramFolder(request.from, &folder); !error.isEmpty())
        return error;
    for (const SkippedEntry &s : folder.skipped)
        out << "Skipped " << shown(s.name) << " (" << s.why << ")\n";
    if (QString error = checkPlan(request, folder); !error.isEmpty())
        return error;

    const QFileInfo to(request.to);
    bool createdTo = false;
    if (!to.exists() && !to.isSymLink()) {
        if (!QDir().mkpath(request.to))
            return QStringLiteral("cannot create %1").arg(request.to);
        createdTo = true;
    } else if (!to.isDir()) {
        return QStringLiteral("%1 is no folder").arg(request.to);
    }
    const QString error = layRelease(request, folder, out);
    if (!error.isEmpty() && createdTo)
        QDir().rmdir(request.to);
    return error;
}
