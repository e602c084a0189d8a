// Reading, indexing and rewriting an INI file. The text read stays unchanged in memory; the
// indexes point into it, and writes are kept aside and spliced in when the file is saved, so
// that a write costs a hash lookup whatever the size of the file.
#include "settings/inifile.h"

#include "io/atomicsave.h"
#include "io/filetarget.h"
#include "settings/textdecoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
constexpr QStringView kNewLine = u"\r\n";

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The text up to its first line break.
QStringView firstLine(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && !isBreak(text[end]))
        ++end;
    return text.first(end);
}

// The code point at i, case folded; moves i past it.
char32_t nextFolded(QStringView text, qsizetype &i)
{
    const char16_t unit = text[i++].unicode();
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? unit + 0x20 : unit;
    char32_t point = unit;
    if (QChar::isHighSurrogate(unit) && i < text.size() && text[i].isLowSurrogate())
        point = QChar::surrogateToUcs4(unit, text[i++].unicode());
    return QChar::toCaseFolded(point);
}

// Hash and equality of names under case folding, consistent with each other by building
// both on nextFolded().
size_t foldedHash(QStringView name, size_t seed)
{
    char32_t chunk[64];
    qsizetype filled = 0;
    for (qsizetype i = 0; i < name.size();) {
        chunk[filled++] = nextFolded(name, i);
        if (filled == qsizetype(std::size(chunk))) {
            seed = qHashBits(chunk, sizeof chunk, seed);
            filled = 0;
        }
    }
    return qHashBits(chunk, size_t(filled) * sizeof(char32_t), seed);
}

bool foldedEqual(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (nextFolded(a, i) != nextFolded(b, j))
            return false;
    }
    return i == a.size() && j == b.size();
}

// Index keys are views, into the text read or into names the object owns: no copies of the
// names of a large file.
struct SectionName
{
    QStringView name;
};

bool operator==(SectionName a, SectionName b)
{
    return foldedEqual(a.name, b.name);
}

size_t qHash(SectionName section, size_t seed)
{
    return foldedHash(section.name, seed);
}

struct KeyName
{
    int section;
    QStringView name;
};

bool operator==(const KeyName &a, const KeyName &b)
{
    return a.section == b.section && foldedEqual(a.name, b.name);
}

size_t qHash(const KeyName &key, size_t seed)
{
    return foldedHash(key.name, ::qHash(key.section, seed));
}

// Kept small: a file may hold hundreds of thousands of sections.
struct Section
{
    qsizetype insertAt = -1;  // where new keys go in the text; -1 for a section added here
    int keyCount = 0;
    bool insertNeedsBreak = false; // the line before insertAt is the last, without a line end
};

struct AddedSection
{
    int index;
    QString name; // the index views into it
};

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<int> parseInteger(QStringView text)
{
    text = withoutIniBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == u'0'
               && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;
    const qint64 limit = negative ? qint64(2147483648) : qint64(2147483647);
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked at every digit, so that a long run of digits cannot overflow.
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

} // namespace

struct IniFile::Data
{
    QString fileName;
    QString path;                 // absolute, fixed when the file is opened
    QString text;                 // the file as read; never changed, the indexes view into it
    bool byteOrderMark = false;
    bool unreadable = false;
    bool tooLarge = false;
    std::vector<Section> sections;
    QList<AddedSection> addedSections; // in the order they were added
    QHash<int, QStringList> addedKeys; // by section, in the order they were added; the index
                                       // views into these names
    QHash<SectionName, int> sectionIndex;
    QHash<KeyName, qsizetype> keys; // a key of the file: where its value starts in the text
    QHash<KeyName, QString> written;

    void read(orvanta::io::Links links);
    void index();
    int findSection(QStringView name) const { return sectionIndex.value(SectionName{name}, -1); }
    int addSection(QStringView name);
    std::optional<QStringView> value(const QString &section, const QString &key) const;
    void appendAddedKeys(QString &out, int section) const;
    QString render() const;
    [[noreturn]] void throwUnableToWrite() const;
};

