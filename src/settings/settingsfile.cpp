// Loading and saving the two windows' sections of the settings file.
#include "settings/settingsfile.h"

#include "io/filetarget.h"
#include "settings/inifile.h"
#include "settings/messagetable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Moves both windows' geometry and texts, and the main window's language number and message table,
// between the windows and one settings file. Loading first asks whether the file exists: if not,
// the built-in values are applied and saved at once; otherwise values are read over what the
// window holds. Saving reads the file afresh, sets the keys of one window's section and writes
// everything back, so the other window's section is kept. The two folder strings are shared by all
// loads and saves, so they must be set before the first of them.
QString g_programFolder;
QString g_settingsFolder;

// Loading and saving walk the same table of these pairs, so they cannot disagree on a key's name.
struct GeometryKey
{
    Geometry which;
    QLatin1StringView key;
};

// The order of the keys in both sections.
constexpr GeometryKey kGeometryKeys[] = {
    {Geometry::Height, "Height"_L1},
    {Geometry::Left, "Left"_L1},
    {Geometry::Top, "Top"_L1},
    {Geometry::Width, "Width"_L1},
};

// Filled by position: {272, 200, 108, 363} is height 272, left 200, top 108 and width 363.
// Reordering the fields would swap the values without a compile error.
struct BuiltInGeometry
{
    int height, left, top, width;
};

void applyGeometry(SettingsWindow &window, const BuiltInGeometry &g)
{
    window.setGeometry(Geometry::Height, g.height);
    window.setGeometry(Geometry::Left, g.left);
    window.setGeometry(Geometry::Top, g.top);
    window.setGeometry(Geometry::Width, g.width);
}

// The settings file the main window found too large to read at start; the user has been told,
// so the saves leave it alone. One that grows past the size later is refused as unwritable.
QString &tooLargeAtLoad()
{
    static QString path;
    return path;
}

// A settings file the user was told is left as it is.
bool leftAlone(const IniFile &file)
{
    return file.isTooLarge() && file.FileName() == tooLargeAtLoad();
}

// A folder of the file's name is no settings file: the start is a first one, whose save
// then fails on the folder. Nor is a link someone else may have planted: the first start's
// save replaces it.
bool settingsFileExists(const QString &path)
{
    using Kind = orvanta::io::FileTarget::Kind;
    const orvanta::io::FileTarget target = orvanta::io::resolveTarget(path);
    // An entry that is neither a regular file nor a folder still counts as present: IniFile reads
    // it as empty, so the load keeps the window's values and saves nothing.
    return target.kind == Kind::Regular || (target.kind == Kind::Other && !S_ISDIR(target.mode));
}

// Each value is read with the target's current value as default and applied at once, so
// that an action's text reaches its menu item and button before their own keys are read.
void loadGeometry(const IniFile &file, const QString &section, SettingsWindow &window)
{
    for (const GeometryKey &g : kGeometryKeys)
        window.setGeometry(g.which, file.ReadInteger(section, g.key, window.geometry(g.which)));
}

void loadTexts(const IniFile &file, const QString &section, SettingsWindow &window)
{
    for (const TextTarget &target : window.textTargets())
        window.setText(target, readFileText(file, section, settingsKey(target), window.text(target)));
}

void saveGeometry(IniFile &file, const QString &section, const SettingsWindow &window)
{
    for (const GeometryKey &g : kGeometryKeys)
        file.WriteInteger(section, g.key, window.geometry(g.which));
}

void saveTexts(IniFile &file, const QString &section, const SettingsWindow &window)
{
    for (const TextTarget &target : window.textTargets())
        file.WriteString(section, settingsKey(target), window.text(target));
}

const QString kLanguageKey = u"ActiveLanguage"_s;

// The user's configuration folder may not exist yet; a folder made here holds only this
// user's settings. When it cannot be made, the save fails on the file as usual.
void makeSettingsFolder()
{
    // An empty name stands for the program folder, which is not created here. A folder that
    // already exists keeps its permissions.
    if (g_settingsFolder.isEmpty() || QFileInfo(g_settingsFolder).isDir())
        return;
    // mkpath() also creates missing parents, but only the last folder is narrowed to its owner.
    if (QDir().mkpath(g_settingsFolder))
        QFile::setPermissions(g_settingsFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString readFileText(const IniFile &file, const QString &section, const QString &key,
                     const QString &defaultValue)
{
    QString text = file.ReadString(section, key, defaultValue);
    // An embedding, override or isolate would reach past the text into what the program
    // composes around it ("Total = 168" shown as "861 = latoT"); the implicit marks cannot.
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    });
    return text.size() > kLongestFileText ? cutText(text, kLongestFileText).toString() : text;
}

