// Tests of IniFile's writing: where its writes land, what it keeps, how it saves, and saves
// that fail without harming the file or its folder.
#include "settings/inifile.h"
#include "testkit/core/files.h"
#include "testkit/core/plantedname.h"

#include "inifilehelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a reader gets back from a written value: its text up to the first line break.
QString firstLine(const QString &value)
{
    // Either break character ends the text, so "x\r\ny" and "x\ny" both give "x". A value without
    // a break comes back whole, and an empty one stays empty.
    qsizetype end = 0;
    while (end < value.size() && value[end] != u'\r' && value[end] != u'\n')
        ++end;
    return value.first(end);
}

// Builds the exact text a failed save must carry. The path is made absolute against the current
// folder, so a relative path has to be turned into a full one before that folder changes.
QString unableToWrite(const QString &path)
{
    return "Unable to write to " + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Runs UpdateFile() and returns the exception's text, or an empty string when it succeeded.
QString updateError(IniFile &ini)
{
    // Catches std::runtime_error alone. An exception of another type leaves the function and fails
    // the test instead of passing for a failed save.
    try {
        ini.UpdateFile();
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

using testkit::lstatKind;
using testkit::Planted;

} // namespace

// Most tests here go the same way: put a file on disk, write through an IniFile, call UpdateFile()
// and compare the bytes and the folder's entries. Nothing reaches the disk checks before
// UpdateFile(), so each test saves explicitly. Tests that list a folder make their own
// QTemporaryDir, because a file left by another test would show up in the list.
class IniFileWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void writeIntegerText_data();
    void writeIntegerText();
    void saving_data();
    void saving();
    void saveErrors_data();
    void saveErrors();
    void neverWritesInPlace();
    void unreadableFileNeverReplaced_data();
    void unreadableFileNeverReplaced();
    void whatOthersPlanted_data();
    void whatOthersPlanted();

private:
    // Used by writeIntegerText() alone, whose rows all write the same file name in it. Each row
    // first writes the whole file anew, so no row depends on the one before.
    QTemporaryDir m_dir;
};

void IniFileWriteTest::writeIntegerText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("positive") << 1200 << QByteArray("1200");
    QTest::newRow("negative") << -5 << QByteArray("-5");
    QTest::newRow("largest") << 2147483647 << QByteArray("2147483647");
    // The literal 2147483648 does not fit in int, so -2147483648 written directly would have a
    // wider type than the column's int. The subtraction stays within int.
    QTest::newRow("smallest") << int(-2147483647 - 1) << QByteArray("-2147483648");
}

void IniFileWriteTest::writeIntegerText()
{
    QFETCH(int, value);
    QFETCH(QByteArray, text);

    const QString path = m_dir.filePath("writeinteger.ini");
    // The old value is no number, so a read that missed the write could not return the expected
    // one by chance.
    QVERIFY(writeFile(path, "[N]\r\nValue=old\r\n"));
    {
        IniFile ini(path);
        ini.WriteInteger("N", "Value", value);
        // Read before UpdateFile(), so the number must come from the pending write and not from
        // the disk.
        QCOMPARE(ini.ReadInteger("N", "Value", kDefaultNumber), value);
        ini.UpdateFile();
    }
    QCOMPARE(readAll(path), "[N]\r\nValue=" + text + "\r\n");
    // A new IniFile has no pending writes, so this number comes from the saved file.
    QCOMPARE(IniFile(path).ReadInteger("N", "Value", kDefaultNumber), value);
}

