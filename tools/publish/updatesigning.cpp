// Writing and signing update information, for the maker's tool and the tests' releases.
#include "updatesigning.h"

#include <sodium.h>

namespace {

// Notes must fit on one line of the information file, so each line break, be it CR, LF or CR LF,
// becomes a backslash and an "n". Backslashes are doubled so that a backslash followed by "n" in
// the notes stays distinct from a break.
QString escapeNotes(const QString &notes)
{
    QString out;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const QChar c = notes[i];
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\r') {
            out += QStringLiteral("\\n");
            // The LF of a CR LF pair is passed over, so the pair counts as one break rather than
            // two.
            if (i + 1 < notes.size() && notes[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// The signature covers exactly these bytes, so they must be stored and sent unchanged. Only the
// notes are escaped; a line break in a file name would start a new line, which is why checkPlan()
// refuses control characters beforehand.
QByteArray writeUpdateInfo(const UpdateInfo &info)
{
    QString text;
    const auto line = [&text](const QString &s) { text += s + QStringLiteral("\r\n"); };
    line(QStringLiteral("[Update]"));
    line(QStringLiteral("Product=") + info.product);
    line(QStringLiteral("Version=") + dottedVersion(info.version));
    line(QStringLiteral("Date=") + info.date.toString(kUpdateDateFormat));
    line(QStringLiteral("Expires=") + info.expires.toString(kUpdateDateFormat));
    line(QStringLiteral("Notes=") + escapeNotes(info.notes));
    line(QStringLiteral("[Files]"));
    line(QStringLiteral("Count=%1").arg(info.files.size()));
    for (qsizetype i = 0; i < info.files.size(); ++i) {
        const UpdateFile &f = info.files[i];
        // Entries count from 1, so two files give Count=2 with File1 and File2. The name goes in
        // with the last arg(), so a "%1" within it is not taken for a place marker.
        line(QStringLiteral("File%1=%2").arg(i + 1).arg(f.name));
        line(QStringLiteral("Size%1=%2").arg(i + 1).arg(f.size));
        line(QStringLiteral("SHA256_%1=%2").arg(i + 1).arg(QString::fromLatin1(f.sha256.toHex())));
    }
    return text.toUtf8();
}

UpdateKeyPair generateUpdateKeyPair()
{
    // sodium_init() returns 1 when it has already run, so only a negative value is a failure; the
    // caller then gets two empty keys.
    if (sodium_init() < 0)
        return {};
    UpdateKeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

// Makes a detached signature, leaving infoBytes as they are. On failure *signature is not touched.
bool signUpdateInfo(const QByteArray &infoBytes, const QByteArray &secretKey, QByteArray *signature)
{
    static_assert(kUpdateSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
    static_assert(kUpdateSignatureBytes == crypto_sign_BYTES);
    // libsodium reads a fixed number of key bytes without knowing the array's size, so a shorter
    // key would be read past its end.
    if (!signature || secretKey.size() != crypto_sign_SECRETKEYBYTES || sodium_init() < 0)
        return false;
    QByteArray sig(crypto_sign_BYTES, '\0');
    if (crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(infoBytes.constData()),
                             quint64(infoBytes.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData())) != 0)
        return false;
    *signature = sig;
    return true;
}
