// Switching the language with the four language commands: every text of both windows and the
// message table taken from the file, a missing file, files with keys missing or extra or in
// Windows-1252, a switch while a listing runs, and the language kept over a restart.
#include "about/aboutbox.h"
#include "app/application.h"
#include "app/startup.h"
#include "history/historygrid.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "settings/versioninfo.h"
#include "testkit/files.h"
#include "testkit/recordingdialogs.h"
#include "testkit/taskwindow.h"
#include "testkit/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

using testkit::writeFile;

namespace {

TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

QString programVersionText()
{
    return versionText(ReadFileVersion());
}

// The keys a language file gives the main window, written out here rather than taken from
// the program's own table, so that a misspelt or missing target there shows.
QStringList mainKeys()
{
    QStringList keys;
    for (const char *command : {"ActAbout", "ActBreak", "ActCalculator", "ActClose", "ActEnglish", "ActFactorPrimes",
                                "ActFrench", "ActLoadPrimes", "ActPortuguese", "ActRandom", "ActSpanish", "ActTestPrime"})
        for (const QString &name : {QString::fromLatin1(command), QString::fromLatin1(command) + u'1'})
            keys << name + ".Caption" << name + ".Hint";
    keys << "Actualizacoes1.Caption" << "ActUpdates.Caption" << "Ajuda1.Caption";
    for (const char *button :
         {"btbBreak", "btbCalculator", "btbClose", "btbFactorPrimes", "btbLoadPrimes", "btbRandom", "btbTestPrime"})
        keys << QString::fromLatin1(button) + ".Caption" << QString::fromLatin1(button) + ".Hint";
    keys << "edtNumber.Hint" << "Ficheiro1.Caption" << "frmPrimeFactors.Caption" << "Idioma1.Caption";
    for (const char *label : {"lblFactor", "lblHistoric", "lblNote", "lblPrimes", "lblProgress", "lblTotal", "lblValor"})
        keys << QString::fromLatin1(label) + ".Caption";
    keys << "Tarefas1.Caption";
    return keys;
}

const QStringList kAboutKeys = {"AboutBox.Caption",   "Comments1.Caption", "Comments2.Caption",
                                "Comments3.Caption",  "Copyright.Caption", "lblMail.Caption",
                                "lblEMail.Caption",   "ProductName.Caption", "Version.Caption"};

QString messageKey(int index)
{
    return QStringLiteral("JvStrHolder1.Strings[%1]").arg(index);
}

// The text a file of this tag holds under a key; message 19 is a working progress format.
QString fileText(const QString &tag, const QString &key)
{
    return key == messageKey(19) ? tag + " at %s%%" : tag + ':' + key;
}

QString progressIn(const QString &tag, int percent)
{
    return QStringLiteral("%1 at %2%").arg(tag).arg(percent);
}

// Windows-1252 for the letters these tests use; the five above Latin-1 make the difference.
QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x20AC: bytes += char(0x80); break; // €
        case 0x0153: bytes += char(0x9C); break; // œ
        case 0x0152: bytes += char(0x8C); break; // Œ
        case 0x2019: bytes += char(0x92); break; // ’
        case 0x0178: bytes += char(0x9F); break; // Ÿ
        default:
            Q_ASSERT(c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() < 0x100));
            bytes += char(c.unicode());
        }
    }
    return bytes;
}

// A language file as a test writes it, and the texts it should leave behind.
struct LanguageFile
{
    QList<std::pair<QString, QString>> main;  // key, text, in file order
    QList<std::pair<QString, QString>> about;
    bool mainSection = true;
    bool aboutSection = true;
    QString mainSectionName = QStringLiteral("PRIMEFACTORS");
    QString extraMainLines;                   // after the main section's keys
    QString trailer;                          // after everything
    bool lowerCaseKeys = false;
    bool reversed = false;
    bool windows1252 = false;

    // Every key, each text naming its tag and key.
    static LanguageFile full(const QString &tag)
    {
        LanguageFile file;
        for (int i = 0; i < 26; ++i)
            file.main.append({messageKey(i), fileText(tag, messageKey(i))});
        for (const QString &key : mainKeys())
            file.main.append({key, fileText(tag, key)});
        for (const QString &key : kAboutKeys)
            file.about.append({key, fileText(tag, key)});
        return file;
    }
    LanguageFile without(const QStringList &keys) const
    {
        LanguageFile file = *this;
        const auto dropped = [&](const std::pair<QString, QString> &entry) { return keys.contains(entry.first); };
        file.main.removeIf(dropped);
        file.about.removeIf(dropped);
        return file;
    }