void IniFileWriteTest::saving_data()
{
    // An empty "before" means that no file is made at all, see saving().
    QTest::addColumn<QByteArray>("before");
    // Each write: section, key, value.
    QTest::addColumn<QList<QStringList>>("writes");
    QTest::addColumn<QByteArray>("after");

    using Writes = QList<QStringList>;

    // The lone \r inside the second line and the blanks around = would be lost if the file were
    // rebuilt from parsed keys and values.
    QTest::newRow("nothing written: file unchanged")
        << QByteArray("; c\n[A]\r\nk = 1 \rstray\n") << Writes{}
        << QByteArray("; c\n[A]\r\nk = 1 \rstray\n");
    // saving() also checks the folder's entries, so UpdateFile() has to create the file even when
    // there is nothing to put in it.
    QTest::newRow("no file, nothing written: empty file") << QByteArray() << Writes{}
                                                          << QByteArray();
    QTest::newRow("value replaced in place")
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << Writes{{"A", "k", "9"}}
        << QByteArray("[A]\r\nk=9\r\nj=2\r\n");
    // Everything up to and including = stays, and everything after it is replaced: "  Key \t= old"
    // becomes "  Key \t=new", without the blank that stood before the old value.
    QTest::newRow("replaced: key's spelling and blanks kept")
        << QByteArray("[A]\r\n  Key \t= old\r\n") << Writes{{"a", "KEY", "new"}}
        << QByteArray("[A]\r\n  Key \t=new\r\n");
    // A lone \r ends a line just as \n does, so k and j are two keys here and each keeps its own
    // line end.
    QTest::newRow("replaced: line end kept")
        << QByteArray("[A]\nk=1\rj=2\n") << Writes{{"A", "k", "9"}, {"A", "j", "8"}}
        << QByteArray("[A]\nk=9\rj=8\n");
    QTest::newRow("replaced: last line without a line end")
        << QByteArray("[A]\r\nk=1") << Writes{{"A", "k", "22"}} << QByteArray("[A]\r\nk=22");
    // The line replaced must be the one a read finds. Changing the second k would leave reads
    // returning the old value.
    QTest::newRow("replaced: first of a repeated key only")
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n") << Writes{{"A", "k", "9"}}
        << QByteArray("[A]\r\nk=9\r\nk=2\r\n");
    // The key is looked for in all occurrences of the section before it counts as new. Otherwise a
    // second "only" would be added under the first [A].
    QTest::newRow("replaced: key in a later occurrence of its section")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n[A]\r\nonly=2\r\n") << Writes{{"A", "only", "9"}}
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n[A]\r\nonly=9\r\n");
    QTest::newRow("replaced twice: last value")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"A", "k", "2"}, {"A", "k", "3"}}
        << QByteArray("[A]\r\nk=3\r\n");
    // The line stays as "k=", and saving() then expects an empty text from the read, not the
    // default: an empty value still counts as present.
    QTest::newRow("replaced with the empty value")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"A", "k", ""}} << QByteArray("[A]\r\nk=\r\n");

    // Blank lines and comments at a section's end are taken to belong to what follows, so the new
    // key goes above them and "; about B" stays next to [B].
    QTest::newRow("new key after the section's last key, before trailing blank and comment")
        << QByteArray("[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\nx=1\r\n") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\r\nk=1\r\nnew=2\r\n\r\n; about B\r\n[B]\r\nx=1\r\n");
    // A comment with a key after it is inside the section, so the place for a new key is after j
    // and not after k.
    QTest::newRow("new key after a comment between keys")
        << QByteArray("[A]\r\nk=1\r\n; note\r\nj=2\r\n[B]\r\n") << Writes{{"A", "new", "3"}}
        << QByteArray("[A]\r\nk=1\r\n; note\r\nj=2\r\nnew=3\r\n[B]\r\n");
    // A line without = is no key, yet it counts as content of the section, so the new key goes
    // below it and does not split it from the lines above.
    QTest::newRow("new key after a stray line of its section")
        << QByteArray("[A]\r\nk=1\r\nmore text\r\n\r\n[B]\r\n") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\r\nk=1\r\nmore text\r\nnew=2\r\n\r\n[B]\r\n");
    QTest::newRow("new key in a section without keys: right after its line")
        << QByteArray("[A]\r\n\r\n; c\r\n[B]\r\n") << Writes{{"a", "new", "1"}}
        << QByteArray("[A]\r\nnew=1\r\n\r\n; c\r\n[B]\r\n");
    QTest::newRow("new key in the last section")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\r\nk=1\r\nnew=2\r\n");
    // The last line first gets the CR LF it lacks. Without it the two keys would run together as
    // "k=1new=2".
    QTest::newRow("new key after a last line without a line end")
        << QByteArray("[A]\r\nk=1") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\r\nk=1\r\nnew=2\r\n");
    // The new key is written while the last line still reads "k=", and that line is replaced
    // afterwards. The added line end must follow the replaced value, whatever the order of the
    // writes.
    QTest::newRow("new key after a replaced last line without a line end")
        << QByteArray("[A]\r\nk=") << Writes{{"A", "new", "2"}, {"A", "k", "1"}}
        << QByteArray("[A]\r\nk=1\r\nnew=2\r\n");
    // Added lines end with CR LF and do not copy the file's own line ends, so a file may end up
    // with both kinds.
    QTest::newRow("new key in an LF file ends with CR LF")
        << QByteArray("[A]\nk=1\n") << Writes{{"A", "new", "2"}}
        << QByteArray("[A]\nk=1\nnew=2\r\n");
    // Names are trimmed before they are compared and written, so " N1 " and "N1" are one key. The
    // second write changes the pending value to "one" but keeps the key's place ahead of n2.
    QTest::newRow("new keys in their written order, names as given")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n")
        << Writes{{"A", " N1 ", "1"}, {"A", "n2", "2"}, {"A", "N1", "one"}, {"A", "N3", "3"}}
        << QByteArray("[A]\r\nk=1\r\nN1=one\r\nn2=2\r\nN3=3\r\n[B]\r\n");
    QTest::newRow("new key in the first occurrence of a repeated section")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n[A]\r\nj=2\r\n") << Writes{{"A", "new", "3"}}
        << QByteArray("[A]\r\nk=1\r\nnew=3\r\n[B]\r\n[A]\r\nj=2\r\n");
    QTest::newRow("section found in another case: no second section line")
        << QByteArray("[Main]\r\n") << Writes{{"MAIN", "k", "v"}} << QByteArray("[Main]\r\nk=v\r\n");

    // The added bytes are a blank line, the section line and the key. The blank line is left out
    // when one is there already, as the next two rows show.
    QTest::newRow("new section at the end after a blank line")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"B", "x", "1"}}
        << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new section: file ends with a blank line already")
        << QByteArray("[A]\r\nk=1\r\n\r\n") << Writes{{"B", "x", "1"}}
        << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n");
    // Blanks and tabs alone make a blank line, so no second one is added.
    QTest::newRow("new section: last line holds only blanks")
        << QByteArray("[A]\r\nk=1\r\n \t\n") << Writes{{"B", "x", "1"}}
        << QByteArray("[A]\r\nk=1\r\n \t\n[B]\r\nx=1\r\n");
    // Two line ends are needed here: one to finish "k=1" and one for the blank line.
    QTest::newRow("new section: last line without a line end")
        << QByteArray("[A]\r\nk=1") << Writes{{"B", "x", "1"}}
        << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n");
    // With nothing above the section no blank line is put first. The section name and the key name
    // are both trimmed.
    QTest::newRow("new section in an empty file") << QByteArray() << Writes{{" B ", " x ", "1"}}
                                                  << QByteArray("[B]\r\nx=1\r\n");
    // A key above the first section line belongs to no section, so the k in [A] is new and "k=top"
    // is left alone.
    QTest::newRow("new section after lines above any section")
        << QByteArray("; settings\r\nk=top\r\n") << Writes{{"A", "k", "1"}}
        << QByteArray("; settings\r\nk=top\r\n\r\n[A]\r\nk=1\r\n");
    // The section is asked for before the key, yet j must land in [A], above [B]. The last line's
    // missing line end is added once, before j.
    QTest::newRow("new section after a new key in the last section")
        << QByteArray("[A]\r\nk=1") << Writes{{"B", "x", "1"}, {"A", "j", "2"}}
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nx=1\r\n");
    // The third write finds the still unsaved [B] by its name in another case, so z joins it
    // although [C] was begun in between.
    QTest::newRow("two new sections, keys written in turns")
        << QByteArray() << Writes{{"B", "x", "1"}, {"C", "y", "2"}, {"b", "z", "3"}}
        << QByteArray("[B]\r\nx=1\r\nz=3\r\n\r\n[C]\r\ny=2\r\n");

    // The break goes into the file as given, so "y" becomes a line of its own that holds no key. A
    // read then gives "x", which is what firstLine() expects.
    QTest::newRow("value with a line break written with it")
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << Writes{{"A", "k", "x\r\ny"}}
        << QByteArray("[A]\r\nk=x\r\ny\r\nj=2\r\n");
    // The breaks inside the value stay \n as given, and the CR LF comes once, after the last part.
    QTest::newRow("new key with a value of several lines")
        << QByteArray("[A]\r\n") << Writes{{"A", "k", "x\ny\nz"}}
        << QByteArray("[A]\r\nk=x\ny\nz\r\n");

    // Built with bytes() because a plain C string would end at the NUL. Three things change: the
    // first real k of [A], skipping the commented one and the later duplicate, the x of "[ B ]",
    // found by its trimmed name, and the added line, which goes below the last key of the first
    // [A] and above the blank line.
    QTest::newRow("everything else byte for byte")
        << bytes("\xEF\xBB\xBF; Orvanta\r\ntop=above any section\n\r\n"
                 "[A]\t \r\n"
                 "; k=commented\r\n"
                 "# hash=comment\n"
                 "  k  =  spaced value  \r\n"
                 "unknown=kept\r"
                 "stray line\r\n"
                 "k=duplicate\r\n"
                 "nul=a\0b\r\n"
                 "\r\n"
                 "[ B ]\n"
                 "x=1\n"
                 "[A]\r\n"
                 "later=yes\r\n"
                 "\t\r\n"
                 "; end")
        << Writes{{"A", "K", "new value"}, {"A", "added", "v"}, {"b", "x", "2"}}
        << bytes("\xEF\xBB\xBF; Orvanta\r\ntop=above any section\n\r\n"
                 "[A]\t \r\n"
                 "; k=commented\r\n"
                 "# hash=comment\n"
                 "  k  =new value\r\n"
                 "unknown=kept\r"
                 "stray line\r\n"
                 "k=duplicate\r\n"
                 "nul=a\0b\r\n"
                 "added=v\r\n"
                 "\r\n"
                 "[ B ]\n"
                 "x=2\n"
                 "[A]\r\n"
                 "later=yes\r\n"
                 "\t\r\n"
                 "; end");

    QTest::newRow("BOM kept, UTF-8 written")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << Writes{{"A", "k", "Acção"}}
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=Acção\r\n");
    // Just the first three bytes are taken as the mark. The next three are part of the comment
    // line and have to be written back with it.
    QTest::newRow("a second BOM is text, kept")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF; c\r\n[A]\r\nk=1\r\n") << Writes{{"A", "k", "2"}}
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF; c\r\n[A]\r\nk=2\r\n");
    QTest::newRow("no BOM: none added")
        << QByteArray("[A]\r\nk=1\r\n") << Writes{{"A", "k", "€"}}
        << QByteArray("[A]\r\nk=€\r\n");
    // \xE7\xE3 followed by a letter is not valid UTF-8, so the bytes are read as Windows-1252,
    // where \x80 is the euro sign. One added key converts the whole file, untouched lines
    // included, because a file in two encodings could not be read back.
    QTest::newRow("Windows-1252 file written as UTF-8")
        << QByteArray("; Op\xE7\xE3o\r\n[A]\r\nk=Ac\xE7\xE3o \x80\r\n") << Writes{{"A", "j", "1"}}
        << QByteArray("; Opção\r\n[A]\r\nk=Acção €\r\nj=1\r\n");
}

