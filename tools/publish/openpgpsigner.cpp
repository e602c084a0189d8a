// gpg in batch mode throughout, but for signing where there is a terminal: a key with a
// passphrase then asks for it there, once, and the home's agent keeps it for the rest.
#include "openpgpsigner.h"

#include "externaltool.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace {

// /dev/tty opens only when the process has a controlling terminal, and does so even with standard
// input and output redirected. Standard input would tell nothing about gpg, which gets a pipe
// there from runTool.
bool haveTerminal()
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The fingerprints of the primary keys gpg lists with --with-colons, by the record that opens
// each key ("sec" for a secret key, "pub" for a public one).
QStringList primaryFingerprints(const QByteArray &colons, const QByteArray &record)
{
    // A fpr record follows the key it belongs to, and the flag links the two: from the records
    // sec, fpr A, ssb, fpr B only A is taken.
    QStringList found;
    bool afterPrimary = false;
    for (const QByteArray &line : colons.split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.front() == record)
            afterPrimary = true;
        else if (fields.front() == "fpr" && afterPrimary && fields.size() > 9) {
            // The fingerprint is the tenth field of a fpr record, hence index 9; the size check
            // above keeps a shorter line from being read past its end.
            found << QString::fromLatin1(fields[9]);
            afterPrimary = false;
        } else if (fields.front() == "ssb" || fields.front() == "sub")
            afterPrimary = false;
    }
    return found;
}

} // namespace

// A home that could not be made is not reported here; load checks m_home first. The terminal is
// looked for once, and both load and sign go by that answer.
OpenPgpSigner::OpenPgpSigner()
    : m_home(QDir(QDir::tempPath()).filePath(QStringLiteral("orvanta-gnupg-XXXXXX")))
    , m_terminal(haveTerminal())
{
}

OpenPgpSigner::~OpenPgpSigner()
{
    // This body runs before m_home is destroyed, so the agent is told to stop while its home still
    // exists; the directory is removed after that. A failure is ignored, as a destructor has no
    // way to return it.
    if (m_home.isValid())
        runTool({QStringLiteral("gpgconf"), {QStringLiteral("--homedir"), m_home.path(), QStringLiteral("--kill"),
                                             QStringLiteral("gpg-agent")}});
}

QString OpenPgpSigner::gpg(const QStringList &args, QByteArray *out, const QByteArray &input) const
{
    return runTool({QStringLiteral("gpg"), QStringList{QStringLiteral("--homedir"), m_home.path()} + args, {}, input},
                   out);
}

QString OpenPgpSigner::load(const QByteArray &keyBytes, const QString &keyPath)
{
    m_keyPath = keyPath;
    if (!m_home.isValid())
        return QStringLiteral("cannot make a GnuPG home for the key: %1").arg(m_home.errorString());
    if (QString error = gpg({QStringLiteral("--batch"), QStringLiteral("--import")}, nullptr, keyBytes);
        !error.isEmpty())
        return QStringLiteral("%1 holds no OpenPGP key that gpg takes (%2)").arg(keyPath, error);
    QByteArray listed;
    if (QString error = gpg({QStringLiteral("--batch"), QStringLiteral("--with-colons"),
                             QStringLiteral("--list-secret-keys")},
                            &listed);
        !error.isEmpty())
        return error;
    // The import also succeeds for a file with only a public key, so the secret keys are counted
    // here. Exactly one is accepted, since m_fingerprint can name only one.
    const QStringList secret = primaryFingerprints(listed, "sec");
    if (secret.isEmpty())
        return QStringLiteral("%1 holds no secret key, only a public one; export the secret key with "
                              "gpg --export-secret-keys").arg(keyPath);
    if (secret.size() > 1)
        return QStringLiteral("%1 holds %2 secret keys; export the one that signs the repository alone")
            .arg(keyPath).arg(secret.size());
    // Set before the trial signature, which picks its key by it.
    m_fingerprint = secret.front();

    const QString probe = QDir(m_home.path()).filePath(QStringLiteral("probe"));
    QFile text(probe);
    if (!text.open(QIODevice::WriteOnly) || text.write("probe\n") != 6)
        return QStringLiteral("cannot write %1: %2").arg(probe, text.errorString());
    // Closing writes out what QFile still buffers; gpg opens the file by its path and would
    // otherwise find it empty.
    text.close();
    if (QString error = clearSign(probe, probe + QStringLiteral(".asc")); !error.isEmpty()) {
        // gpg says so in words that differ from version to version.
        static const QRegularExpression asked(QStringLiteral("passphrase|pinentry|batch ?mode|get input"),
                                              QRegularExpression::CaseInsensitiveOption);
        // runTool passes on only the last line gpg wrote, so the words are looked for in that
        // line. With a terminal the same words can come from a mistyped passphrase, so gpg's own
        // message is given instead.
        if (!m_terminal && asked.match(error).hasMatch())
            return QStringLiteral("cannot sign with the key in %1: it has a passphrase, and there is no terminal "
                                  "to ask it on").arg(keyPath);
        return QStringLiteral("cannot sign with the key in %1: %2").arg(keyPath, error);
    }
    return {};
}