    QByteArray bytes() const
    {
        const auto lines = [this](QList<std::pair<QString, QString>> entries) {
            if (reversed)
                std::reverse(entries.begin(), entries.end());
            QString text;
            for (const auto &[key, value] : entries)
                text += (lowerCaseKeys ? key.toLower() : key) + '=' + value + "\r\n";
            return text;
        };
        QString text = QStringLiteral("; a test's language file\r\n");
        if (mainSection)
            text += '[' + mainSectionName + "]\r\n" + lines(main) + extraMainLines;
        if (aboutSection)
            text += "\r\n[ABOUTBOX]\r\n" + lines(about);
        text += trailer;
        return windows1252 ? toWindows1252(text) : text.toUtf8();
    }

    QString value(const QString &key) const
    {
        const bool isAbout = kAboutKeys.contains(key);
        if (isAbout ? !aboutSection : !mainSection || mainSectionName != "PRIMEFACTORS")
            return QString();
        for (const auto &[k, v] : isAbout ? about : main)
            if (k == key)
                return v;
        return QString();
    }
};

// What a window shows for a key "component.property", found by its object name.
QString shown(const QWidget &window, const QString &key)
{
    const QString component = key.section(u'.', 0, 0);
    const QString property = key.section(u'.', 1);
    const QObject *object = window.objectName() == component ? &window : window.findChild<QObject *>(component);
    if (!object)
        return "<no " + component + '>';
    if (property == "Caption") {
        if (auto *menu = qobject_cast<const QMenu *>(object))
            return menu->title();
        if (object == &window)
            return window.windowTitle();
    }
    const QVariant value = object->property(property.toLower().toLatin1());
    return value.isValid() ? value.toString() : "<no " + key + '>';
}

// Every text of both windows and the message table, one "key=text" line each.
QStringList shownTexts(TfrmPrimeFactors &form, const QWidget &aboutBox)
{
    QStringList lines{QStringLiteral("messages=%1").arg(form.messages().Count())};
    for (int i = 0; i < form.messages().Count(); ++i)
        lines << messageKey(i) + '=' + form.messages().Strings(i);
    for (const QString &key : mainKeys())
        lines << key + '=' + shown(form, key);
    for (const QString &key : kAboutKeys)
        lines << "About " + key + '=' + shown(aboutBox, key);
    return lines;
}

// The same lines as a switch to this file should leave them.
QStringList expectedTexts(const LanguageFile &file)
{
    QStringList lines{QStringLiteral("messages=26")};
    for (int i = 0; i < 26; ++i)
        lines << messageKey(i) + '=' + file.value(messageKey(i));
    for (const QString &key : mainKeys()) {
        // The menu item comes before its command, whose caption then passes on to it.
        const QString source = key == "Actualizacoes1.Caption" ? QStringLiteral("ActUpdates.Caption") : key;
        lines << key + '=' + file.value(source);
    }
    for (const QString &key : kAboutKeys) {
        QString text = file.value(key);
        if (key == "Version.Caption")
            text += ' ' + programVersionText();
        lines << "About " + key + '=' + text;
    }
    return lines;
}

// The four language commands and their menu items: "on", "off", or "mixed" when they differ.
QString languageCommands(const TfrmPrimeFactors &form)
{
    QStringList states;
    for (const char *name : {"ActEnglish", "ActFrench", "ActPortuguese", "ActSpanish"}) {
        const auto *command = form.findChild<const CommandAction *>(QLatin1StringView(name));
        const auto *item = form.findChild<const CommandMenuItem *>(QLatin1StringView(name) + u'1');
        if (!command || !item) {
            states << QString::fromLatin1(name) + ":missing";
            continue;
        }
        const QString state = command->isEnabled() != item->isEnabled() ? QStringLiteral("mixed")
                              : command->isEnabled()                  ? QStringLiteral("on")
                                                                      : QStringLiteral("off");
        states << QString::fromLatin1(name) + ':' + state;
    }
    return states.join(u' ');
}

// The line languageCommands gives when `active` is the active language's command.
QString onlyOff(const QString &active)
{
    QStringList states;
    for (const char *name : {"ActEnglish", "ActFrench", "ActPortuguese", "ActSpanish"})
        states << QString::fromLatin1(name) + (active == QLatin1StringView(name) ? ":off" : ":on");
    return states.join(u' ');
}

