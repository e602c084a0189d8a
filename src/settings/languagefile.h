// Language files (English.lng, French.lng, Portuguese.lng, Spanish.lng beside the program):
// every text of both windows and the message table, applied at once when the user picks a
// language. Keys are component, full stop and property ("ActAbout.Caption"); every key is
// read with the empty text as default.
#pragma once

#include "settings/settingsfile.h"

class IniFile;

struct Language
{
    int code;                // the value of ActiveLanguage
    const char16_t *file;    // beside the program
};

inline constexpr Language kEnglish{1, u"English.lng"};
inline constexpr Language kFrench{2, u"French.lng"};
inline constexpr Language kPortuguese{3, u"Portuguese.lng"};
inline constexpr Language kSpanish{4, u"Spanish.lng"};

inline constexpr char16_t kMainLanguageSection[] = u"PRIMEFACTORS";
inline constexpr char16_t kAboutLanguageSection[] = u"ABOUTBOX";

QString languageKey(const TextTarget &target);
QString messageLanguageKey(int index);

// The message table emptied and refilled with exactly its 26 entries, then the main window's
// texts in table order, then the About box's; its version line is the file's text, a blank
// and versionText.
void loadLanguageTexts(const IniFile &file, MainSettingsWindow &window, SettingsWindow *aboutBox,
                       const QString &versionText);
