// The update-information file: the strict reading that decides whether an update is offered.
// The signature is checked before a single byte is parsed.
#include "update/updateinfo.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <sodium.h>

#include <optional>
#include <tuple>

namespace {

bool sodiumReady()
{
    // sodium_init() returns 0 on the first success, 1 when already initialised and -1 on failure,
    // hence the test for not negative.
    return sodium_init() >= 0; // idempotent and thread-safe
}

// ASCII digits only. The check has to come before QByteArray::fromHex(), which skips characters it
// does not know instead of failing.
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// An empty view passes, so callers test the length as well.
bool allHex(QStringView s)
{
    for (QChar c : s)
        if (!isHexDigit(c))
            return false;
    return true;
}

// Digits only, no sign or blanks; maxDigits keeps the value far from overflow.
std::optional<qint64> parseDecimal(QStringView s, int maxDigits)
{
    // An empty value is refused here, so a missing key never reads as 0. Leading zeros are
    // accepted: "007" gives 7.
    if (s.isEmpty() || s.size() > maxDigits)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<FileVersion> parseVersion(QStringView s)
{
    // split() keeps empty parts, so "1..0.7" also has four, and parseDecimal() then refuses the
    // empty one.
    const QList<QStringView> parts = s.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    quint16 numbers[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = parseDecimal(parts[i], 5);
        // Five digits allow up to 99999. Without this bound the cast to quint16 would wrap 65536
        // to 0.
        if (!n || *n > 65535)
            return std::nullopt;
        numbers[i] = quint16(*n);
    }
    return FileVersion{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<QDate> parseDate(const QString &s)
{
    // The length test comes first because the indexes below need all ten characters. The digit
    // positions are checked by hand, and QDate then refuses days that do not exist, such as
    // 31/02/2026.
    if (s.size() != 10 || s[2] != u'/' || s[5] != u'/')
        return std::nullopt;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
    const QDate date = QDate::fromString(s, kUpdateDateFormat);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QString> unescapeNotes(QStringView s)
{
    QString out;
    out.reserve(s.size());
    // One pass, with each escape consuming both its characters, so an escaped backslash followed
    // by "n" yields a backslash and an "n", not a line break. Replacing the two escapes one after
    // the other would confuse them. A lone backslash at the end is refused.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\') {
            if (i + 1 >= s.size())
                return std::nullopt;
            const QChar next = s[++i];
            if (next == u'n')
                out += u'\n';
            else if (next == u'\\')
                out += u'\\';
            else
                return std::nullopt;
        } else if (c.category() == QChar::Other_Control && c != u'\t') {
            return std::nullopt;
        } else {
            out += c;
        }
    }
    return out;
}

using Section = QHash<QString, QString>;

// Key=value pairs of [Update] and [Files]; other sections skipped. Empty reason on success.
QString splitSections(const QString &text, Section *update, Section *files)
{
    // Null while inSkipped is false means that no section line has been seen yet; null with
    // inSkipped true means inside a section to ignore. The two cases differ because key lines are
    // an error in the first and passed over in the second.
    Section *current = nullptr;
    bool inSkipped = false;
    bool seenUpdate = false;
    bool seenFiles = false;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Lines are not trimmed: one holding only blanks is not empty, and inside [Update] or
        // [Files] it is refused as no key line.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return QStringLiteral("line %1 is no section line").arg(n + 1);
            // A line that starts with "[" and ends with "]" has at least two characters, so the
            // length here is never negative. The name is compared exactly: "[update]" counts as an
            // unknown section and is skipped.
            const QStringView name = line.sliced(1, line.size() - 2);
            inSkipped = false;
            if (name == u"Update") {
                if (seenUpdate)
                    return QStringLiteral("section [Update] occurs twice");
                seenUpdate = true;
                current = update;
            } else if (name == u"Files") {
                if (seenFiles)
                    return QStringLiteral("section [Files] occurs twice");
                seenFiles = true;
                current = files;
            } else {
                current = nullptr;
                inSkipped = true;
            }
            continue;
        }
        if (inSkipped)
            continue;
        if (!current)
            return QStringLiteral("line %1 is outside any section").arg(n + 1);
        // The first "=" divides the line, so a value may contain more of them: "Notes=a=b" gives
        // the value "a=b". The test below covers both no "=" at all (-1) and an empty key (0).
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            return QStringLiteral("line %1 is no key line").arg(n + 1);
        const QString key = line.first(eq).toString();
        // QHash::insert() would silently replace the earlier value, so a repeat has to be caught
        // before it.
        if (current->contains(key))
            return QStringLiteral("key %1 occurs twice").arg(key);
        current->insert(key, line.sliced(eq + 1).toString());
    }
    if (!seenUpdate)
        return QStringLiteral("section [Update] is missing");
    if (!seenFiles)
        return QStringLiteral("section [Files] is missing");
    return {};
}

// Parses and checks everything but signature, expiry and version order.
QString parseInfo(const QByteArray &bytes, UpdateInfo *info)
{
    // The conversion runs when the result is assigned to the QString, so hasError() is meaningful
    // only after that line.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QStringLiteral("the information is not valid UTF-8");

    Section update;
    Section files;
    if (QString reason = splitSections(text, &update, &files); !reason.isEmpty())
        return reason;

    static const QSet<QString> updateKeys = {QStringLiteral("Product"), QStringLiteral("Version"),
                                             QStringLiteral("Date"), QStringLiteral("Expires"),
                                             QStringLiteral("Notes")};
    // This loop refuses keys outside the set, and the later loop over updateKeys refuses absent
    // ones, so together they leave only Notes optional. A new key must be added to the set, or
    // files that carry it are refused.
    for (auto it = update.cbegin(); it != update.cend(); ++it)
        if (!updateKeys.contains(it.key()))
            return QStringLiteral("unknown key %1 in [Update]").arg(it.key());
    // A key may sign for more than one program: information for another is never this one's.
    const QString product = update.value(QStringLiteral("Product"));
    if (product.isEmpty())
        return QStringLiteral("the information names no product, so it may be for another program");
    if (product != kUpdateProductName)
        return QStringLiteral("the information is for \"%1\", not %2").arg(product, kUpdateProductName);
    for (const QString &key : updateKeys)
        if (key != u"Notes" && !update.contains(key))
            return QStringLiteral("key %1 is missing from [Update]").arg(key);

    const auto version = parseVersion(update.value(QStringLiteral("Version")));
    if (!version)
        return QStringLiteral("malformed version \"%1\"").arg(update.value(QStringLiteral("Version")));
    const auto date = parseDate(update.value(QStringLiteral("Date")));
    if (!date)
        return QStringLiteral("malformed date \"%1\"").arg(update.value(QStringLiteral("Date")));
    const auto expires = parseDate(update.value(QStringLiteral("Expires")));
    if (!expires)
        return QStringLiteral("malformed expiry date \"%1\"").arg(update.value(QStringLiteral("Expires")));
    // Equal dates pass: the information is then good for that one day.
    if (*expires < *date)
        return QStringLiteral("the information expires before its date");
    // Without a Notes key, value() gives an empty string, which unescapes to empty notes and
    // passes.
    const auto notes = unescapeNotes(update.value(QStringLiteral("Notes")));
    if (!notes)
        return QStringLiteral("malformed notes");
    // Counted after unescaping, so a written "\n" takes two characters in the file but only one of
    // the limit.
    if (notes->size() > kUpdateMaxNotesLength)
        return QStringLiteral("notes longer than %1 characters").arg(kUpdateMaxNotesLength);

    // A missing Count arrives as an empty string, which parseDecimal() refuses. The upper bound is
    // tested separately to give its own reason.
    const auto count = parseDecimal(files.value(QStringLiteral("Count")), 5);
    if (!count || *count < 1)
        return QStringLiteral("malformed or missing file count");
    if (*count > kUpdateMaxFiles)
        return QStringLiteral("%1 files, more than %2").arg(*count).arg(kUpdateMaxFiles);
    // Exactly Count plus three keys per file: with the lookups below, no stray key remains.
    if (files.size() != 1 + 3 * *count)
        return QStringLiteral("[Files] holds keys other than Count and those of its %1 files").arg(*count);

    QList<UpdateFile> list;
    QHash<QString, qsizetype> folded; // case-folded name to its index in list
    qint64 total = 0;
    for (int i = 1; i <= *count; ++i) {
        const QString nameKey = QStringLiteral("File%1").arg(i);
        const QString sizeKey = QStringLiteral("Size%1").arg(i);
        const QString hashKey = QStringLiteral("SHA256_%1").arg(i);
        // With Count=2, [Files] must hold seven keys. A misspelt one such as File01 still counts
        // towards the seven, but leaves File1 missing and is caught here.
        if (!files.contains(nameKey) || !files.contains(sizeKey) || !files.contains(hashKey))
            return QStringLiteral("file %1 lacks its name, size or hash").arg(i);
        UpdateFile file;
        file.name = files.value(nameKey);
        // Checked before anything else uses the name, since ReleaseInstall later builds the
        // staging path and the download address from it.
        if (QString reason = badFileNameReason(file.name); !reason.isEmpty())
            return QStringLiteral("file %1 has %2").arg(i).arg(reason);
        // "Readme" and "README" fold to the same key, so the second is refused. The stored index
        // recovers the earlier spelling for the message.
        const QString key = file.name.toCaseFolded();
        if (const auto earlier = folded.constFind(key); earlier != folded.cend()) {
            const QString &other = list[*earlier].name;
            if (other == file.name)
                return QStringLiteral("file %1 repeats the name \"%2\"").arg(i).arg(file.name);
            return QStringLiteral("file %1 \"%2\" differs from \"%3\" only in letter case")
                .arg(QString::number(i), file.name, other);
        }
        // list.size() is the index this file will get from the append below. That holds because
        // every check in between leaves the function on failure.
        folded.insert(key, list.size());
        // Twelve digits fit easily into qint64, and the size bound follows. A size of 0 is
        // accepted.
        const auto size = parseDecimal(files.value(sizeKey), 12);
        if (!size)
            return QStringLiteral("file %1 has a malformed size").arg(i);
        if (*size > kUpdateMaxFileSize)
            return QStringLiteral("file %1 is larger than %2 bytes").arg(i).arg(kUpdateMaxFileSize);
        file.size = *size;
        total += *size; // at most 64 times 256 MiB: no overflow
        const QString hash = files.value(hashKey);
        // allHex() says nothing about length, so the 64 is tested too. The digits are stored as 32
        // raw bytes, which makes the later comparison with a download's hash independent of letter
        // case.
        if (hash.size() != 64 || !allHex(hash))
            return QStringLiteral("file %1 has a SHA-256 that is not 64 hex digits").arg(i);
        file.sha256 = QByteArray::fromHex(hash.toLatin1());
        list.append(file);
    }
    // A bound of its own: three files of 200 MiB each pass the limit per file, yet their 600 MiB
    // exceed the 512 MiB allowed in total.
    if (total > kUpdateMaxTotalSize)
        return QStringLiteral("the files total more than %1 bytes").arg(kUpdateMaxTotalSize);

    // info is filled only after the last check, so a refusal leaves the caller's object as it was.
    info->product = update.value(QStringLiteral("Product"));
    info->version = *version;
    info->date = *date;
    info->expires = *expires;
    info->notes = *notes;
    info->files = list;
    return {};
}

auto versionKey(const FileVersion &v)
{
    return std::make_tuple(v.major, v.minor, v.release, v.build);
}

UpdateCheckResult refuse(const QString &reason)
{
    // accepted stays false by default and info stays at its defaults, so a refusal carries nothing
    // from the refused file but what its reason quotes.
    UpdateCheckResult result;
    result.reason = reason;
    return result;
}

} // namespace

