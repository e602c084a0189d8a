// An INI file opened for one operation: read whole on construction, edited in memory, written
// back whole by UpdateFile().
//
// Reading
// - Blanks are spaces and tabs.
// - A line that, blanks around it ignored, starts with "[" and ends with "]" opens the section
//   named between them, blanks around the name ignored: "  [ Main ]  " opens "Main".
//   "[Main] ; note" is no section line.
// - Below a section line, a line holding "=" is a key: the key is the text before the first
//   "=", blanks around it ignored; the value is the rest of the line after that "=", exactly
//   as it stands (blanks, quotes and further "=" included). A line whose first non-blank
//   character is ";" or "#" is a comment, never a key. Lines without "=" and lines above the
//   first section line are ignored.
// - Section and key names match without regard to letter case (simple Unicode case
//   folding) and to blanks around them, in the file and in the names asked for.
// - A key repeated in a section: the first one counts. A section repeated: its occurrences
//   form one section, the first line of a key counting, so a key only in a later occurrence
//   still reads.
// - Lines end with CR LF, LF or a lone CR. A leading UTF-8 byte-order mark is skipped; the
//   rest is read as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise.
// - A file that exists but cannot be read (no rights, not a regular file, larger than
//   kLargestFile) reads as empty, and UpdateFile() refuses to replace it. A link is read
//   through only when the user can vouch for it (their own, in a folder nobody else may
//   write); any other link reads as no file, and UpdateFile() replaces the link itself.
//
// Writing
// - Names are written as given, blanks around them dropped; a section name holding a line
//   break, or a key name holding "=" or a line break or starting with ";" or "#", cannot be
//   read back from the file. Nor can a key whose name starts with "[" given a value that
//   ends with "]" (blanks after it aside): its line reads as a section line.
// - A key that exists gets the text after its first "=" replaced; the rest of its line (the
//   key's spelling, blanks, line end) stays. A new key goes into its section after the last
//   line that is neither blank nor a comment (right after the section line when there is
//   none), so blank lines and comments trailing a section stay in front of the next section
//   line; when the section occurs twice, into the first occurrence. A new section goes at the
//   end of the file, after a blank line unless the file is empty or already ends with one.
//   New lines end with CR LF; a last line without a line end gets one when a line follows.
// - A value is written as given. A line break in it ends the key's line there, so only the
//   text before the break reads back, from this object and from the saved file; the lines
//   after it are text to this object, while a later reading of the file sees them as its own
//   lines (a key or section line among them counts then).
// - Every other line is kept as it was, line end included. The file is written as UTF-8,
//   with a byte-order mark when it had one: a Windows-1252 file becomes UTF-8.
#pragma once

#include "io/filetarget.h"

#include <QString>

#include <memory>
#include <stdexcept>

// What a save throws when the file cannot be written, so that a caller can tell a failed save
// from other failures.
class UnableToWrite : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// text without the blanks (spaces and tabs) around it, as names are read and matched.
QStringView withoutIniBlanks(QStringView text);

class IniFile
{
public:
    // The largest file read, in bytes: settings and language files hold about 10 KB. A larger
    // file reads as unreadable.
    static constexpr qint64 kLargestFile = qint64(1024) * 1024;

    // Reads fileName; a missing file reads as empty. A relative name resolves against the
    // current directory now, for reading and for saving. Links::Any is for files that are
    // only read (language files), never saved back: what they hold cannot leak into a save.
    explicit IniFile(const QString &fileName, orvanta::io::Links links = orvanta::io::Links::Vouched);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;
    IniFile(IniFile &&) noexcept;
    IniFile &operator=(IniFile &&) noexcept;

    QString FileName() const;
    // The file was larger than kLargestFile: it read as empty, and UpdateFile() refuses it.
    bool isTooLarge() const;

    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // The value as a whole number: blanks around it allowed, an optional "+" or "-", then
    // decimal digits, or "0x", "0X" or "$" and hexadecimal digits ("-$10" is -16). Anything
    // else, an empty value, or a number outside the signed 32-bit range (hexadecimal too:
    // "0xFFFFFFFF" is 4294967295) gives defaultValue.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // True when the section holds at least one key; a section line alone does not count.
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    // Decimal, no leading zeros, "-" for a negative number.
    void WriteInteger(const QString &section, const QString &key, int value);

    // Saves the text whole or not at all (a temporary file renamed over the old one). Throws
    // UnableToWrite "Unable to write to <full path>" when it cannot.
    void UpdateFile();

private:
    struct Data;
    std::unique_ptr<Data> d;
};
