// The maker's OpenPGP key at work: imported into a GnuPG home of its own (mode 700, removed
// with its agent afterwards), so that the maker's own keyring is never read or changed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class OpenPgpSigner
{
public:
    OpenPgpSigner();
    ~OpenPgpSigner();
    Q_DISABLE_COPY(OpenPgpSigner)

    // Takes the one secret key in keyBytes (armored or binary, as read from keyPath) and makes
    // a first signature with it, so that a key it cannot use is refused before anything else.
    QString load(const QByteArray &keyBytes, const QString &keyPath);
    QString fingerprint() const { return m_fingerprint; }

    // The primary key's fingerprint in a public keyring file that holds one key.
    QString fingerprintOf(const QString &keyringPath, QString *fingerprint) const;
    // The primary keys' fingerprints in a public keyring file.
    QString fingerprintsOf(const QString &keyringPath, QStringList *fingerprints) const;
    QString clearSign(const QString &input, const QString &output) const;
    QString detachSign(const QString &input, const QString &output) const;
    // The public key alone, binary and armored.
    QString exportPublicKey(QByteArray *binary, QByteArray *armored) const;
    // What apt's gpgv will say of signed (and of data, for a detached signature) with keyring.
    QString verify(const QString &keyringPath, const QString &signedFile, const QString &data = QString()) const;

private:
    QString gpg(const QStringList &args, QByteArray *out = nullptr, const QByteArray &input = {}) const;
    QString sign(const QStringList &how, const QString &input, const QString &output) const;

    QTemporaryDir m_home;
    QString m_fingerprint;
    QString m_keyPath;
    bool m_terminal = false;
};