UpdateCheckResult checkUpdateInfo(const QByteArray &infoBytes, const QByteArray &signature,
                                  const QByteArray &publicKey, const FileVersion &running,
                                  const QDate &today)
{
    // These tie the header's own constants to libsodium's, so the header need not include sodium.h
    // and a mismatch stops the build.
    static_assert(kUpdatePublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
    static_assert(kUpdateSignatureBytes == crypto_sign_BYTES);
    if (publicKey.isEmpty())
        return refuse(QStringLiteral("this build has no update key, so it takes no updates"));
    // The verify call takes no length for the key or the signature and reads a fixed 32 and 64
    // bytes. Both sizes must therefore be exact, or it would read past the end of a shorter array.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return refuse(QStringLiteral("the build's update key is not %1 bytes").arg(crypto_sign_PUBLICKEYBYTES));
    if (infoBytes.size() > kUpdateInfoMaxBytes)
        return refuse(QStringLiteral("the information is larger than %1 bytes").arg(kUpdateInfoMaxBytes));
    if (signature.size() != crypto_sign_BYTES)
        return refuse(QStringLiteral("the signature is not %1 bytes").arg(crypto_sign_BYTES));
    if (!sodiumReady())
        return refuse(QStringLiteral("libsodium cannot start"));
    // Returns 0 only for a good signature. It covers the raw bytes, not the decoded text, so even
    // turning LF into CR LF makes it fail.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                    reinterpret_cast<const unsigned char *>(infoBytes.constData()),
                                    quint64(infoBytes.size()),
                                    reinterpret_cast<const unsigned char *>(publicKey.constData())) != 0)
        return refuse(QStringLiteral("the signature does not verify"));

    UpdateInfo info;
    if (QString reason = parseInfo(infoBytes, &info); !reason.isEmpty())
        return refuse(reason);
    // An invalid QDate compares as earlier than any valid one, so without this test the expiry
    // check below would let expired information through.
    if (!today.isValid())
        return refuse(QStringLiteral("no valid date to check expiry against"));
    // The expiry day itself still counts: with Expires=16/06/2027 the information is taken on the
    // 16th and refused on the 17th.
    if (today > info.expires)
        return refuse(QStringLiteral("the information expired on %1").arg(info.expires.toString(kUpdateDateFormat)));
    if (versionKey(info.version) <= versionKey(running))
        return refuse(QStringLiteral("version %1 is not newer than the running %2")
                          .arg(dottedVersion(info.version), dottedVersion(running)));

    UpdateCheckResult result;
    result.accepted = true;
    result.info = info;
    return result;
}