void IniFileWriteTest::saving()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<QStringList>, writes);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    if (!before.isEmpty())
        QVERIFY(writeFile(path, before));

    // The last value written for each key, by lower-case section and key.
    QHash<QPair<QString, QString>, QString> last;
    {
        IniFile ini(path);
        for (const QStringList &write : std::as_const(writes)) {
            ini.WriteString(write[0], write[1], write[2]);
            // Keyed the way IniFile matches names, trimmed and in any case. " N1 " and "N1" share
            // one entry, so both are expected to read "one" after the second write.
            last[{write[0].trimmed().toLower(), write[1].trimmed().toLower()}] = write[2];
        }
        // Reads see the writes before any save.
        for (const QStringList &write : std::as_const(writes)) {
            const QString value = last.value({write[0].trimmed().toLower(),
                                              write[1].trimmed().toLower()});
            // A pending value is cut at its first line break too, so that it reads the same before
            // the save as after it.
            QCOMPARE(ini.ReadString(write[0], write[1], kDefault), firstLine(value));
        }
        ini.UpdateFile();
    }
    QCOMPARE(readAll(path), after);
    // Hidden files are listed as well, so a temporary file left behind by the save would be seen.
    // The list also shows that the file exists where there was none before.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});

    // The saved file reads back the same.
    const IniFile saved(path);
    for (const QStringList &write : std::as_const(writes)) {
        const QString value = last.value({write[0].trimmed().toLower(), write[1].trimmed().toLower()});
        QCOMPARE(saved.ReadString(write[0], write[1], kDefault), firstLine(value));
    }
}

