// LanguageTranslator: the texts the language files do not hold (boxes of ours alone, what
// screen readers are told, and Qt's own buttons and menus), translated through Qt's
// translation system into the active language.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QTranslator;

class LanguageTranslator
{
public:
    LanguageTranslator();
    ~LanguageTranslator();
    LanguageTranslator(const LanguageTranslator &) = delete;
    LanguageTranslator &operator=(const LanguageTranslator &) = delete;

    // Replaces the translations installed before by that language's: 1 English (the source
    // texts, Qt's included), 2 French, 3 Portuguese, 4 Spanish; any other code takes the
    // program's own language, Portuguese. Qt's texts come from its own translations, for
    // Portuguese with ours of the texts where Portugal writes otherwise than Brazil. False
    // when one of them could not be loaded; its texts are then the English sources.
    bool install(int languageCode);

    // The compiled translation of the program's texts in a language, among its resources.
    static QString resourcePath(int languageCode);

private:
    void removeAll();

    std::vector<std::unique_ptr<QTranslator>> m_installed;
};
