// Fuzzing IniFile: any bytes read, a few values written, the file saved and read again must
// give back every value the first object read or was given, and a file saved without writes
// must come back byte for byte when it was UTF-8.
//
// Input: one byte whose value modulo 5 is the number of writes, three bytes per write
// (which section, key and value, picked from names and values the file holds and from a
// fixed list), then the file's bytes. Shorter inputs are the file alone.
#include "settings/inifile.h"
#include "settings/textdecoding.h"

#include "fuzzcheck.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kMaxWrites = 4;
constexpr qsizetype kMaxSectionProbes = 6;
constexpr qsizetype kMaxKeyProbes = 10;
// No value holds a line break, so this never reads as one.
const QString kMissing = QStringLiteral("\n<missing>");

std::unique_ptr<QTemporaryDir> g_dir;

// The reader's own trimming: the model checks what is read where, not how blanks are dropped.
QString trimmedBlanks(QStringView text)
{
    return withoutIniBlanks(text).toString();
}

// The text the reader sees, decoded as the header describes.
QString decoded(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // A second mark is text: QString::fromUtf8 would drop it.
    return isValidUtf8(bytes) ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes)
                              : fromWindows1252(bytes);
}

// Section and key names the file seems to hold, found by a simple reading of its lines.
void collectNames(const QString &text, QStringList *sections, QStringList *keys)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString &raw : normalised.split(u'\n')) {
        const QString line = trimmedBlanks(raw);
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = trimmedBlanks(QStringView(line).sliced(1, line.size() - 2));
            if (sections->size() < kMaxSectionProbes && !sections->contains(name))
                sections->append(name);
        } else if (line.contains(u'=') && !line.startsWith(u';') && !line.startsWith(u'#')) {
            const QString name = trimmedBlanks(QStringView(line).first(line.indexOf(u'=')));
            if (keys->size() < kMaxKeyProbes && !keys->contains(name))
                keys->append(name);
        }
    }
}

// ReadInteger as its header describes it, written apart from the reader.
std::optional<int> expectedInteger(const QString &value)
{
    const QString text = trimmedBlanks(value);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (QStringView(text).sliced(i).startsWith(u'$')) {
        base = 16;
        i += 1;
    } else if (QStringView(text).sliced(i).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = qMin<qint64>(magnitude * base + digit, qint64(1) << 40);
    }
    const qint64 result = negative ? -magnitude : magnitude;
    if (result < INT32_MIN || result > INT32_MAX)
        return std::nullopt;
    return int(result);
}

QString firstLine(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return text.first(end);
}

bool hasBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// A write the format can store: the header lists the names that cannot be read back, and a
// key line that starts with "[" and ends with "]" reads as a section line.
bool canReadBack(const QString &section, const QString &key, const QString &value)
{
    const QString name = trimmedBlanks(key);
    if (section.contains(u'\n') || section.contains(u'\r') || name.contains(u'=')
        || name.contains(u'\n') || name.contains(u'\r') || name.startsWith(u';')
        || name.startsWith(u'#'))
        return false;
    return !(name.startsWith(u'[') && trimmedBlanks(firstLine(value)).endsWith(u']'));
}

struct Probe
{
    QString section;
    QString key;
};

struct Snapshot
{
    QStringList values;
    QList<int> integers;
    QList<bool> sections;
};

Snapshot snapshot(const IniFile &ini, const QList<Probe> &probes)
{
    Snapshot s;
    for (const Probe &p : probes) {
        const QString value = ini.ReadString(p.section, p.key, kMissing);
        FUZZ_CHECK(ini.ValueExists(p.section, p.key) == (value != kMissing));
        FUZZ_CHECK(!value.contains(u'\n') || value == kMissing);
        const int number = ini.ReadInteger(p.section, p.key, -7);
        if (value != kMissing) {
            const std::optional<int> expected = expectedInteger(value);
            if (number != expected.value_or(-7))
                fuzzPrint("integer value", value);
            FUZZ_CHECK(number == expected.value_or(-7));
            // A key makes its section exist.
            FUZZ_CHECK(ini.SectionExists(p.section));
        }
        s.values.append(value);
        s.integers.append(number);
        s.sections.append(ini.SectionExists(p.section));
    }
    return s;
}

