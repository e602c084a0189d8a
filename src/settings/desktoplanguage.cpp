// Reads the locale variables the way gettext's message lookup does.
#include "settings/desktoplanguage.h"

#include "settings/languagefile.h"

#include <QList>
#include <QString>

#include <utility>

namespace {

// "fr_FR.UTF-8@euro" -> "fr".
QStringView languagePart(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == u'_' || name[i] == u'.' || name[i] == u'@')
            return name.first(i);
    return name;
}

bool isCLocale(QStringView name)
{
    const QStringView language = languagePart(name);
    return language.isEmpty() || language == u"C" || language == u"POSIX";
}

const Language *languageNamed(QStringView name)
{
    static constexpr std::pair<char16_t const *, const Language *> kNames[] = {
        {u"en", &kEnglish}, {u"fr", &kFrench}, {u"pt", &kPortuguese}, {u"es", &kSpanish}};
    const QStringView language = languagePart(name);
    for (const auto &[code, known] : kNames)
        if (language == QStringView(code))
            return known;
    return nullptr;
}

} // namespace

const Language *desktopLanguage()
{
    QString locale;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty())
            break;
    }
    // gettext leaves LANGUAGE alone in the C locale, whose output must not depend on it.
    if (isCLocale(locale))
        return nullptr;
    const QString list = qEnvironmentVariable("LANGUAGE");
    if (list.isEmpty())
        return languageNamed(locale);
    for (const QStringView entry : QStringView(list).split(u':', Qt::SkipEmptyParts)) {
        // An entry C ends the list untranslated, as does the list's end.
        if (entry == u"C" || entry == u"POSIX")
            return nullptr;
        if (const Language *language = languageNamed(entry))
            return language;
    }
    return nullptr;
}
