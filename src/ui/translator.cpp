// Loads the program's compiled translations (":/translations/orvanta_<lang>.qm"), Qt's own
// from its translations folder, and our European Portuguese of Qt's texts
// (":/translations/qtbase_pt.qm").
#include "ui/translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace {

struct Translations
{
    const char *program;  // orvanta_<program>.qm
    const char *qt;       // qtbase_<qt>.qm in Qt's folder; none for English, Qt's source
    bool ownQt;           // ours of Qt's texts, asked before Qt's
};

// By language code - 1.
constexpr Translations kTranslations[] = {
    {"en", nullptr, false},
    {"fr", "fr", false},
    {"pt", "pt_BR", true},
    {"es", "es", false},
};

const Translations &translationsOf(int languageCode)
{
    return kTranslations[languageCode >= 1 && languageCode <= 4 ? languageCode - 1 : 2];
}

} // namespace

// Keeps at most one Qt translator installed, owned by this object. install() takes the old one out
// before it loads the next, so a failed load leaves none in place.
LanguageTranslator::LanguageTranslator() = default;

LanguageTranslator::~LanguageTranslator()
{
    removeAll();
}

QString LanguageTranslator::resourcePath(int languageCode)
{
    return QStringLiteral(":/translations/orvanta_%1.qm").arg(QLatin1String(translationsOf(languageCode).program));
}

void LanguageTranslator::removeAll()
{
    for (const auto &translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
    m_installed.clear();
}

bool LanguageTranslator::install(int languageCode)
{
    removeAll();
    const Translations &translations = translationsOf(languageCode);
    // Qt asks the translator installed last first: Qt's own go in first, so that ours of
    // the same texts come before them.
    QStringList paths;
    if (translations.qt)
        paths << QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_%1.qm").arg(QLatin1String(translations.qt));
    if (translations.ownQt)
        paths << QStringLiteral(":/translations/qtbase_%1.qm").arg(QLatin1String(translations.program));
    paths << resourcePath(languageCode);
    bool loadedAll = true;
    for (const QString &path : std::as_const(paths)) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(path)) {
            loadedAll = false;
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        m_installed.push_back(std::move(translator));
    }
    return loadedAll;
}
