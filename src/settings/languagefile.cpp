// Applying a language file to both windows and the message table.
#include "settings/languagefile.h"

#include "settings/inifile.h"
#include "settings/messagetable.h"

using namespace Qt::StringLiterals;

QString languageKey(const TextTarget &target)
{
    return target.component + u'.' + target.property;
}

QString messageLanguageKey(int index)
{
    return u"JvStrHolder1.Strings[%1]"_s.arg(index);
}

void loadLanguageTexts(const IniFile &file, MainSettingsWindow &window, SettingsWindow *aboutBox,
                       const QString &versionText)
{
    const QString main = QString::fromUtf16(kMainLanguageSection);
    MessageTable &messages = window.messages();
    for (int i = messages.Count() - 1; i >= 0; --i)
        messages.Delete(i);
    for (int i = 0; i < MessageTable::kSize; ++i)
        messages.Add(readFileText(file, main, messageLanguageKey(i), QString()));
    // Applied as read, so that a command's text reaches its menu item and button before
    // their own keys are read.
    for (const TextTarget &target : window.textTargets())
        window.setText(target, readFileText(file, main, languageKey(target), QString()));

    if (!aboutBox)
        return;
    const QString about = QString::fromUtf16(kAboutLanguageSection);
    for (const TextTarget &target : aboutBox->textTargets()) {
        QString text = readFileText(file, about, languageKey(target), QString());
        if (target.component == "Version"_L1)
            text = composedText({text, u" ", versionText});
        aboutBox->setText(target, text);
    }
}