void IniFileWriteTest::saveErrors_data()
{
    QTest::addColumn<QString>("name");     // relative to the test's folder
    QTest::addColumn<QString>("plainFile"); // a regular file made first, if any
    QTest::addColumn<bool>("relative");

    QTest::newRow("folder is a regular file") << "plain/settings.ini" << "plain" << false;
    QTest::newRow("folder missing") << "missing/settings.ini" << "" << false;
    QTest::newRow("relative name reported as a full path")
        << "plain/settings.ini" << "plain" << true;
}

void IniFileWriteTest::saveErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, plainFile);
    QFETCH(bool, relative);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!plainFile.isEmpty())
        QVERIFY(writeFile(dir.filePath(plainFile), "kept"));
    // Taken before the save, so that any file the failed save leaves behind shows as a difference.
    const QStringList entriesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    QString message;
    const QString previous = QDir::currentPath();
    if (relative)
        QVERIFY(QDir::setCurrent(dir.path()));
    {
        IniFile ini(relative ? name : dir.filePath(name));
        ini.WriteString("A", "k", "1");
        message = updateError(ini);
    }
    // The current folder belongs to the whole process. It is put back before the checks, because a
    // failed check returns at once and would leave later tests in a folder that is being removed.
    QDir::setCurrent(previous);

    // Built from the full path, so in the relative row the message has to name the folder that was
    // current when the IniFile was made.
    QCOMPARE(message, unableToWrite(dir.filePath(name)));
    if (!plainFile.isEmpty())
        QCOMPARE(readAll(dir.filePath(plainFile)), QByteArray("kept"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), entriesBefore);
}

