// Fuzzing formatWithOneText(): any pattern with any argument gives what a separate reading of
// its header gives (a text, or std::runtime_error for a pattern it refuses), and a text
// without a broken surrogate pair when the pattern and the argument hold none.
//
// Input: UTF-8, the pattern up to the first NUL byte and the argument after it.
#include "settings/messagetable.h"

#include "fuzzcheck.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace {

// Larger numbers in a directive are refused.
constexpr qint64 kLargestNumber = 100000;
// A longer result is refused.
constexpr qsizetype kLongestText = 4096;

// "%%" gives "%"; a directive is "%" [index ":"] ["-"] [width] ["." precision] "s" or "S",
// taking the one argument: index 0, or none the first time. Anything else is refused, and so
// is a result longer than kLongestText.
std::optional<QString> expectedText(const QString &pattern, const QString &argument)
{
    QString out;
    bool used = false;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    // Decimal digits, none giving -1; nullopt when too large.
    const auto number = [&]() -> std::optional<qint64> {
        qint64 value = -1;
        for (; i < n && pattern[i] >= u'0' && pattern[i] <= u'9'; ++i) {
            value = qMax<qint64>(value, 0) * 10 + (pattern[i].unicode() - u'0');
            if (value > kLargestNumber)
                return std::nullopt;
        }
        return value;
    };
    while (i < n) {
        // Checked as the text grows, so that a pattern of huge widths costs no memory here.
        if (out.size() > kLongestText)
            return std::nullopt;
        if (pattern[i] != u'%') {
            out += pattern[i++];
            continue;
        }
        if (++i == n)
            return std::nullopt;
        if (pattern[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        auto first = number();
        if (!first)
            return std::nullopt;
        qint64 index = used ? 1 : 0;
        if (i < n && pattern[i] == u':') {
            index = qMax<qint64>(*first, 0);
            first = -1;
            ++i;
        }
        bool left = false;
        if (*first < 0 && i < n && pattern[i] == u'-') {
            left = true;
            ++i;
        }
        if (*first < 0) {
            first = number();
            if (!first)
                return std::nullopt;
        }
        const qint64 width = *first;
        qint64 precision = -1;
        if (i < n && pattern[i] == u'.') {
            ++i;
            const auto p = number();
            if (!p || *p < 0)
                return std::nullopt;
            precision = *p;
        }
        if (i == n || (pattern[i] != u's' && pattern[i] != u'S') || index != 0)
            return std::nullopt;
        ++i;
        used = true;
        // Precision counts UTF-16 units, but never keeps half of a surrogate pair.
        QString text = argument;
        if (precision >= 0 && precision < text.size()) {
            qsizetype keep = precision;
            if (QChar::isLowSurrogate(text[keep].unicode()) && keep > 0
                && QChar::isHighSurrogate(text[keep - 1].unicode()))
                --keep;
            text = text.first(keep);
        }
        const qint64 padding = qMax<qint64>(0, width - text.size());
        if (out.size() + text.size() + padding > kLongestText)
            return std::nullopt;
        out += left ? text + QString(padding, u' ') : QString(padding, u' ') + text;
    }
    if (out.size() > kLongestText)
        return std::nullopt;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QString pattern = QString::fromUtf8(nul < 0 ? input : input.first(nul));
    const QString argument = nul < 0 ? QString() : QString::fromUtf8(input.sliced(nul + 1));

    std::optional<QString> text;
    try {
        text = formatWithOneText(pattern, argument);
    } catch (const std::runtime_error &) {
    }
    const std::optional<QString> expected = expectedText(pattern, argument);
    if (text != expected) {
        fuzzPrint("pattern", pattern);
        fuzzPrint("argument", argument);
        fuzzPrint("text", text.value_or(QStringLiteral("<refused>")));
        fuzzPrint("expected", expected.value_or(QStringLiteral("<refused>")));
    }
    FUZZ_CHECK(text == expected);
    if (text && hasBrokenPair(*text)) {
        fuzzPrint("pattern", pattern);
        fuzzPrint("argument", argument);
        fuzzPrint("text", *text);
    }
    FUZZ_CHECK(!text || !hasBrokenPair(*text));
    return 0;
}
