// The four language files as the build lays them beside the program: every key there and
// nothing else, no text missing, hints and the progress format usable, the texts all four
// share, the maker's line and address from the build, Portuguese equal to the built-in texts,
// and the reviewed wordings of the three translations.
#include "settings/inifile.h"
#include "settings/languagefile.h"
#include "settings/messagetable.h"
#include "settings/texttargets.h"
#include "version.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

const QString kLanguageDir = QStringLiteral(ORVANTA_LANGUAGE_DIR);
const QString kMain = QString::fromUtf16(kMainLanguageSection);
const QString kAbout = QString::fromUtf16(kAboutLanguageSection);

QString path(const QString &fileName)
{
    return kLanguageDir + u'/' + fileName;
}

QStringList expectedMainKeys()
{
    QStringList keys;
    for (int i = 0; i < MessageTable::kSize; ++i)
        keys << messageLanguageKey(i);
    for (const TextTarget &target : mainWindowTextTargets())
        keys << languageKey(target);
    return keys;
}

QStringList expectedAboutKeys()
{
    QStringList keys;
    for (const TextTarget &target : aboutBoxTextTargets())
        keys << languageKey(target);
    return keys;
}

// The keys of each section as the file spells them, in file order; comments and lines
// without "=" left out.
QMap<QString, QStringList> keysBySection(const QString &fileName)
{
    QFile file(path(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QStringList> sections;
    QString section;
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            sections[section];
        } else if (const qsizetype equals = line.indexOf(u'='); equals > 0) {
            sections[section] << line.first(equals).trimmed();
        }
    }
    return sections;
}

// What a language command is called in every file: its own language's name.
const QMap<QString, QString> kLanguageNames = {
    {"ActEnglish", "English"}, {"ActFrench", "Français"}, {"ActPortuguese", "Português"}, {"ActSpanish", "Español"}};

// French sets a no-break space before "%", ":", "!" and "?".
constexpr char16_t kNoBreakSpace = u'\u00A0';

struct ReviewedText
{
    const char *file;
    const char *section;
    QStringList keys;
    QString text;
};

// A command's text as its action, its menu item and, where it has one, its button hold it.
QStringList commandKeys(const QString &action, const QString &button, const char *property)
{
    QStringList keys{action + u'.' + property, action + QStringLiteral("1.") + property};
    if (!button.isEmpty())
        keys << button + u'.' + property;
    return keys;
}

// The wordings a native-speaker review settled on; each replaced a text the files once held.
QList<ReviewedText> reviewedTexts()
{
    const char *main = "PRIMEFACTORS";
    const char *about = "ABOUTBOX";
    QList<ReviewedText> texts = {
        // The label reads like message 9, which the listing later puts in its place.
        {"English.lng", main, {"lblPrimes.Caption"}, "Prime numbers:"},
        // An imperative, like every other hint.
        {"English.lng", main, commandKeys("ActTestPrime", "btbTestPrime", "Hint"),
         "|find out whether the value entered is a prime number"},
        {"English.lng", about, {"Comments3.Caption"},
         "Breaks a value down into prime factors, which, multiplied together, give back the original value."},

        {"French.lng", main, {"lblPrimes.Caption"}, QStringLiteral("Nombres premiers") + kNoBreakSpace + u':'},
        {"French.lng", main, {"JvStrHolder1.Strings[19]"},
         QStringLiteral("Traitement en cours, %s") + kNoBreakSpace + QStringLiteral("%% terminé...")},
        // The same word as the Stop command's caption.
        {"French.lng", main, {"JvStrHolder1.Strings[21]"}, "Le calcul a été interrompu par l'utilisateur."},
        {"French.lng", main, commandKeys("ActCalculator", "btbCalculator", "Hint"), "|ouvrir la calculatrice"},
        {"French.lng", main, {"Actualizacoes1.Caption", "ActUpdates.Caption"}, "Rechercher des mises à jour..."},

        {"Spanish.lng", main, {"lblPrimes.Caption"}, "Números primos:"},
        {"Spanish.lng", main, commandKeys("ActBreak", "btbBreak", "Hint"),
         "|interrumpir la búsqueda de números primos"},
        {"Spanish.lng", main, commandKeys("ActTestPrime", "btbTestPrime", "Hint"),
         "|indicar si el valor introducido es o no un número primo"},
        // Short enough for the status bar's hint panel.
        {"Spanish.lng", main, commandKeys("ActFactorPrimes", "btbFactorPrimes", "Hint"),
         "|mostrar los números primos cuyo producto es el valor introducido"},
        {"Spanish.lng", main, commandKeys("ActFactorPrimes", "btbFactorPrimes", "Caption"),
         "Descomponer el valor introducido en factores primos"},
        {"Spanish.lng", main, commandKeys("ActLoadPrimes", "btbLoadPrimes", "Caption"),
         "Mostrar los números primos hasta el valor introducido"},
        {"Spanish.lng", main, commandKeys("ActLoadPrimes", "btbLoadPrimes", "Hint"),
         "|mostrar todos los números primos desde 1 hasta el valor introducido"},
        {"Spanish.lng", main, commandKeys("ActTestPrime", "btbTestPrime", "Caption"),
         "Comprobar si el valor introducido es un número primo"},
        {"Spanish.lng", about, {"Comments3.Caption"},
         "Descompone un valor en factores primos que, multiplicados entre sí, dan como resultado el valor dado."},
        {"Spanish.lng", main, {"Actualizacoes1.Caption", "ActUpdates.Caption"}, "Buscar actualizaciones..."},
    };
    // Each language command's hint is in the language it switches to, the same in every
    // translation; Portuguese keeps the program's own built-in hints.
    for (const char *file : {"English.lng", "French.lng", "Spanish.lng"}) {
        texts.append({file, main, commandKeys("ActEnglish", {}, "Hint"), "|switch to English"});
        texts.append({file, main, commandKeys("ActFrench", {}, "Hint"), "|passer au français"});
        texts.append({file, main, commandKeys("ActSpanish", {}, "Hint"), "|cambiar al español"});
    }
    return texts;
}

} // namespace

