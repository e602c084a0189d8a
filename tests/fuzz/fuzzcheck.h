// What the fuzz targets share: a check that stops the run with the failed condition, so that
// libFuzzer keeps the input that broke a property.
#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzCheckFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition))                                                                      \
            fuzzCheckFailed(#condition, __FILE__, __LINE__);                                   \
    } while (false)

// For the message of a failed check: a text quoted with its non-ASCII units in hex.
inline void fuzzPrint(const char *label, const QString &text)
{
    std::fprintf(stderr, "%s: \"", label);
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            std::fputc(char(c.unicode()), stderr);
        else
            std::fprintf(stderr, "\\u%04X", unsigned(c.unicode()));
    }
    std::fprintf(stderr, "\"\n");
}

// Half a surrogate pair somewhere in the text: a broken character.
inline bool hasBrokenPair(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}
