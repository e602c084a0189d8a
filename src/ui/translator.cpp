// Loads the compiled translations embedded in the program (":/translations/orvanta_<lang>.qm").
#include "ui/translator.h"

#include <QCoreApplication>
#include <QTranslator>

// Keeps at most one Qt translator installed, owned by this object. install() takes the old one out
// before it loads the next, so a failed load leaves none in place.
LanguageTranslator::LanguageTranslator() = default;

LanguageTranslator::~LanguageTranslator()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString LanguageTranslator::resourcePath(int languageCode)
{
    static constexpr const char *kNames[] = {"en", "fr", "pt", "es"};
    // Code 4 gives index 3, "es"; codes 0 and 9 both give index 2, "pt".
    const int index = languageCode >= 1 && languageCode <= 4 ? languageCode - 1 : 2;
    return QStringLiteral(":/translations/orvanta_%1.qm").arg(QLatin1String(kNames[index]));
}

bool LanguageTranslator::install(int languageCode)
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(resourcePath(languageCode)))
        return false;
    // Qt keeps just the pointer, so m_translator must own the translator for as long as it is
    // installed.
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}
