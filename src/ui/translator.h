// LanguageTranslator: the program's own texts that the language files do not hold (boxes of
// ours alone), translated through Qt's translation system into the active language.
#pragma once

#include <QString>

#include <memory>

class QTranslator;

class LanguageTranslator
{
public:
    LanguageTranslator();
    ~LanguageTranslator();
    LanguageTranslator(const LanguageTranslator &) = delete;
    LanguageTranslator &operator=(const LanguageTranslator &) = delete;

    // Replaces the translation installed before by that language's: 1 English (the source
    // texts), 2 French, 3 Portuguese, 4 Spanish; any other code takes the program's own
    // language, Portuguese. False when the translation could not be loaded; the texts are
    // then the English sources.
    bool install(int languageCode);

    // The compiled translation of a language code, among the program's resources.
    static QString resourcePath(int languageCode);

private:
    std::unique_ptr<QTranslator> m_translator;
};
