// The settings file "settings.ini" beside the program: the geometry, the language code and
// every text of both windows, saved when a window is destroyed and loaded when it is created.
// The passes run over the text-target table, so the keys follow its order.
#pragma once

#include "settings/texttargets.h"

#include <QString>

#include <span>

class MessageTable;

enum class Geometry { Height, Left, Top, Width };

// What the settings passes need of a window: its outer geometry and its texts.
class SettingsWindow
{
public:
    virtual ~SettingsWindow() = default;
    virtual std::span<const TextTarget> textTargets() const = 0;
    virtual int geometry(Geometry which) const = 0;
    virtual void setGeometry(Geometry which, int value) = 0;
    virtual QString text(const TextTarget &target) const = 0;
    virtual void setText(const TextTarget &target, const QString &text) = 0;
};

// The main window adds its message table and its language code.
class MainSettingsWindow : public SettingsWindow
{
public:
    virtual MessageTable &messages() = 0;
    virtual const MessageTable &messages() const = 0;
    virtual int activeLanguage() const = 0;
    virtual void setActiveLanguage(int code) = 0;
};

// The longest text the windows take from the settings file or a language file, in UTF-16
// units: a longer one is cut there. Real texts hold a few dozen characters; a text as long as
// the file would keep the window laying it out for seconds.
inline constexpr qsizetype kLongestFileText = 4096;

class IniFile;

// A text of a settings or language file without its explicit direction controls (U+202A to
// U+202E, U+2066 to U+2069), cut at kLongestFileText (never between the halves of a surrogate
// pair); defaultValue when the file holds none.
QString readFileText(const IniFile &file, const QString &section, const QString &key,
                     const QString &defaultValue);

inline constexpr char16_t kSettingsFileName[] = u"settings.ini";
inline constexpr char16_t kMainSection[] = u"FRMPRIMES";
inline constexpr char16_t kAboutSection[] = u"ABOUTBOX";

// The program's folder: the executable's own, unless set (tests set it).
QString programFolder();
void setProgramFolder(const QString &folder);
// The folder the settings file is kept in: the program folder unless set. A set folder is
// the user's own and is created (owner only) by the first save that needs it.
QString settingsFolder();
void setSettingsFolder(const QString &folder);
QString settingsFilePath();

// The key of a target in the settings file: component and property run together
// ("ActAboutCaption"); the About box's own title is stored as "Caption".
QString settingsKey(const TextTarget &target);
QString messageSettingsKey(int index);

// Without a settings file: the built-in texts, geometry and language code, then a save.
// The saves throw std::runtime_error "Unable to write to <path>" when the file cannot be
// written; the old file is then left as it was. A file too large to read is neither read nor
// saved over: the load says so, and the saves leave it as it is without a word. BuiltIn: there
// was no file, and the built-in texts are applied and saved.
enum class SettingsLoad { Loaded, BuiltIn, TooLarge };
SettingsLoad LoadMainSettings(MainSettingsWindow &window);
void SaveMainSettings(const MainSettingsWindow &window);
void LoadAboutSettings(SettingsWindow &box, const QString &versionText);
void SaveAboutSettings(const SettingsWindow &box);

void ApplyBuiltInTexts(MainSettingsWindow &window);
// The version line is "Versão  " followed at once by versionText.
void ApplyBuiltInAboutTexts(SettingsWindow &box, const QString &versionText);
