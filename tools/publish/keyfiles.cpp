// Key files written with POSIX calls, since only open(O_CREAT | O_EXCL) creates a file that
// cannot already exist, and refuses a symbolic link in its place, in one step.
#include "keyfiles.h"

#include "updatesigning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kSecretMode = 0600;
constexpr mode_t kPublicMode = 0644;
// Group or others may not even write the secret key: whoever replaces it decides what is signed.
constexpr mode_t kSecretForbiddenBits = 0077;
constexpr qsizetype kSeedBytes = crypto_sign_SEEDBYTES;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool pathTaken(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString takenMessage(const QStringList &taken)
{
    return taken.join(QStringLiteral(", and ")) + QStringLiteral("; key files are never overwritten");
}

QString takenEntry(const QString &role, const QString &path)
{
    return QStringLiteral("the %1 file %2 already exists").arg(role, path);
}

// The path as the maker may paste it into a shell.
QString shellQuoted(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+,:@%=-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    const QString quote = QStringLiteral("'");
    return quote + QString(path).replace(quote, QStringLiteral("'\\''")) + quote;
}

// Creates path with exactly these bytes and mode; the path must not exist in any form.
QString createNewFile(const QString &role, const QString &path, const QByteArray &bytes, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return takenMessage({takenEntry(role, path)});
        return QStringLiteral("cannot create the %1 file %2: %3").arg(role, path, systemError(error));
    }
    int error = 0;
    // The umask may have taken bits away; the file needs exactly this mode.
    if (::fchmod(fd, mode) != 0)
        error = errno;
    for (qsizetype written = 0; error == 0 && written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0)
            error = EIO;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(native.constData());
        return QStringLiteral("cannot write the %1 file %2: %3").arg(role, path, systemError(error));
    }
    return {};
}

QList<QByteArray> giveawaysOf(const QByteArray &stored, const QByteArray &secretKey)
{
    QList<QByteArray> all;
    for (const QByteArray &raw : {stored, secretKey, secretKey.first(kSeedBytes)})
        all << raw << raw.toHex() << raw.toHex().toUpper();
    QList<QByteArray> kept;
    for (const QByteArray &form : all) {
        const bool holdsAnother = std::any_of(all.cbegin(), all.cend(), [&form](const QByteArray &other) {
            return other.size() < form.size() && form.contains(other);
        });
        if (!holdsAnother && !kept.contains(form))
            kept << form;
    }
    return kept;
}

} // namespace

QString writeKeyFiles(const QString &secretPath, const QString &publicPath, const UpdateKeyPair &keys)
{
    if (keys.secretKey.size() != kUpdateSecretKeyBytes || keys.publicKey.size() != kUpdatePublicKeyBytes)
        return QStringLiteral("no key pair was made (libsodium cannot start)");
    const auto cleaned = [](const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    if (cleaned(secretPath) == cleaned(publicPath))
        return QStringLiteral("--secret and --public name the same file %1; each key needs its own").arg(secretPath);
    // Both checked first, so that the maker learns of every taken path at once and a taken
    // public path costs no secret file; creating them below with O_EXCL still guards against
    // a file appearing in between.
    QStringList taken;
    if (pathTaken(secretPath))
        taken << takenEntry(QStringLiteral("secret key"), secretPath);
    if (pathTaken(publicPath))
        taken << takenEntry(QStringLiteral("public key"), publicPath);
    if (!taken.isEmpty())
        return takenMessage(taken);
    if (QString error = createNewFile(QStringLiteral("secret key"), secretPath, keys.secretKey, kSecretMode);
        !error.isEmpty())
        return error;
    if (QString error =
            createNewFile(QStringLiteral("public key"), publicPath, keys.publicKey.toHex() + '\n', kPublicMode);
        !error.isEmpty()) {
        ::unlink(QFile::encodeName(secretPath).constData());
        return error;
    }
    return {};
}

QString openSecretKeyFile(const QString &path, QFile *file)
{
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the secret key %1: %2").arg(path, file->errorString());
    // The mode of the file as opened, not of whatever the path names a moment later.
    struct stat st;
    if (::fstat(file->handle(), &st) != 0)
        return QStringLiteral("cannot read the secret key %1: %2").arg(path, systemError(errno));
    if ((st.st_mode & kSecretForbiddenBits) != 0)
        return QStringLiteral("the secret key %1 is open to group or others (mode %2); make it yours alone with: "
                              "chmod 600 %3")
            .arg(path, QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QChar(u'0')), shellQuoted(path));
    return {};
}

QString readSecretKey(const QString &path, SecretKeyFile *key)
{
    static_assert(kUpdateSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
    static_assert(kUpdatePublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
    QFile file;
    if (QString error = openSecretKeyFile(path, &file); !error.isEmpty())
        return error;
    // One byte more than a key, so that a longer file shows itself.
    const QByteArray bytes = file.read(kUpdateSecretKeyBytes + 1);
    if (bytes.size() != kUpdateSecretKeyBytes)
        return QStringLiteral("%1 is no secret key: it holds %2 bytes where keygen writes exactly %3")
            .arg(path,
                 bytes.size() > kUpdateSecretKeyBytes ? QStringLiteral("more than %1").arg(kUpdateSecretKeyBytes)
                                                      : QString::number(bytes.size()))
            .arg(kUpdateSecretKeyBytes);
    if (sodium_init() < 0)
        return QStringLiteral("libsodium cannot start");
    // An Ed25519 secret key is its 32-byte seed followed by the public key made from it.
    unsigned char derivedPublic[crypto_sign_PUBLICKEYBYTES];
    unsigned char derivedSecret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(derivedPublic, derivedSecret, reinterpret_cast<const unsigned char *>(bytes.constData()));
    sodium_memzero(derivedSecret, sizeof derivedSecret);
    const QByteArray derived(reinterpret_cast<const char *>(derivedPublic), crypto_sign_PUBLICKEYBYTES);
    if (bytes.sliced(crypto_sign_SECRETKEYBYTES - crypto_sign_PUBLICKEYBYTES) != derived)
        return QStringLiteral("%1 is no secret key made by keygen: its two halves do not belong together").arg(path);
    key->secretKey = bytes;
    key->publicKey = derived;
    key->giveaways = giveawaysOf(bytes, bytes);
    return {};
}
