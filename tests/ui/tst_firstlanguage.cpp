// The package's first start speaks the desktop's language: LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG read as gettext reads them, that language's file applied to both windows as the Language
// menu applies it, and the settings file keeping it. Any other language, a settings file already
// there, a missing language file and the portable folder leave the first start as it was.
#include "app/startup.h"
#include "history/historymodel.h"
#include "settings/inifile.h"
#include "settings/installation.h"
#include "settings/settingsfile.h"
#include "testkit/core/files.h"
#include "testkit/window/languageswitchfixture.h"
#include "testkit/window/programrunfixture.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/testmain.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using testkit::writeFile;

namespace {

// The positions matter: init stores the former values in this order and cleanup puts them back by
// the same index.
constexpr const char *kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// By language code - 1: the files, their tags and the commands.
const QStringList kFiles = {"English.lng", "French.lng", "Portuguese.lng", "Spanish.lng"};
// The position also gives the language code, so the order must match the two lists beside it: "pt"
// is at index 2, hence code 3, Portuguese.lng and ActPortuguese.
const QStringList kTags = {"en", "fr", "pt", "es"};
const QStringList kCommands = {"ActEnglish", "ActFrench", "ActPortuguese", "ActSpanish"};

} // namespace

class FirstLanguageTest : public ProgramRunFixture
{
    Q_OBJECT
private:
    // The environment as it was before the row. An unset variable is kept as nullopt, apart from
    // one set to an empty value, so that cleanup can restore either state exactly.
    QList<std::optional<QByteArray>> m_savedLocale;

    QString userSettingsFile() const { return m_userHome->filePath(".config/orvanta/settings.ini"); }
    // The portable program keeps its language files and settings.ini in one folder. The package
    // takes its libraries and its data from separate folders and keeps its settings under the
    // user's home, which is why firstStart picks its paths by the same flag.
    StartupOptions options(bool package) const
    {
        if (!package)
            return portableOptions();
        StartupOptions options;
        options.installation = Installation::package(m_libraries->path(), m_data->path(),
                                                     QStringLiteral("org.orvanta.Orvanta"),
                                                     m_data->filePath("no-apt-source"));
        return options;
    }

private slots:
    // Qt Test calls this before each data row. The locale of the machine running the tests is
    // removed here, so a row sees just the variables it names; otherwise a desktop set to French
    // would change the outcome of the "nothing set" row.
    void init()
    {
        // One test object serves all the rows, so the values saved for the previous row must go or
        // the indexes would no longer match the variables.
        m_savedLocale.clear();
        for (const char *name : kLocaleVariables) {
            m_savedLocale << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            qunsetenv(name);
        }
        setUpFolders();
    }
    // Runs after a failed row too, so variables set by firstStart do not leak into the next one:
    // those that were unset before are removed, not left empty.
    void cleanup()
    {
        restoreFolders();
        for (int i = 0; i < m_savedLocale.size(); ++i)
            m_savedLocale[i] ? qputenv(kLocaleVariables[i], *m_savedLocale[i]) : qunsetenv(kLocaleVariables[i]);
    }