// A writable file in a folder that forbids the temporary file is not overwritten in place: a
// settings file is replaced whole or not at all.
void IniFileWriteTest::neverWritesInPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    const QByteArray oldContent = "[A]\r\nk=1\r\n";
    QVERIFY(writeFile(path, oldContent));
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(path, readable | writable));
    // Without write rights on the folder no temporary file can be made in it, while the file
    // itself stays writable by all. Writing straight into the file would therefore work, which is
    // what the test must catch. The rights are given to everyone because the code below may run as
    // another user.
    QVERIFY(QFile::setPermissions(dir.path(), readable | enterable));

    const QString expected = unableToWrite(path);
    // Root ignores the folder's rights, so the save runs without them. A true from the lambda
    // arrives here as 0.
    const int result = testkit::runUnprivileged([&] {
        IniFile ini(path);
        // Shows that the file can be read, so the failure below comes from the saving and not from
        // a file that would not load.
        if (ini.ReadString("A", "k", kDefault) != "1")
            return false;
        ini.WriteString("A", "k", "2");
        return updateError(ini) == expected;
    });
    // QTemporaryDir cannot delete the file without write rights on the folder. They are given back
    // before the first check that can leave the function.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (result == testkit::kCannotDropRights)
        QSKIP("running as root and cannot become the user nobody, so folder rights cannot be tested");
    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), oldContent);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

void IniFileWriteTest::unreadableFileNeverReplaced_data()
{
    QTest::addColumn<qint64>("size"); // -1: the path names a folder

    QTest::newRow("path names a folder") << qint64(-1);
    QTest::newRow("file one byte past the size read (sparse)") << IniFile::kLargestFile + 1;
    QTest::newRow("file of 300 MiB (sparse)") << qint64(300) * 1024 * 1024;
}