class ShippedLanguagesTest : public QObject
{
    Q_OBJECT

    void files()
    {
        QTest::addColumn<QString>("fileName");
        for (const char *name : {"English.lng", "French.lng", "Portuguese.lng", "Spanish.lng"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

private slots:
    void initTestCase()
    {
        // The expected keys come from the program's own tables; they must be the full sets.
        QCOMPARE(expectedMainKeys().size(), 103);
        QCOMPARE(expectedAboutKeys().size(), 9);
    }

    void holdsEveryKeyAndNoOther_data() { files(); }
    void holdsEveryKeyAndNoOther()
    {
        QFETCH(QString, fileName);
        QVERIFY2(QFile::exists(path(fileName)), qPrintable(path(fileName)));
        const QMap<QString, QStringList> sections = keysBySection(fileName);
        const QMap<QString, QStringList> expected = {{kMain, expectedMainKeys()}, {kAbout, expectedAboutKeys()}};
        QStringList problems;
        for (auto it = sections.begin(); it != sections.end(); ++it)
            if (!expected.contains(it.key()))
                problems << "unknown section [" + it.key() + ']';
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QStringList present = sections.value(it.key());
            QSet<QString> seen;
            for (const QString &key : present) {
                if (!it.value().contains(key))
                    problems << it.key() + ": unknown key " + key;
                if (seen.contains(key))
                    problems << it.key() + ": key twice " + key;
                seen.insert(key);
            }
            for (const QString &key : it.value())
                if (!present.contains(key))
                    problems << it.key() + ": missing " + key;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void textsAreUsable_data() { files(); }
    void textsAreUsable()
    {
        QFETCH(QString, fileName);
        const IniFile file(path(fileName));
        QStringList problems;
        const auto check = [&](const QString &section, const QString &key) {
            const QString text = file.ReadString(section, key, QString());
            if (text.isEmpty())
                problems << key + " is empty";
            else if (key.endsWith(".Hint") && !text.startsWith(u'|'))
                problems << key + " does not start with |: " + text;
        };
        for (const QString &key : expectedMainKeys())
            check(kMain, key);
        for (const QString &key : expectedAboutKeys())
            check(kAbout, key);

        // Message 19 is the progress text's format: one text for the percentage, "%%" for the
        // sign, a no-break space between them where the language wants one.
        MessageTable messages;
        messages.setStrings(Message::ProgressPattern,
                            file.ReadString(kMain, messageLanguageKey(int(Message::ProgressPattern)), QString()));
        try {
            if (const QString progress = messages.progressText(50);
                !progress.contains("50%") && !progress.contains(QStringLiteral("50") + kNoBreakSpace + u'%'))
                problems << "message 19 shows no percentage: " + progress;
        } catch (const std::exception &e) {
            problems << "message 19 does not format: " + QString::fromUtf8(e.what());
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void sharedTexts_data() { files(); }
    void sharedTexts()
    {
        QFETCH(QString, fileName);
        const IniFile file(path(fileName));
        const IniFile portuguese(path(QStringLiteral("Portuguese.lng")));
        QCOMPARE(file.ReadString(kAbout, "Copyright.Caption", QString()),
                 QString::fromUtf16(orvanta::build::kCopyright));
        QCOMPARE(file.ReadString(kAbout, "lblEMail.Caption", QString()),
                 QString::fromUtf16(orvanta::build::kContactEmail));
        // The Portuguese command's hint is the program's own in every file; the other three
        // are pinned by the reviewed texts.
        for (auto it = kLanguageNames.begin(); it != kLanguageNames.end(); ++it) {
            for (const QString &name : {it.key(), it.key() + u'1'})
                QCOMPARE(file.ReadString(kMain, name + ".Caption", QString()), it.value());
        }
        for (const QString key : {"ActPortuguese.Hint", "ActPortuguese1.Hint"})
            QCOMPARE(file.ReadString(kMain, key, QString()), portuguese.ReadString(kMain, key, QString()));
    }

    void reviewedWording_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        for (const ReviewedText &text : reviewedTexts())
            for (const QString &key : text.keys)
                QTest::addRow("%s %s", text.file, qPrintable(key))
                    << QString::fromLatin1(text.file) << QString::fromLatin1(text.section) << key << text.text;
    }
    void reviewedWording()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(IniFile(path(fileName)).ReadString(section, key, QString()), expected);
    }

    // Spanish writes "primo" in lower case; only the question that opens with it is capitalised.
    void spanishPrimeInLowerCase()
    {
        const IniFile file(path(QStringLiteral("Spanish.lng")));
        QStringList capitalised;
        for (const QString &key : expectedMainKeys() + expectedAboutKeys()) {
            const QString section = expectedMainKeys().contains(key) ? kMain : kAbout;
            const QString text = file.ReadString(section, key, QString());
            if (text.contains(QStringLiteral(" Primo")))
                capitalised << key + ": " + text;
        }
        QVERIFY2(capitalised.isEmpty(), qPrintable(capitalised.join("; ")));
    }

    // The French progress line as the listing shows it: the sign kept to its number.
    void frenchProgressKeepsTheSignToItsNumber()
    {
        const IniFile file(path(QStringLiteral("French.lng")));
        MessageTable messages;
        messages.setStrings(Message::ProgressPattern,
                            file.ReadString(kMain, messageLanguageKey(int(Message::ProgressPattern)), QString()));
        QCOMPARE(messages.progressText(50), QStringLiteral("Traitement en cours, 50") + kNoBreakSpace + QStringLiteral("% terminé..."));
        QCOMPARE(messages.progressText(100), QStringLiteral("Traitement en cours, 100") + kNoBreakSpace + QStringLiteral("% terminé..."));
    }

    void portugueseIsTheBuiltInSet()
    {
        const IniFile file(path(QStringLiteral("Portuguese.lng")));
        const QStringList builtIn = MessageTable::builtInTexts();
        for (int i = 0; i < MessageTable::kSize; ++i)
            QCOMPARE(file.ReadString(kMain, messageLanguageKey(i), QString()), builtIn.at(i));
        for (const TextTarget &target : mainWindowTextTargets())
            QCOMPARE(file.ReadString(kMain, languageKey(target), QString()), target.builtInText());
        // One sentence to each comment, and the version's word without the built-in blanks.
        for (const TextTarget &target : aboutBoxTextTargets()) {
            const QString expected =
                target.component == QLatin1StringView("Version") ? QStringLiteral("Versão") : target.builtInText();
            QCOMPARE(file.ReadString(kAbout, languageKey(target), QString()), expected);
        }
    }
};

QTEST_GUILESS_MAIN(ShippedLanguagesTest)

#include "tst_shippedlanguages.moc"