QString programFolder()
{
    // applicationDirPath() needs the application object, so without a folder set this must not be
    // called before that object exists.
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void setProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

QString settingsFolder()
{
    // Falls back in two steps: the settings folder, then the program folder, which itself defaults
    // to the executable's.
    return g_settingsFolder.isEmpty() ? programFolder() : g_settingsFolder;
}

void setSettingsFolder(const QString &folder)
{
    g_settingsFolder = folder;
}

QString settingsFilePath()
{
    return QDir(settingsFolder()).filePath(QString::fromUtf16(kSettingsFileName));
}

QString settingsKey(const TextTarget &target)
{
    // The About box's own properties are stored under the bare property name. Other components are
    // joined without a full stop: "ActAbout" and "Caption" give "ActAboutCaption", where a
    // language file has "ActAbout.Caption".
    if (target.component == "AboutBox"_L1)
        return target.property;
    return target.component + target.property;
}

QString messageSettingsKey(int index)
{
    return u"JvStrHolder1Strings"_s + QString::number(index);
}

SettingsLoad LoadMainSettings(MainSettingsWindow &window)
{
    const QString path = settingsFilePath();
    if (!settingsFileExists(path)) {
        tooLargeAtLoad().clear();
        ApplyBuiltInTexts(window);
        SaveMainSettings(window);
        return SettingsLoad::BuiltIn;
    }
    const IniFile file(path);
    tooLargeAtLoad() = file.isTooLarge() ? file.FileName() : QString();
    if (file.isTooLarge())
        return SettingsLoad::TooLarge;
    const QString section = QString::fromUtf16(kMainSection);
    loadGeometry(file, section, window);
    window.setActiveLanguage(file.ReadInteger(section, kLanguageKey, window.activeLanguage()));
    MessageTable &messages = window.messages();
    for (int i = 0; i < MessageTable::kSize; ++i)
        messages.setStrings(i, readFileText(file, section, messageSettingsKey(i), messages.Strings(i)));
    loadTexts(file, section, window);
    return SettingsLoad::Loaded;
}

void SaveMainSettings(const MainSettingsWindow &window)
{
    makeSettingsFolder();
    IniFile file(settingsFilePath());
    if (leftAlone(file))
        return;
    const QString section = QString::fromUtf16(kMainSection);
    saveGeometry(file, section, window);
    file.WriteInteger(section, kLanguageKey, window.activeLanguage());
    const MessageTable &messages = window.messages();
    for (int i = 0; i < MessageTable::kSize; ++i)
        file.WriteString(section, messageSettingsKey(i), messages.Strings(i));
    saveTexts(file, section, window);
    file.UpdateFile();
}

void LoadAboutSettings(SettingsWindow &box, const QString &versionText)
{
    const QString path = settingsFilePath();
    if (!settingsFileExists(path)) {
        ApplyBuiltInAboutTexts(box, versionText);
        SaveAboutSettings(box);
        return;
    }
    const IniFile file(path);
    const QString section = QString::fromUtf16(kAboutSection);
    // A key missing from the file, or the whole section, leaves the box's current value in place.
    loadGeometry(file, section, box);
    loadTexts(file, section, box);
}

void SaveAboutSettings(const SettingsWindow &box)
{
    makeSettingsFolder();
    IniFile file(settingsFilePath());
    if (leftAlone(file))
        return;
    const QString section = QString::fromUtf16(kAboutSection);
    saveGeometry(file, section, box);
    saveTexts(file, section, box);
    file.UpdateFile();
}

void ApplyBuiltInTexts(MainSettingsWindow &window)
{
    applyGeometry(window, {630, 0, 0, 637});
    // 3 is the code of kPortuguese, matching the language of the built-in message table.
    window.setActiveLanguage(3);
    const QStringList builtIn = MessageTable::builtInTexts();
    for (int i = 0; i < MessageTable::kSize; ++i)
        window.messages().setStrings(i, builtIn.at(i));
    // Goes in table order, so that a text passed on by an action is then overwritten by the
    // target's own.
    for (const TextTarget &target : window.textTargets())
        window.setText(target, target.builtInText());
}

void ApplyBuiltInAboutTexts(SettingsWindow &box, const QString &versionText)
{
    applyGeometry(box, {272, 200, 108, 363});
    for (const TextTarget &target : box.textTargets()) {
        QString text = target.builtInText();
        // Joined with no blank between, whereas loadLanguageTexts() adds one.
        if (target.component == "Version"_L1)
            text += versionText;
        box.setText(target, text);
    }
}
