// Encoding of the history file: UTF-8 with BOM, or an 8-bit set through glibc iconv with
// transliteration.
#include "history/historyencoding.h"

#include <QCoreApplication>
#include <QString>
#include <QSysInfo>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <stdexcept>
#include <string>

namespace {

// Normalised for comparison: "utf8", "UTF-8" and "utf_8" are the same set.
QByteArray canonicalName(const QByteArray &name)
{
    QByteArray out;
    for (char c : name) {
        if (c != '-' && c != '_')
            out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

[[noreturn]] void throwEncodingError(const QByteArray &codepage, const QString &reason)
{
    const QString text = QCoreApplication::translate(
        "HistoryEncoding", "cannot convert the text to the character set %1: %2")
        .arg(QString::fromLatin1(codepage), reason);
    throw std::runtime_error(text.toStdString());
}

[[noreturn]] void throwEncodingError(const QByteArray &codepage, int error)
{
    throwEncodingError(codepage, QString::fromLocal8Bit(std::strerror(error)));
}

// Owns an iconv descriptor so that every exit path closes it.
class IconvHandle
{
public:
    IconvHandle(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (isValid())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;

    bool isValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

} // namespace

HistoryEncoding HistoryEncoding::fromLocale()
{
    return fromCodeset(QByteArray(nl_langinfo(CODESET)));
}

HistoryEncoding HistoryEncoding::fromCodeset(const QByteArray &codeset)
{
    const QByteArray name = canonicalName(codeset);
    if (name == "UTF8")
        return utf8WithBom();
    if (name.isEmpty() || name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII")
        return codepage("CP1252");
    return codepage(codeset);
}

HistoryEncoding HistoryEncoding::utf8WithBom()
{
    return HistoryEncoding(QByteArray());
}

HistoryEncoding HistoryEncoding::codepage(const QByteArray &name)
{
    // An empty name would mean UTF-8; keep the two apart.
    return HistoryEncoding(name.isEmpty() ? QByteArray("CP1252") : name);
}

QByteArray HistoryEncoding::preamble() const
{
    return isUtf8() ? QByteArray("\xEF\xBB\xBF") : QByteArray();
}

QByteArray HistoryEncoding::encode(const QString &text) const
{
    if (isUtf8())
        return text.toUtf8();

    // UTF-32 input has one unit per character, so an unconvertible one is skipped exactly.
    const char *source = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-32LE" : "UTF-32BE";
    const QByteArray target = m_codepage + "//TRANSLIT";
    IconvHandle cd(target.constData(), source);
    if (!cd.isValid()) {
        if (errno == EINVAL) {
            throwEncodingError(m_codepage, QCoreApplication::translate(
                "HistoryEncoding", "the system does not know this character set"));
        }
        throwEncodingError(m_codepage, errno);
    }

    std::u32string input = text.toStdU32String();
    char *in = reinterpret_cast<char *>(input.data());
    size_t inLeft = input.size() * sizeof(char32_t);

    QByteArray output;
    output.resize(qMax<qsizetype>(16, input.size() + input.size() / 2));
    qsizetype written = 0;
    const auto convert = [&](char **inPtr, size_t *inBytes) {
        for (;;) {
            char *out = output.data() + written;
            size_t outLeft = size_t(output.size() - written);
            const size_t result = iconv(cd.get(), inPtr, inBytes, &out, &outLeft);
            written = out - output.data();
            if (result != size_t(-1))
                return;
            if (errno == E2BIG) {
                output.resize(output.size() * 2);
            } else if (errno == EILSEQ) {
                // No similar character known: use the default one and go on.
                if (output.size() - written < 1)
                    output.resize(output.size() * 2);
                output[written++] = '?';
                *inPtr += sizeof(char32_t);
                *inBytes -= sizeof(char32_t);
            } else {
                throwEncodingError(m_codepage, errno);
            }
        }
    };
    convert(&in, &inLeft);
    convert(nullptr, nullptr); // flush any shift state of stateful sets
    output.truncate(written);
    return output;
}