CommandAction *command(TfrmPrimeFactors &form, const QString &name)
{
    return form.findChild<CommandAction *>(name);
}

// A window as the program makes it, with its About box.
struct SwitchWindow : TaskWindow
{
    SwitchWindow()
    {
        aboutBox = new TAboutBox([] { return programVersionText(); }, window.get());
        window->setAboutBox(aboutBox);
    }
    void place(const QString &fileName, const LanguageFile &file)
    {
        QVERIFY(writeFile(programFolder.filePath(fileName), file.bytes()));
    }
    // As the user picks a command from the menu, the idle updates having run before.
    void pick(const QString &name)
    {
        QVERIFY(app().idle());
        CommandAction *action = command(*window, name);
        QVERIFY(action);
        QVERIFY2(action->isEnabled(), qPrintable(name + " is not available"));
        action->trigger();
    }
    QStringList texts() { return shownTexts(*window, *aboutBox); }

    TAboutBox *aboutBox;
};

TfrmPrimeFactors *shownMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TfrmPrimeFactors *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(LanguageFile)

class LanguageSwitchTest : public QObject
{
    Q_OBJECT

private slots:
    void switchAppliesEveryText_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("before"); // a command picked first, with a file of its own
        QTest::addColumn<QString>("beforeFile");
        QTest::newRow("English") << "ActEnglish" << "English.lng" << 1 << "" << "";
        QTest::newRow("French") << "ActFrench" << "French.lng" << 2 << "" << "";
        QTest::newRow("Spanish") << "ActSpanish" << "Spanish.lng" << 4 << "" << "";
        QTest::newRow("Portuguese after English") << "ActPortuguese" << "Portuguese.lng" << 3 << "ActEnglish"
                                                  << "English.lng";
        QTest::newRow("French after Spanish") << "ActFrench" << "French.lng" << 2 << "ActSpanish" << "Spanish.lng";
    }
    void switchAppliesEveryText()
    {
        QFETCH(QString, command);
        QFETCH(QString, fileName);
        QFETCH(int, code);
        QFETCH(QString, before);
        QFETCH(QString, beforeFile);
        SwitchWindow w;
        const LanguageFile file = LanguageFile::full(QStringLiteral("new"));
        w.place(fileName, file);
        if (!before.isEmpty()) {
            w.place(beforeFile, LanguageFile::full(QStringLiteral("old")));
            w.pick(before);
        }
        // A listing first, so that the labels hold a total and a progress text of its own.
        w.ui().edtNumber->setText(QStringLiteral("100"));
        w.pick(QStringLiteral("ActLoadPrimes"));
        QCOMPARE(w.historyRows(), 1);
        const QStringList titles = w.ui().JvStringGrid1->rows().value(0);
        const QStringList row = w.lastHistoryRow();
        const QSize size = w->size();

        w.pick(command);

        QCOMPARE(w.dialogs.boxes.size(), 0);
        QCOMPARE(w.texts(), expectedTexts(file));
        QCOMPARE(w->activeLanguage(), code);
        // The column titles follow only from the next start; recorded rows keep their texts.
        QCOMPARE(w.ui().JvStringGrid1->rows().value(0), titles);
        QCOMPARE(w.lastHistoryRow(), row);
        QCOMPARE(w->size(), size);
        QVERIFY(app().idle());
        QCOMPARE(languageCommands(*w), onlyOff(command));
    }

    void builtInStartHasPortugueseUnavailable()
    {
        SwitchWindow w;
        QVERIFY(app().idle());
        QCOMPARE(w->activeLanguage(), 3);
        QCOMPARE(languageCommands(*w), onlyOff(QStringLiteral("ActPortuguese")));
    }

    void missingFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("blocker");     // what lies under the file's name, if anything
        QTest::addColumn<QString>("before");      // a command picked first, with its file present
        QTest::addColumn<QString>("beforeFile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("French.lng missing") << "ActFrench" << 2 << "" << "" << "" << "Atenção"
                                            << "O ficheiro \"French.lng\" não foi encontrado.";
        QTest::newRow("English.lng missing") << "ActEnglish" << 1 << "" << "" << "" << "Atenção"
                                             << "O ficheiro \"English.lng\" não foi encontrado.";
        QTest::newRow("Spanish.lng missing") << "ActSpanish" << 4 << "" << "" << "" << "Atenção"
                                             << "O ficheiro \"Spanish.lng\" não foi encontrado.";
        QTest::newRow("a folder named French.lng") << "ActFrench" << 2 << "folder" << "" << "" << "Atenção"
                                                   << "O ficheiro \"French.lng\" não foi encontrado.";
        QTest::newRow("Portuguese.lng missing after English: the box in English")
            << "ActPortuguese" << 3 << "" << "ActEnglish" << "English.lng" << "en:" + messageKey(4)
            << "en:" + messageKey(6) + " \"Portuguese.lng\" en:" + messageKey(7);
    }
    void missingFile()
    {
        QFETCH(QString, command);
        QFETCH(int, code);
        QFETCH(QString, blocker);
        QFETCH(QString, before);
        QFETCH(QString, beforeFile);
        QFETCH(QString, title);
        QFETCH(QString, text);
        SwitchWindow w;
        if (!before.isEmpty()) {
            w.place(beforeFile, LanguageFile::full(QStringLiteral("en")));
            w.pick(before);
        }
        const QString fileName = command.mid(3) + ".lng";
        if (blocker == "folder")
            QVERIFY(QDir(w.programFolder.path()).mkdir(fileName));
        const QStringList texts = w.texts();

        w.pick(command);

        QCOMPARE(w.dialogs.boxes.size(), 1);
        const MessageRequest &box = w.dialogs.boxes.first();
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.owner, w.window.get());
        QCOMPARE(w.texts(), texts);
        QCOMPARE(w->activeLanguage(), code);
        QVERIFY(app().idle());
        // The command of the language left is available again.
        QCOMPARE(languageCommands(*w), onlyOff(command));
    }

    void partialOrOddFile_data()
    {
        QTest::addColumn<LanguageFile>("file");
        const LanguageFile full = LanguageFile::full(QStringLiteral("en"));
        LanguageFile file;

        QTest::newRow("no ActAbout1.Caption: the menu item's caption empty, the command's kept")
            << full.without({"ActAbout1.Caption"});
        QTest::newRow("no ActClose.Caption: its menu item and button keep their own")
            << full.without({"ActClose.Caption"});
        QTest::newRow("no btbClose.Hint: only the button's hint empty") << full.without({"btbClose.Hint"});
        QTest::newRow("no message 7: an empty entry in its place") << full.without({messageKey(7)});
        QTest::newRow("no message 0 nor 25") << full.without({messageKey(0), messageKey(25)});
        QTest::newRow("no Version.Caption: a blank and the version") << full.without({"Version.Caption"});

        file = full;
        file.aboutSection = false;
        QTest::newRow("no ABOUTBOX section") << file;
        file = full;
        file.mainSection = false;
        QTest::newRow("no PRIMEFACTORS section") << file;
        file = LanguageFile();
        file.mainSection = file.aboutSection = false;
        QTest::newRow("empty file: every text blank") << file;
        file = full;
        file.mainSectionName = QStringLiteral("FRMPRIMES");
        QTest::newRow("main keys under the settings file's section") << file;

        // Keys named as the settings file names them are no language keys.
        file = LanguageFile();
        for (const auto &[key, value] : full.main)
            file.main.append({QString(key).remove(u'.').remove(u'[').remove(u']'), value});
        for (const auto &[key, value] : full.about)
            file.about.append({QString(key).remove(u'.'), value});
        QTest::newRow("settings file's key names only: every text blank") << file;

        file = full;
        file.extraMainLines = "JvStrHolder1.Strings[26]=message 26\r\n"
                              "JvStrHolder1.Strings[30]=message 30\r\n"
                              "JvStrHolder1.Strings[-1]=message -1\r\n"
                              "ActiveLanguage=2\r\n"
                              "Height=200\r\nWidth=200\r\n"
                              "ActAboutCaption=settings key\r\n"
                              "lblUnknown.Caption=no such label\r\n"
                              "ActAbout.ImageIndex=3\r\n";
        file.trailer = "\r\n[OTHER]\r\nJvStrHolder1.Strings[0]=from another section\r\n";
        QTest::newRow("extra keys, indices above 25 and other sections: nothing else changes") << file;

        file = full;
        file.reversed = true;
        file.lowerCaseKeys = true;
        QTest::newRow("keys in reverse order and lower case") << file;

        // Five letters differ from Latin-1: a reader taking Latin-1 shows control characters.
        file = LanguageFile::full(QStringLiteral("Évaluer à l’œuvre: 5 € ©"));
        file.windows1252 = true;
        QTest::newRow("Windows-1252 with accented letters") << file;
    }
    void partialOrOddFile()
    {
        QFETCH(LanguageFile, file);
        SwitchWindow w;
        w.place(QStringLiteral("English.lng"), file);
        const QSize size = w->size();

        w.pick(QStringLiteral("ActEnglish"));

        QCOMPARE(w.dialogs.boxes.size(), 0);
        QCOMPARE(w.texts(), expectedTexts(file));
        QCOMPARE(w->activeLanguage(), 1);
        QCOMPARE(w->size(), size);
    }

    void switchDuringListing()
    {
        SwitchWindow w;
        const LanguageFile file = LanguageFile::full(QStringLiteral("en"));
        w.place(QStringLiteral("English.lng"), file);
        const int n = 100000;
        bool picked = false;
        fake::beforeIsPrime = [&](int32_t value) {
            if (value != n / 2 || picked)
                return;
            picked = true;
            // Picked from the menu: it waits in the queue for the listing's next turn.
            QTimer::singleShot(0, w.window.get(), [&w] { w.ui().ActEnglish->trigger(); });
            QThread::msleep(20); // the time slice runs out, so that turn comes soon
        };
        w.ui().edtNumber->setText(QString::number(n));
        QVERIFY(app().idle());
        w.progressTexts.clear();

        w.ui().ActLoadPrimes->trigger();

        QVERIFY(picked);
        QCOMPARE(w.dialogs.boxes.size(), 0);
        QCOMPARE(w->activeLanguage(), 1);
        // Run to its end, and ended with the new texts.
        QCOMPARE(w.ui().ListBox1->count(), 9592);
        QCOMPARE(w.lastHistoryRow().value(1), file.value(messageKey(10)));
        QCOMPARE(w.ui().lblTotal->caption(), file.value(messageKey(11)) + " = 9592");

        // Old percentages up to the switch, the file's label, new ones to the end, message 18.
        QStringList texts = w.progressTexts;
        const qsizetype at = texts.indexOf(file.value("lblProgress.Caption"));
        QVERIFY2(at > 1, qPrintable(texts.join(u'\n')));
        QList<int> oldPercents;
        for (int p = 0; p < at; ++p)
            oldPercents << p;
        QCOMPARE(texts.first(at), percentTexts(oldPercents));
        QCOMPARE(texts.takeLast(), file.value(messageKey(18)));
        texts = texts.sliced(at + 1);
        QVERIFY(!texts.isEmpty());
        const QRegularExpressionMatch first = QRegularExpression("^en at (\\d+)%$").match(texts.first());
        QVERIFY2(first.hasMatch(), qPrintable(texts.first()));
        const int resumed = first.captured(1).toInt();
        // The percentage shown at the switch comes again in the new text, or the next one.
        QVERIFY2(resumed == at - 1 || resumed == at, qPrintable(texts.first()));
        QStringList newTexts;
        for (int p = resumed; p <= 99; ++p)
            newTexts << progressIn(QStringLiteral("en"), p);
        QCOMPARE(texts, newTexts);

        QVERIFY(app().idle());
        QCOMPARE(availability(*w.window), AtRest);
        QCOMPARE(languageCommands(*w), onlyOff(QStringLiteral("ActEnglish")));
    }

    void unformattableProgressText_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("task");
        QTest::newRow("%d, switched during a listing") << "%d" << "listing";
        QTest::newRow("%s %s, switched during a listing") << "%s %s" << "listing";
        QTest::newRow("%d, then a factorization") << "%d" << "factorization";
        QTest::newRow("%s %s, then a factorization") << "%s %s" << "factorization";
    }
    void unformattableProgressText()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, task);
        SwitchWindow w;
        LanguageFile file = LanguageFile::full(QStringLiteral("en"));
        for (auto &[key, value] : file.main)
            if (key == messageKey(19))
                value = pattern;
        w.place(QStringLiteral("English.lng"), file);
        const bool listing = task == "listing";
        const int n = listing ? 100000 : 360;
        bool picked = false;
        if (listing) {
            fake::beforeIsPrime = [&](int32_t value) {
                if (value != n / 2 || picked)
                    return;
                picked = true;
                QTimer::singleShot(0, w.window.get(), [&w] { w.ui().ActEnglish->trigger(); });
                QThread::msleep(20);
            };
        } else {
            w.pick(QStringLiteral("ActEnglish"));
            QCOMPARE(w.dialogs.boxes.size(), 0);
        }
        w.ui().edtNumber->setText(QString::number(n));
        QVERIFY(app().idle());
        // A listing ends with Stop unavailable; a factorization leaves the window as it found it.
        const QString atEnd = listing ? AtRest : availability(*w.window);

        (listing ? w.ui().ActLoadPrimes : w.ui().ActFactorPrimes)->trigger();

        QVERIFY(!listing || picked);
        QCOMPARE(w->messages().Strings(19), pattern);
        QCOMPARE(w.dialogs.boxes.size(), 1);
        QCOMPARE(w.dialogs.boxes.first().title, QStringLiteral("Orvanta"));
        QCOMPARE(w.dialogs.boxes.first().icon, QMessageBox::Critical);
        QVERIFY(!w->isTaskRunning());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(app().idle());
        QCOMPARE(availability(*w.window), atEnd);
        QCOMPARE(languageCommands(*w), onlyOff(QStringLiteral("ActEnglish")));
        // A window left locked as a running listing would refuse to close.
        QVERIFY(w->close());
    }

    void languageOutlastsRestart()
    {
        const QString startDir = QDir::currentPath();
        QTemporaryDir workDir, programDir;
        // The program's start-up check wants files of the libraries' names in its working folder.
        QVERIFY(writeFile(workDir.filePath("Murabeth.dll"), {}));
        QVERIFY(writeFile(workDir.filePath("Kestrilon.dll"), {}));
        QVERIFY(QDir::setCurrent(workDir.path()));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(startDir); });
        setProgramFolder(programDir.path());
        const LanguageFile file = LanguageFile::full(QStringLiteral("es"));
        QVERIFY(writeFile(programDir.filePath("Spanish.lng"), file.bytes()));

        const auto run = [](const std::function<void(TfrmPrimeFactors &, QWidget &)> &whileRunning) {
            QTimer::singleShot(0, [whileRunning] {
                TfrmPrimeFactors *form = shownMainWindow();
                QWidget *aboutBox = form ? form->findChild<QWidget *>(QStringLiteral("AboutBox")) : nullptr;
                if (form && aboutBox)
                    whileRunning(*form, *aboutBox);
                if (form)
                    form->close();
            });
            return runOrvanta(app());
        };

        RecordingDialogs dialogs;
        bool ran = false;
        QCOMPARE(run([&](TfrmPrimeFactors &form, QWidget &) {
                     ran = app().idle();
                     form.ui().ActSpanish->trigger();
                 }),
                 0);
        QVERIFY(ran);
        QCOMPARE(dialogs.boxes.size(), 0);
        const IniFile settings(settingsFilePath());
        QCOMPARE(settings.ReadInteger("FRMPRIMES", "ActiveLanguage", 0), 4);
        QCOMPARE(settings.ReadString("FRMPRIMES", "ActAbout1Caption", QString()), file.value("ActAbout1.Caption"));
        QVERIFY(QFile::remove(programDir.filePath("Spanish.lng")));

        int language = 0;
        QStringList texts, titles;
        QString commands;
        QCOMPARE(run([&](TfrmPrimeFactors &form, QWidget &aboutBox) {
                     language = form.activeLanguage();
                     texts = shownTexts(form, aboutBox);
                     titles = form.ui().JvStringGrid1->rows().value(0);
                     if (app().idle())
                         commands = languageCommands(form);
                 }),
                 0);
        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(QDir(programDir.path()).entryList(QDir::Files), QStringList{"settings.ini"});
        QCOMPARE(language, 4);
        QStringList expected = expectedTexts(file);
        // Showing the window enters the number box, which sets these two from the messages.
        expected.replace(expected.indexOf("lblPrimes.Caption=" + file.value("lblPrimes.Caption")),
                         "lblPrimes.Caption=" + file.value(messageKey(9)));
        expected.replace(expected.indexOf("lblTotal.Caption=" + file.value("lblTotal.Caption")),
                         "lblTotal.Caption=" + file.value(messageKey(11)) + " = 0");
        QCOMPARE(texts, expected);
        QCOMPARE(titles, (QStringList{file.value(messageKey(0)), file.value(messageKey(1)), file.value(messageKey(2)),
                                      file.value(messageKey(3))}));
        QCOMPARE(commands, onlyOff(QStringLiteral("ActSpanish")));
    }
};

ORVANTA_TEST_MAIN(LanguageSwitchTest)

#include "tst_languageswitch.moc"