void checkSame(const Snapshot &before, const Snapshot &after, const QList<Probe> &probes)
{
    for (qsizetype i = 0; i < probes.size(); ++i) {
        if (before.values[i] != after.values[i] || before.sections[i] != after.sections[i]) {
            fuzzPrint("section", probes[i].section);
            fuzzPrint("key", probes[i].key);
            fuzzPrint("before saving", before.values[i]);
            fuzzPrint("read back", after.values[i]);
        }
        FUZZ_CHECK(before.values[i] == after.values[i]);
        FUZZ_CHECK(before.integers[i] == after.integers[i]);
        FUZZ_CHECK(before.sections[i] == after.sections[i]);
    }
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Each save flushes the file to disk: on a memory file system that costs nothing.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    g_dir = shm.isDir() && shm.isWritable()
        ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/orvanta-fuzz-XXXXXX"))
        : std::make_unique<QTemporaryDir>();
    FUZZ_CHECK(g_dir->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    struct Choice
    {
        uint8_t section, key, value;
    };
    QList<Choice> choices;
    if (!input.isEmpty()) {
        const int writes = uint8_t(input[0]) % (kMaxWrites + 1);
        if (input.size() >= 1 + 3 * writes) {
            for (int w = 0; w < writes; ++w)
                choices.append({uint8_t(input[1 + 3 * w]), uint8_t(input[2 + 3 * w]),
                                uint8_t(input[3 + 3 * w])});
            input = input.sliced(1 + 3 * writes);
        }
    }

    const QString path = g_dir->filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(input.data(), input.size()) == input.size());
    }

    QStringList sections;
    QStringList keys;
    collectNames(decoded(input), &sections, &keys);
    sections << QStringLiteral("New") << QStringLiteral(" Main ") << QStringLiteral("\u00C4\u00D6")
             << QStringLiteral("[x]") << QString();
    keys << QStringLiteral("NewKey") << QStringLiteral(" k ") << QStringLiteral("K")
         << QStringLiteral("\u00E9") << QString();
    QList<Probe> probes;
    for (const QString &s : sections)
        for (const QString &k : keys)
            probes.append({s, k});

    IniFile ini(path);
    QStringList values = {QString(), QStringLiteral("v"), QStringLiteral(" padded "),
                          QStringLiteral("a=b"), QStringLiteral("\u20ACuro"), QStringLiteral("[x]"),
                          QStringLiteral("; no comment"), QStringLiteral("-$7fffFFFF"),
                          QStringLiteral("cut\r\n[Injected]\r\nk=new"), QStringLiteral("a\rb")};
    for (const Probe &p : probes)
        if (const QString v = ini.ReadString(p.section, p.key, kMissing); v != kMissing)
            values.append(v);

    // A value with a line break: only its first line reads back, and the lines after it
    // become the file's own when it is read again, which may move any key below them.
    std::optional<Probe> broken;
    QString brokenLine;
    for (const Choice &c : choices) {
        const QString &section = sections[c.section % sections.size()];
        const QString &key = keys[c.key % keys.size()];
        const QString &value = values[c.value % values.size()];
        if (!canReadBack(section, key, value) || (broken && hasBreak(value)))
            continue;
        ini.WriteString(section, key, value);
        FUZZ_CHECK(ini.ReadString(section, key, kMissing) == firstLine(value));
        if (hasBreak(value)) {
            broken = Probe{section, key};
            brokenLine = firstLine(value);
        } else if (broken && ini.ReadString(broken->section, broken->key, kMissing) != brokenLine) {
            broken.reset(); // written over: the lines after the break are gone
        }
    }

    const Snapshot written = snapshot(ini, probes);
    try {
        ini.UpdateFile();
    } catch (const std::runtime_error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        FUZZ_CHECK(!"UpdateFile() failed on a readable file");
    }
    if (choices.isEmpty()) {
        QByteArrayView body = input;
        if (body.startsWith("\xEF\xBB\xBF"))
            body = body.sliced(3);
        if (isValidUtf8(body))
            FUZZ_CHECK(readFile(path) == input);
    }
    const IniFile reread(path);
    if (broken) {
        const QString value = ini.ReadString(broken->section, broken->key, kMissing);
        FUZZ_CHECK(reread.ReadString(broken->section, broken->key, kMissing) == value);
        return 0;
    }
    checkSame(written, snapshot(reread, probes), probes);
    return 0;
}
