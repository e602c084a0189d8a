// Key files written with POSIX calls, since only open(O_CREAT | O_EXCL) creates a file that
// cannot already exist, and refuses a symbolic link in its place, in one step.
#include "keyfiles.h"

#include "update/updateinfo.h"

#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kSecretMode = 0600;
constexpr mode_t kPublicMode = 0644;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool pathTaken(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Creates path with exactly these bytes and mode; the path must not exist in any form.
QString createNewFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return QStringLiteral("%1 already exists; it is never overwritten").arg(path);
        return QStringLiteral("cannot create %1: %2").arg(path, systemError(error));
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
        return QStringLiteral("cannot write %1: %2").arg(path, systemError(error));
    }
    return {};
}

} // namespace

QString writeKeyFiles(const QString &secretPath, const QString &publicPath, const UpdateKeyPair &keys)
{
    if (keys.secretKey.size() != kUpdateSecretKeyBytes || keys.publicKey.size() != kUpdatePublicKeyBytes)
        return QStringLiteral("no key pair was made (libsodium cannot start)");
    // Checked first so that a taken public path costs no secret file; creating it below with
    // O_EXCL still guards against a file appearing in between.
    if (pathTaken(publicPath))
        return QStringLiteral("%1 already exists; it is never overwritten").arg(publicPath);
    if (QString error = createNewFile(secretPath, keys.secretKey, kSecretMode); !error.isEmpty())
        return error;
    if (QString error = createNewFile(publicPath, keys.publicKey.toHex() + '\n', kPublicMode); !error.isEmpty()) {
        ::unlink(QFile::encodeName(secretPath).constData());
        return error;
    }
    return {};
}

QString readSecretKey(const QString &path, QByteArray *secretKey, QByteArray *publicKey)
{
    static_assert(kUpdateSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
    static_assert(kUpdatePublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the secret key %1: %2").arg(path, file.errorString());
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
    *secretKey = bytes;
    *publicKey = derived;
    return {};
}
