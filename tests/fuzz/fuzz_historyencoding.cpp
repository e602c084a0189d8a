// Fuzzing HistoryEncoding::encode(): any text in UTF-8 and in the 8-bit and multibyte sets a
// locale may name. UTF-8 gives the text's own bytes; a set that can hold every character
// gives exactly the bytes a strict conversion gives, and they decode to the text again
// (Shift_JIS excepted: its "~" reads back as an overline; and EUC-JP's yen sign and overline,
// which glibc writes as the ASCII backslash and tilde, read back as those); in a
// stateless single-byte set, a character the set lacks never shifts its neighbours, so the
// text split in two encodes to the two halves' bytes joined.
//
// Input: a byte picking the set, a byte whose lowest bit reads the rest as UTF-16 (broken
// surrogate pairs included) rather than UTF-8 and whose other bits pick where to split, then
// the text.
#include "history/historyencoding.h"

#include "fuzzcheck.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iconv.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct Set
{
    const char *name;
    bool singleByteStateless; // one byte per character, no shift state
    bool reversible = true;   // decoding gives back what was encoded
    bool escapes = false;     // ESC, SO and SI switch its state: as text they read back as no text
    std::u32string_view oneWay = {}; // characters written as another one's bytes
};

constexpr Set kSets[] = {
    {"CP1252", true},     {"ISO-8859-1", true}, {"ISO-8859-15", true},       {"ISO-8859-2", true},
    {"ISO-8859-7", true}, {"CP1251", true},     {"KOI8-R", true},            {"CP437", true},
    {"TIS-620", true},    {"CP1255", true},     {"EUC-JP", false, true, false, U"\u00A5\u203E"}, {"EUC-KR", false},
    {"GB18030", false},   {"BIG5", false},      {"SHIFT_JIS", false, false}, {"ISO-2022-JP", false, true, true},
};

const char *const kUnknownSet = "NO-SUCH-SET-9";

std::u32string points(const QString &text)
{
    return text.toStdU32String();
}

// Through iconv without transliteration; nullopt when a character has no exact form.
std::optional<QByteArray> strictEncode(const std::u32string &text, const char *set)
{
    const iconv_t cd = iconv_open(set, "UTF-32LE");
    FUZZ_CHECK(cd != iconv_t(-1));
    std::u32string input = text;
    char *in = reinterpret_cast<char *>(input.data());
    size_t inLeft = input.size() * sizeof(char32_t);
    QByteArray out(qsizetype(input.size()) * 8 + 16, '\0');
    char *o = out.data();
    size_t outLeft = size_t(out.size());
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1)
        && iconv(cd, nullptr, nullptr, &o, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.truncate(o - out.data());
    return out;
}

std::optional<std::u32string> decode(const QByteArray &bytes, const char *set)
{
    const iconv_t cd = iconv_open("UTF-32LE", set);
    FUZZ_CHECK(cd != iconv_t(-1));
    QByteArray input = bytes;
    char *in = input.data();
    size_t inLeft = size_t(input.size());
    std::u32string out(size_t(input.size()) + 4, U'\0');
    char *o = reinterpret_cast<char *>(out.data());
    size_t outLeft = out.size() * sizeof(char32_t);
    // The flush matters: glibc's CP1255 holds a final letter back in case a combining mark follows.
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1)
        && iconv(cd, nullptr, nullptr, &o, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize((o - reinterpret_cast<char *>(out.data())) / sizeof(char32_t));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the checks convert from UTF-32LE");
    if (size < 2)
        return 0;
    const QByteArrayView body(reinterpret_cast<const char *>(data) + 2, qsizetype(size) - 2);
    const QString text = data[1] & 1
        ? QString::fromUtf16(reinterpret_cast<const char16_t *>(body.data()), body.size() / 2)
        : QString::fromUtf8(body);

    const int choice = data[0] % (std::size(kSets) + 2);
    if (choice == int(std::size(kSets))) {
        const HistoryEncoding utf8 = HistoryEncoding::fromCodeset("utf8");
        FUZZ_CHECK(utf8.isUtf8() && utf8.preamble() == "\xEF\xBB\xBF");
        const QByteArray bytes = utf8.encode(text);
        FUZZ_CHECK(bytes == text.toUtf8());
        // A broken surrogate pair has no UTF-8 form; Qt writes "?" for it.
        if (!hasBrokenPair(text))
            FUZZ_CHECK(decode(bytes, "UTF-8") == points(text));
        return 0;
    }
    if (choice == int(std::size(kSets)) + 1) {
        bool threw = false;
        try {
            HistoryEncoding::codepage(kUnknownSet).encode(text);
        } catch (const std::runtime_error &) {
            threw = true;
        }
        FUZZ_CHECK(threw);
        return 0;
    }

    const Set &set = kSets[choice];
    const HistoryEncoding encoding = HistoryEncoding::codepage(set.name);
    FUZZ_CHECK(!encoding.isUtf8() && encoding.preamble().isEmpty());
    const QByteArray bytes = encoding.encode(text);
    const std::u32string original = points(text);
    if (const auto exact = strictEncode(original, set.name)) {
        FUZZ_CHECK(bytes == *exact);
        const bool hasShiftCode = std::any_of(original.cbegin(), original.cend(),
                                              [](char32_t c) { return c == 0x1B || c == 0x0E || c == 0x0F; });
        const bool hasOneWay = std::any_of(original.cbegin(), original.cend(),
                                           [&set](char32_t c) { return set.oneWay.find(c) != std::u32string_view::npos; });
        if (set.reversible && !hasOneWay && !(set.escapes && hasShiftCode))
            FUZZ_CHECK(decode(bytes, set.name) == original);
    }
    if (set.singleByteStateless && !text.isEmpty()) {
        qsizetype split = (data[1] >> 1) % (text.size() + 1);
        if (split > 0 && split < text.size() && text[split].isLowSurrogate()
            && text[split - 1].isHighSurrogate())
            --split;
        const QByteArray joined =
            encoding.encode(text.first(split)) + encoding.encode(text.sliced(split));
        if (joined != bytes)
            fuzzPrint("text", text);
        FUZZ_CHECK(joined == bytes);
    }
    return 0;
}
