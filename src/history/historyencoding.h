// The character encoding the history file is written in: UTF-8 with a byte-order mark,
// or an 8-bit character set converted through glibc's iconv.
#pragma once

#include <QByteArray>

class QString;

class HistoryEncoding
{
public:
    // What the user's locale (LC_CTYPE) uses; see fromCodeset().
    static HistoryEncoding fromLocale();
    // UTF-8 with BOM for a UTF-8 codeset; Windows-1252 for a locale that names no 8-bit set
    // (ASCII, as in the C/POSIX locale, or nothing); otherwise the codeset itself.
    static HistoryEncoding fromCodeset(const QByteArray &codeset);
    static HistoryEncoding utf8WithBom();
    // Any name iconv knows, e.g. "CP1252" or "ISO-8859-15".
    static HistoryEncoding codepage(const QByteArray &name);

    bool isUtf8() const { return m_codepage.isEmpty(); }
    // The iconv name of the 8-bit set; empty for UTF-8.
    QByteArray codepageName() const { return m_codepage; }

    // Bytes that open the file: the BOM for UTF-8, nothing otherwise.
    QByteArray preamble() const;
    // Characters the set lacks become a similar one when iconv knows one, else '?'.
    // Throws std::runtime_error when iconv does not know the set.
    QByteArray encode(const QString &text) const;

    friend bool operator==(const HistoryEncoding &, const HistoryEncoding &) = default;

private:
    explicit HistoryEncoding(const QByteArray &codepage) : m_codepage(codepage) {}

    QByteArray m_codepage;
};