QString OpenPgpSigner::fingerprintsOf(const QString &keyringPath, QStringList *fingerprints) const
{
    // --show-keys reads the file without importing it, so the home still holds the maker's key
    // alone.
    QByteArray listed;
    if (QString error = gpg({QStringLiteral("--batch"), QStringLiteral("--with-colons"), QStringLiteral("--show-keys"),
                             keyringPath},
                            &listed);
        !error.isEmpty())
        return QStringLiteral("cannot read the key %1: %2").arg(keyringPath, error);
    *fingerprints = primaryFingerprints(listed, "pub");
    return {};
}

QString OpenPgpSigner::fingerprintOf(const QString &keyringPath, QString *fingerprint) const
{
    QStringList keys;
    if (QString error = fingerprintsOf(keyringPath, &keys); !error.isEmpty())
        return error;
    // An empty list fails here as two keys do, so front() below is sure of an item, and
    // *fingerprint changes only on success.
    if (keys.size() != 1)
        return QStringLiteral("%1 does not hold one public key").arg(keyringPath);
    *fingerprint = keys.front();
    return {};
}

QString OpenPgpSigner::sign(const QStringList &how, const QString &input, const QString &output) const
{
    // The "!" signs with this very key, not a subkey gpg would rather choose.
    QStringList args{QStringLiteral("--pinentry-mode"), QStringLiteral("loopback"), QStringLiteral("--local-user"),
                     m_fingerprint + u'!', QStringLiteral("--digest-algo"), QStringLiteral("SHA512")};
    // Nothing passes --yes, so an output that exists already makes gpg fail in batch mode and ask
    // otherwise; callers need to give a path that is still free.
    if (!m_terminal)
        args.prepend(QStringLiteral("--batch"));
    return gpg(args + how + QStringList{QStringLiteral("--output"), output, input});
}

QString OpenPgpSigner::clearSign(const QString &input, const QString &output) const
{
    return sign({QStringLiteral("--clearsign")}, input, output);
}

QString OpenPgpSigner::detachSign(const QString &input, const QString &output) const
{
    // The output holds the signature alone, as text because of --armor, so verify needs the signed
    // file again as its data.
    return sign({QStringLiteral("--armor"), QStringLiteral("--detach-sign")}, input, output);
}

QString OpenPgpSigner::exportPublicKey(QByteArray *binary, QByteArray *armored) const
{
    const QStringList exportKey{QStringLiteral("--batch"), QStringLiteral("--export-options"),
                                QStringLiteral("export-minimal"), QStringLiteral("--export")};
    // Unlike in sign, the fingerprint carries no "!", so the key goes out with its subkeys. Both
    // runs share exportKey, so the two forms hold the same key; when the first fails, armored is
    // left untouched.
    if (QString error = gpg(exportKey + QStringList{m_fingerprint}, binary); !error.isEmpty())
        return error;
    return gpg(QStringList{QStringLiteral("--armor")} + exportKey + QStringList{m_fingerprint}, armored);
}

QString OpenPgpSigner::verify(const QString &keyringPath, const QString &signedFile, const QString &data) const
{
    // gpgv takes the signature first and the data after it; a clear-signed file carries its own
    // text, so data stays empty. A keyringPath without a slash would be looked up in m_home, not
    // in the working directory.
    QStringList args{QStringLiteral("--homedir"), m_home.path(), QStringLiteral("--keyring"), keyringPath, signedFile};
    if (!data.isEmpty())
        args << data;
    return runTool({QStringLiteral("gpgv"), args});
}
