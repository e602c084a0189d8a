// The four language files as the build lays them beside the program: every key there and
// nothing else, no text missing, hints and the progress format usable, the texts all four
// share, the maker's line and address from the build, and Portuguese equal to the built-in texts.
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

        // Message 19 is the progress text's format: one text for the percentage, "%%" for the sign.
        MessageTable messages;
        messages.setStrings(19, file.ReadString(kMain, messageLanguageKey(19), QString()));
        try {
            if (const QString progress = messages.progressText(50); !progress.contains("50%"))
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
        for (auto it = kLanguageNames.begin(); it != kLanguageNames.end(); ++it) {
            for (const QString &name : {it.key(), it.key() + u'1'}) {
                QCOMPARE(file.ReadString(kMain, name + ".Caption", QString()), it.value());
                const QString hint = file.ReadString(kMain, name + ".Hint", QString());
                QVERIFY(!hint.isEmpty());
                QCOMPARE(hint, portuguese.ReadString(kMain, name + ".Hint", QString()));
            }
        }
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