    void firstStart_data()
    {
        QTest::addColumn<QString>("environment"); // NAME=value, blank-separated
        QTest::addColumn<QString>("program");     // "package" or "portable", with what lies there
        QTest::addColumn<QString>("language");    // the tag of the file applied, or "built-in", "stored"
        QTest::newRow("LANG=fr_FR.UTF-8") << "LANG=fr_FR.UTF-8" << "package" << "fr";
        QTest::newRow("LANG=es_ES.UTF-8") << "LANG=es_ES.UTF-8" << "package" << "es";
        QTest::newRow("LANG=pt_BR.UTF-8: Portuguese.lng") << "LANG=pt_BR.UTF-8" << "package" << "pt";
        QTest::newRow("LANG=pt_PT.UTF-8: Portuguese.lng") << "LANG=pt_PT.UTF-8" << "package" << "pt";
        QTest::newRow("LANG=en_GB.UTF-8") << "LANG=en_GB.UTF-8" << "package" << "en";
        QTest::newRow("LANG=fr_FR@euro") << "LANG=fr_FR@euro" << "package" << "fr";
        QTest::newRow("LANG=es, language alone") << "LANG=es" << "package" << "es";
        QTest::newRow("LANG=de_DE.UTF-8") << "LANG=de_DE.UTF-8" << "package" << "built-in";
        QTest::newRow("nothing set") << "" << "package" << "built-in";
        QTest::newRow("LANG=C") << "LANG=C" << "package" << "built-in";
        QTest::newRow("LC_ALL overrides LANG") << "LC_ALL=es_ES.UTF-8 LANG=fr_FR.UTF-8" << "package" << "es";
        QTest::newRow("LC_MESSAGES overrides LANG") << "LC_MESSAGES=es_MX.UTF-8 LANG=fr_FR.UTF-8" << "package" << "es";
        QTest::newRow("LC_ALL overrides LC_MESSAGES")
            << "LC_ALL=en_US.UTF-8 LC_MESSAGES=es_ES.UTF-8" << "package" << "en";
        // The assignment has nothing after its equals sign, so the variable is set to an empty
        // value, which is a different state from the unset one left by init.
        QTest::newRow("empty LC_ALL counts as unset") << "LC_ALL= LANG=fr_FR.UTF-8" << "package" << "fr";
        QTest::newRow("LC_ALL=C over a French LANG") << "LC_ALL=C LANG=fr_FR.UTF-8" << "package" << "built-in";
        // LANGUAGE: the first of its list that is one of the four, but never in the C locale.
        QTest::newRow("LANGUAGE over LANG") << "LANGUAGE=es:fr LANG=fr_FR.UTF-8" << "package" << "es";
        // de_DE and it are passed over, pt_BR matches by its language part, and fr is never
        // reached.
        QTest::newRow("LANGUAGE skips what is not one of the four")
            << "LANGUAGE=de_DE:it:pt_BR:fr LANG=en_US.UTF-8" << "package" << "pt";
        // An exhausted list does not fall back to LANG: French is available and named there, yet
        // the built-in texts stay.
        QTest::newRow("LANGUAGE of none of the four: untranslated")
            << "LANGUAGE=de:it LANG=fr_FR.UTF-8" << "package" << "built-in";
        // C in the list asks for the untranslated texts, so the fr after it does not count.
        QTest::newRow("LANGUAGE ends at C") << "LANGUAGE=C:fr LANG=fr_FR.UTF-8" << "package" << "built-in";
        QTest::newRow("empty LANGUAGE counts as unset") << "LANGUAGE= LANG=es_ES.UTF-8" << "package" << "es";
        QTest::newRow("LANGUAGE=fr:en with LANG=C") << "LANGUAGE=fr:en LANG=C" << "package" << "built-in";
        QTest::newRow("LANGUAGE=fr:en with LANG=POSIX") << "LANGUAGE=fr:en LANG=POSIX" << "package" << "built-in";
        // C.UTF-8 counts as the C locale despite its encoding suffix, and LC_ALL hides the Spanish
        // LANG, so LANGUAGE is not consulted.
        QTest::newRow("LANGUAGE=fr with LC_ALL=C.UTF-8")
            << "LANGUAGE=fr LC_ALL=C.UTF-8 LANG=es_ES.UTF-8" << "package" << "built-in";
        // With no locale variable set the locale is C, and LANGUAGE alone cannot change that.
        QTest::newRow("LANGUAGE=fr without a locale") << "LANGUAGE=fr" << "package" << "built-in";
        // What the first start does not decide.
        QTest::newRow("a settings file wins") << "LANG=fr_FR.UTF-8" << "package, settings stored" << "stored";
        QTest::newRow("French.lng missing") << "LANG=fr_FR.UTF-8" << "package without French.lng" << "built-in";
        QTest::newRow("portable folder, LANG") << "LANG=fr_FR.UTF-8" << "portable" << "built-in";
        QTest::newRow("portable folder, LANGUAGE") << "LANGUAGE=es LANG=es_ES.UTF-8" << "portable" << "built-in";
    }
    void firstStart()
    {
        QFETCH(QString, environment);
        QFETCH(QString, program);
        QFETCH(QString, language);
        // Splits at the first equals sign only, so the rest is taken whole as the value. This has
        // to happen before the program runs, since the run reads the variables.
        for (const QString &assignment : environment.split(u' ', Qt::SkipEmptyParts))
            qputenv(assignment.section(u'=', 0, 0).toLatin1(), assignment.section(u'=', 1).toLocal8Bit());
        const bool package = program.startsWith(u"package");
        const QDir languages(package ? m_data->path() : m_programFolder->path());
        // All four files are written except the one a row names after "without", so in the other
        // rows a language is never passed over for lack of its file.
        for (int i = 0; i < 4; ++i)
            if (!program.endsWith("without " + kFiles[i]))
                QVERIFY(writeFile(languages.filePath(kFiles[i]), LanguageFile::full(kTags[i]).bytes()));
        if (program.endsWith(u"settings stored")) {
            QVERIFY(QDir().mkpath(QFileInfo(userSettingsFile()).path()));
            // The stored code 4 differs both from French, 2, which LANG asks for, and from the
            // built-in 3, so the code read back tells which source decided.
            QVERIFY(writeFile(userSettingsFile(), "[FRMPRIMES]\r\nActiveLanguage=4\r\nfrmPrimeFactorsCaption=Stored\r\n"));
        }

        RecordingDialogs dialogs;
        int code = 0;
        QString title, aboutTitle, commands;
        QStringList texts, historyTitles;
        // Queued before the run, because runOrvanta returns only after the window has closed; the
        // event loop it starts calls this. What the windows show is copied into the locals above,
        // to be compared once the run is over.
        QTimer::singleShot(0, [&] {
            TfrmPrimeFactors *form = shownMainWindow();
            auto *aboutBox = form ? form->findChild<QWidget *>(QStringLiteral("AboutBox")) : nullptr;
            // If a window is not found the locals keep their initial values, and the comparisons
            // after the run fail instead of a null pointer being used.
            if (form && aboutBox) {
                code = form->activeLanguage();
                title = form->windowTitle();
                aboutTitle = aboutBox->windowTitle();
                texts = shownTexts(*form, *aboutBox);
                historyTitles = form->ui().history->rows().value(0);
                // The commands are read after the idle step, which brings their enabled state up
                // to date. If that step fails the string stays empty and the comparison reports
                // it.
                if (app().idle())
                    commands = languageCommands(*form);
            }
            // Outside the check above, so the run ends even when the About box was not found.
            if (form)
                form->close();
        });
        QCOMPARE(runOrvanta(app(), options(package)), 0);
        // A first start asks and reports nothing, not even when the language's own file is
        // missing.
        QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.lastText()));

        const IniFile settings(package ? userSettingsFile() : m_programFolder->filePath("settings.ini"));
        // For example "es" is at index 3 and gives 4. Built-in and "pt" both give 3, so the code
        // cannot tell them apart; the texts compared below have to.
        const int expectedCode = language == u"built-in" ? 3 : language == u"stored" ? 4 : kTags.indexOf(language) + 1;
        QCOMPARE(code, expectedCode);
        QCOMPARE(commands, onlyOff(kCommands[expectedCode - 1]));
        // Codes begin at 1, so the default 0 makes a missing file or key fail.
        QCOMPARE(settings.ReadInteger("FRMPRIMES", "ActiveLanguage", 0), expectedCode);
        if (language == u"stored") {
            QCOMPARE(title, QStringLiteral("Stored"));
        } else if (language == u"built-in") {
            // No language file is applied here, so the expected texts are written out instead of
            // being taken from one.
            QCOMPARE(historyTitles, (QStringList{"Valor", "Acção", "Tempo (hh:mm:ss.ms)", "Factorização"}));
            QCOMPARE(aboutTitle, QStringLiteral("Sobre o programa..."));
            QCOMPARE(settings.ReadString("FRMPRIMES", "JvStrHolder1Strings5", QString()), QStringLiteral("Informação"));
            QCOMPARE(settings.ReadString("ABOUTBOX", "Caption", QString()), QStringLiteral("Sobre o programa..."));
        } else {
            // Both windows and the message table, and the history's titles, which have no row yet.
            const LanguageFile file = LanguageFile::full(language);
            QCOMPARE(texts, expectedTextsOnShow(file));
            QCOMPARE(historyTitles, (QStringList{file.value(messageKey(0)), file.value(messageKey(1)),
                                                 file.value(messageKey(2)), file.value(messageKey(3))}));
            // The settings must hold the texts themselves and not just the code. The same text
            // goes by another key there: message 5 of the language file is JvStrHolder1Strings5.
            QCOMPARE(settings.ReadString("FRMPRIMES", "JvStrHolder1Strings5", QString()), file.value(messageKey(5)));
            QCOMPARE(settings.ReadString("FRMPRIMES", "frmPrimeFactorsCaption", QString()),
                     file.value("frmPrimeFactors.Caption"));
            QCOMPARE(settings.ReadString("ABOUTBOX", "Caption", QString()), file.value("AboutBox.Caption"));
        }
    }
};

ORVANTA_TEST_MAIN(FirstLanguageTest)

#include "tst_firstlanguage.moc"