void IniFileWriteTest::unreadableFileNeverReplaced()
{
    QFETCH(qint64, size);
    const bool directory = size < 0;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    if (directory) {
        QVERIFY(QDir(dir.path()).mkdir("settings.ini"));
    } else {
        // Sections at its start, so that reading them would show it was read after all.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[A]\r\nk=1\r\n") > 0);
        // Growing the file this way writes no data, so even the 300 MiB row costs little time or
        // disk space where the file system supports sparse files. The file is closed at the end of
        // this block, before IniFile opens it.
        QVERIFY(file.resize(size));
    }

    IniFile ini(path);
    // A path that cannot be read acts like an empty file, and the constructor raises no error.
    QCOMPARE(ini.ReadString("A", "k", kDefault), kDefault);
    QVERIFY(!ini.SectionExists("A"));
    ini.WriteString("A", "k", "2");
    // The write is accepted in memory but the save is refused. Had it gone through, a file whose
    // content was never loaded would be replaced by one holding nothing but the new key.
    QCOMPARE(updateError(ini), unableToWrite(path));
    QCOMPARE(QFileInfo(path).isDir(), directory);
    if (!directory)
        QCOMPARE(QFileInfo(path).size(), size);
    // All kinds of entries are listed because in one row settings.ini is itself a folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"settings.ini"});
}

void IniFileWriteTest::whatOthersPlanted_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<int>("folderMode"); // of the folder that holds settings.ini
    QTest::addColumn<bool>("through");   // read and saved through the link
    QTest::addColumn<bool>("saved");

    QTest::newRow("another user's link to a private file: not read, replaced")
        << Planted::OthersLink << 0755 << false << true;
    QTest::newRow("own link in a folder anyone may write: not read, replaced")
        << Planted::OwnLinkInOpenFolder << 0777 << false << true;
    QTest::newRow("own link in a private folder: read and saved through")
        << Planted::OwnLink << 0700 << true << true;
    QTest::newRow("FIFO: read as unreadable, not replaced") << Planted::Fifo << 0700 << false << false;
}

// A start reads settings.ini and an exit saves it, where someone else may have put something
// under its name: the user's private file that a link leads to is neither read nor changed
// unless the link is the user's own in a private folder, and a FIFO stalls neither.
void IniFileWriteTest::whatOthersPlanted()
{
    QFETCH(Planted, planted);
    QFETCH(int, folderMode);
    QFETCH(bool, through);
    QFETCH(bool, saved);

    testkit::PlantedName planting("settings.ini", "private.ini", "[Private]\r\nsecret=1\r\n");
    PLANT_OR_SKIP(planting, planted, folderMode);

    // The child's result tells what went wrong: 0 for a save that worked, 1 for one refused with
    // the expected message, 2 for a wrong read and 3 for a wrong message. _exit() ends the child
    // at once, without running destructors.
    const int result = testkit::runInChild([&] {
        IniFile ini(planting.path());
        if (ini.ReadString("Private", "secret", kDefault) != (through ? "1" : kDefault))
            _exit(2);
        ini.WriteString("A", "k", "1");
        const QString error = updateError(ini);
        if (!error.isEmpty() && error != unableToWrite(planting.path()))
            _exit(3);
        return error.isEmpty();
    }, false, 20);

    // Checked first, since opening a FIFO can wait for its other end without limit, and a hang
    // deserves a clearer message than a wrong number.
    QVERIFY2(result != testkit::kHung, "reading or saving waited for a writer or reader of the FIFO");
    QCOMPARE(result, saved ? 0 : 1);
    if (through) {
        // The name must still be a link after the save. Replacing it with a regular file would
        // leave the file it leads to out of date.
        QVERIFY(lstatKind(planting.path(), S_IFLNK));
        QCOMPARE(readAll(planting.victim()), planting.secret() + "\r\n[A]\r\nk=1\r\n");
    } else {
        QCOMPARE(readAll(planting.victim()), planting.secret());
        // A FIFO is checked by its kind and not read, since reading it could block the test. In
        // the other rows the name now holds the new section alone, so nothing of the private file
        // was copied into it.
        if (planted == Planted::Fifo)
            QVERIFY(lstatKind(planting.path(), S_IFIFO));
        else
            QCOMPARE(readAll(planting.path()), QByteArray("[A]\r\nk=1\r\n"));
    }
    // The mode has to stay 0600 even where the save went through the link and changed the content.
    QCOMPARE(testkit::modeOf(planting.victim()), 0600);
    QCOMPARE(planting.sharedEntries(), QStringList{"settings.ini"});
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(IniFileWriteTest)

#include "tst_inifilewrite.moc"
