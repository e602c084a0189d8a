// Fuzzing checkUpdateInfo(): unsigned bytes are refused whatever they hold; bytes signed with
// the key the check trusts reach the parser, and what it accepts keeps every bound the
// header gives and comes back equal when written, signed and checked again.
//
// Input: a byte whose lowest three bits pick the way. All clear: the rest is the
// information with its last 64 bytes as signature, checked against a fixed key. Else: two
// bytes of today's date (days after 1 January 2020, little-endian), one byte of the running
// version's build number (1.0.0.<n>), then the information, signed here.
#include "publish/updatesigning.h"
#include "update/updateinfo.h"

#include "fuzzcheck.h"

#include <QByteArrayView>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace {

UpdateKeyPair g_keys;
UpdateKeyPair g_otherKeys;

bool isBareName(const QString &name)
{
    if (name.isEmpty() || name.size() > kUpdateMaxNameLength || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return false;
    return !name.startsWith(u'.') && !name.endsWith(u'.') && !name.front().isSpace()
        && !name.back().isSpace();
}

bool newer(const FileVersion &a, const FileVersion &b)
{
    return std::tie(a.major, a.minor, a.release, a.build)
        > std::tie(b.major, b.minor, b.release, b.build);
}

void checkBounds(const UpdateInfo &info, const FileVersion &running, const QDate &today)
{
    FUZZ_CHECK(info.product == kUpdateProductName);
    FUZZ_CHECK(newer(info.version, running));
    FUZZ_CHECK(info.date.isValid() && info.expires.isValid());
    FUZZ_CHECK(info.date <= info.expires);
    FUZZ_CHECK(today <= info.expires);
    FUZZ_CHECK(info.notes.size() <= kUpdateMaxNotesLength);
    for (QChar c : info.notes)
        FUZZ_CHECK(c.category() != QChar::Other_Control || c == u'\t' || c == u'\n');
    FUZZ_CHECK(!info.files.isEmpty() && info.files.size() <= kUpdateMaxFiles);
    QSet<QString> folded;
    qint64 total = 0;
    for (const UpdateFile &file : info.files) {
        if (!isBareName(file.name))
            fuzzPrint("accepted file name", file.name);
        FUZZ_CHECK(isBareName(file.name));
        FUZZ_CHECK(badFileNameReason(file.name).isEmpty());
        const QString key = file.name.toCaseFolded();
        FUZZ_CHECK(!folded.contains(key));
        folded.insert(key);
        FUZZ_CHECK(file.size >= 0 && file.size <= kUpdateMaxFileSize);
        total += file.size;
        FUZZ_CHECK(file.sha256.size() == 32);
    }
    FUZZ_CHECK(total <= kUpdateMaxTotalSize);
}

QByteArray signedWith(const QByteArray &bytes, const QByteArray &secretKey)
{
    QByteArray signature;
    FUZZ_CHECK(signUpdateInfo(bytes, secretKey, &signature));
    FUZZ_CHECK(signature.size() == kUpdateSignatureBytes);
    return signature;
}

void checkUnsigned(QByteArrayView input)
{
    const qsizetype split = qMax<qsizetype>(0, input.size() - kUpdateSignatureBytes);
    const QByteArray bytes = input.first(split).toByteArray();
    const QByteArray signature = input.sliced(split).toByteArray();
    const FileVersion running;
    const QDate today(2026, 12, 16);
    for (const QByteArray &key : {g_keys.publicKey, QByteArray(), g_keys.publicKey.left(31)}) {
        const UpdateCheckResult result = checkUpdateInfo(bytes, signature, key, running, today);
        FUZZ_CHECK(!result.accepted);
        FUZZ_CHECK(!result.reason.isEmpty());
    }
}

void checkSigned(QByteArrayView input)
{
    if (input.size() < 3)
        return;
    const QDate today = QDate(2020, 1, 1).addDays(uint8_t(input[0]) | uint8_t(input[1]) << 8);
    const FileVersion running{1, 0, 0, uint8_t(input[2])};
    const QByteArray bytes = input.sliced(3).toByteArray();
    const QByteArray signature = signedWith(bytes, g_keys.secretKey);

    const UpdateCheckResult result =
        checkUpdateInfo(bytes, signature, g_keys.publicKey, running, today);
    FUZZ_CHECK(result.accepted == result.reason.isEmpty());
    // The signature of another key, or one changed by a bit, never passes.
    FUZZ_CHECK(!checkUpdateInfo(bytes, signedWith(bytes, g_otherKeys.secretKey), g_keys.publicKey,
                                running, today).accepted);
    QByteArray flipped = signature;
    flipped[qsizetype(bytes.size() % kUpdateSignatureBytes)] ^= 1;
    FUZZ_CHECK(!checkUpdateInfo(bytes, flipped, g_keys.publicKey, running, today).accepted);
    if (!result.accepted)
        return;

    FUZZ_CHECK(bytes.size() <= kUpdateInfoMaxBytes);
    checkBounds(result.info, running, today);
    const QByteArray written = writeUpdateInfo(result.info);
    // Line ends grow from LF to CR LF, so near the bound the written form may exceed it.
    if (written.size() > kUpdateInfoMaxBytes)
        return;
    const UpdateCheckResult again = checkUpdateInfo(written, signedWith(written, g_keys.secretKey),
                                                    g_keys.publicKey, running, today);
    if (!again.accepted)
        fuzzPrint("written information refused", again.reason);
    FUZZ_CHECK(again.accepted);
    FUZZ_CHECK(again.info == result.info);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_keys = generateUpdateKeyPair();
    g_otherKeys = generateUpdateKeyPair();
    FUZZ_CHECK(g_keys.publicKey.size() == kUpdatePublicKeyBytes);
    FUZZ_CHECK(g_otherKeys.publicKey.size() == kUpdatePublicKeyBytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    // The parser is where the work is: most inputs go there.
    if (data[0] & 7)
        checkSigned(rest);
    else
        checkUnsigned(rest);
    return 0;
}