QByteArray publicKeyFromHex(QStringView hex)
{
    // The empty result for malformed digits makes checkUpdateInfo() refuse every update, as it
    // does for a build without a key.
    if (hex.size() != 2 * kUpdatePublicKeyBytes || !allHex(hex))
        return {};
    return QByteArray::fromHex(hex.toLatin1());
}

QString badFileNameReason(const QString &name)
{
    // Comes first because front() and back() below need at least one character. Each reason is
    // worded to follow "file N has" in parseInfo().
    if (name.isEmpty())
        return QStringLiteral("an empty file name");
    if (name.size() > kUpdateMaxNameLength)
        return QStringLiteral("a file name longer than %1 characters").arg(kUpdateMaxNameLength);
    for (QChar c : name) {
        // This reason leaves out the name, so the control character just found is not copied into
        // the message.
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("a file name with a control character");
        if (c == u'/' || c == u'\\' || c == u':')
            return QStringLiteral("a file name with a path separator or colon: \"%1\"").arg(name);
    }
    if (name == u"." || name == u"..")
        return QStringLiteral("the file name \"%1\"").arg(name);
    // Besides hidden files this keeps out the updater's own kJournalTempName, which starts with a
    // dot, so an announced file cannot take that name.
    if (name.startsWith(u'.'))
        return QStringLiteral("a file name with a leading dot: \"%1\"").arg(name);
    if (name.front().isSpace() || name.back().isSpace() || name.endsWith(u'.'))
        return QStringLiteral("a file name with a leading or trailing blank or trailing dot: \"%1\"").arg(name);
    return {};
}