void IniFile::Data::read(orvanta::io::Links links)
{
    // By default never through a link someone else may have planted (that reads as no file,
    // and a save replaces the link), and never a FIFO or device, whose opening could wait
    // for ever.
    QByteArray bytes;
    switch (orvanta::io::readRegularFile(path, kLargestFile, &bytes, links)) {
    case orvanta::io::ReadOutcome::Missing:
        return;
    case orvanta::io::ReadOutcome::TooLarge:
        tooLarge = true;
        unreadable = true;
        return;
    case orvanta::io::ReadOutcome::Unreadable:
        unreadable = true;
        return;
    case orvanta::io::ReadOutcome::Read:
        break;
    }
    QByteArrayView body(bytes);
    if (body.startsWith(kByteOrderMark)) {
        byteOrderMark = true;
        body = body.sliced(kByteOrderMark.size());
    }
    // Qt's own decoding would drop a second mark as well, and the save would lose it.
    text = isValidUtf8(body) ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(body)
                             : fromWindows1252(body);
}

void IniFile::Data::index()
{
    const QStringView all(text);
    int current = -1;           // the section the lines belong to
    bool firstOccurrence = false;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        // Most characters are above CR: one comparison for them.
        while (end < all.size() && (all[end] > u'\r' || !isBreak(all[end])))
            ++end;
        qsizetype next = end;
        if (next < all.size())
            next += all[next] == u'\r' && next + 1 < all.size() && all[next + 1] == u'\n' ? 2 : 1;

        const QStringView line = withoutIniBlanks(all.sliced(start, end - start));
        const qsizetype lineStart = line.data() - all.data();
        start = next;
        if (line.isEmpty())
            continue;
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            const QStringView name = withoutIniBlanks(line.sliced(1, line.size() - 2));
            // One lookup: operator[] adds the name when it is new.
            const qsizetype known = sectionIndex.size();
            int &slot = sectionIndex[SectionName{name}];
            firstOccurrence = sectionIndex.size() != known;
            if (firstOccurrence) {
                slot = int(sections.size());
                sections.emplace_back();
            }
            current = slot;
        } else if (current < 0 || line.front() == u';' || line.front() == u'#') {
            continue;
        } else {
            const qsizetype equals = line.indexOf(u'=');
            if (equals >= 0) {
                const qsizetype known = keys.size();
                qsizetype &slot = keys[KeyName{current, withoutIniBlanks(line.first(equals))}];
                if (keys.size() != known) {
                    slot = lineStart + equals + 1;
                    ++sections[current].keyCount;
                }
            }
        }
        // Section lines, keys and stray text move the place for new keys; blank lines and
        // comments do not, so that they stay with what follows them.
        if (firstOccurrence) {
            sections[current].insertAt = next;
            sections[current].insertNeedsBreak = next == end;
        }
    }
}

int IniFile::Data::addSection(QStringView name)
{
    const int added = int(sections.size());
    sections.emplace_back();
    addedSections.append({added, name.toString()});
    // A view into the object's own copy of the name: its characters never move.
    sectionIndex.insert(SectionName{addedSections.constLast().name}, added);
    return added;
}

std::optional<QStringView> IniFile::Data::value(const QString &section, const QString &key) const
{
    const int index = findSection(withoutIniBlanks(section));
    if (index < 0)
        return std::nullopt;
    const KeyName name{index, withoutIniBlanks(key)};
    if (const auto found = written.constFind(name); found != written.cend())
        return firstLine(*found);
    if (const auto found = keys.constFind(name); found != keys.cend())
        return firstLine(QStringView(text).sliced(*found));
    return std::nullopt;
}

void IniFile::Data::appendAddedKeys(QString &out, int section) const
{
    for (const QString &key : addedKeys.value(section)) {
        out += key;
        out += u'=';
        out += written.value(KeyName{section, key});
        out += kNewLine;
    }
}

QString IniFile::Data::render() const
{
    struct Edit
    {
        qsizetype from;
        qsizetype to;
        int order; // a replaced value before new lines at the same place
        QString text;
    };
    std::vector<Edit> edits;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const auto found = keys.constFind(it.key());
        if (found == keys.cend())
            continue; // a key added here: it goes with its section
        const qsizetype from = *found;
        edits.push_back({from, from + firstLine(QStringView(text).sliced(from)).size(), 0, *it});
    }
    for (auto it = addedKeys.cbegin(); it != addedKeys.cend(); ++it) {
        const int index = it.key();
        const Section &section = sections[index];
        if (section.insertAt < 0)
            continue; // a section added here: it goes at the end
        QString lines;
        if (section.insertNeedsBreak)
            lines += kNewLine;
        appendAddedKeys(lines, index);
        edits.push_back({section.insertAt, section.insertAt, 1, lines});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
        return a.from != b.from ? a.from < b.from : a.order < b.order;
    });

    qsizetype extra = 0;
    for (const Edit &edit : edits)
        extra += edit.text.size();
    QString out;
    out.reserve(text.size() + extra);
    const QStringView all(text);
    qsizetype copied = 0;
    for (const Edit &edit : edits) {
        out += all.sliced(copied, edit.from - copied);
        out += edit.text;
        copied = edit.to;
    }
    out += all.sliced(copied);

    for (const AddedSection &added : addedSections) {
        if (!out.isEmpty()) {
            if (!isBreak(out.back()))
                out += kNewLine;
            // The last line, without its line end: a blank line separates unless it is one.
            const qsizetype end = out.size() - (out.endsWith(kNewLine) ? 2 : 1);
            qsizetype begin = end;
            while (begin > 0 && !isBreak(out[begin - 1]))
                --begin;
            if (!withoutIniBlanks(QStringView(out).sliced(begin, end - begin)).isEmpty())
                out += kNewLine;
        }
        out += u'[';
        out += added.name;
        out += u']';
        out += kNewLine;
        appendAddedKeys(out, added.index);
    }
    return out;
}

void IniFile::Data::throwUnableToWrite() const
{
    const QString text = QCoreApplication::translate("IniFile", "Unable to write to %1")
                             .arg(QDir::toNativeSeparators(path));
    throw UnableToWrite(text.toStdString());
}

IniFile::IniFile(const QString &fileName, orvanta::io::Links links)
    : d(std::make_unique<Data>())
{
    d->fileName = fileName;
    d->path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    d->read(links);
    d->index();
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile &&) noexcept = default;
IniFile &IniFile::operator=(IniFile &&) noexcept = default;

bool IniFile::isTooLarge() const
{
    return d->tooLarge;
}

QString IniFile::FileName() const
{
    return d->fileName;
}

QString IniFile::ReadString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const std::optional<QStringView> found = d->value(section, key);
    return found ? found->toString() : defaultValue;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QStringView> found = d->value(section, key);
    if (!found)
        return defaultValue;
    return parseInteger(*found).value_or(defaultValue);
}

bool IniFile::SectionExists(const QString &section) const
{
    const int index = d->findSection(withoutIniBlanks(section));
    return index >= 0 && d->sections[index].keyCount > 0;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return d->value(section, key).has_value();
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QStringView sectionName = withoutIniBlanks(section);
    int index = d->findSection(sectionName);
    if (index < 0)
        index = d->addSection(sectionName);
    const KeyName name{index, withoutIniBlanks(key)};
    if (const auto found = d->written.find(name); found != d->written.end()) {
        *found = value;
        return;
    }
    // The index must keep a name that outlives the caller's string: the file's own spelling,
    // or a copy the section keeps.
    if (const auto found = d->keys.constFind(name); found != d->keys.cend()) {
        d->written.insert(found.key(), value);
        return;
    }
    QStringList &added = d->addedKeys[index];
    added.append(name.name.toString());
    ++d->sections[index].keyCount;
    d->written.insert(KeyName{index, added.constLast()}, value);
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::UpdateFile()
{
    // Replacing a file that could not be read would lose whatever it holds.
    if (d->unreadable)
        d->throwUnableToWrite();
    QByteArray bytes;
    if (d->byteOrderMark)
        bytes += kByteOrderMark;
    bytes += d->render().toUtf8();
    if (!saveAtomically(d->path, bytes, nullptr, InPlace::Never))
        d->throwUnableToWrite();
}

QStringView withoutIniBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}
