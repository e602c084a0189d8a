// Switching the language with the four language commands: every text of both windows and the
// message table taken from the file, the commands' states, a missing file, and files with keys
// missing or extra or in Windows-1252.
#include "history/historymodel.h"
#include "testkit/window/languageswitchfixture.h"
#include "settings/inifile.h"
#include "testkit/window/testmain.h"
#include "ui/numberedit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Picks the language commands in a window whose program folder holds generated language files, and
// compares the texts shown with those worked out from the same file. Each generated text carries a
// tag, so one left over from another language is noticed. The tests place the file first, then
// pick the command, then look at boxes, texts, language code and window size. Command states are
// compared after an idle pass. The cases run from complete files over missing, partial and oddly
// written ones to files reached by a link or at the size limit.
class LanguageSwitchTest : public QObject
{
    Q_OBJECT

private slots:
    // The codes are 1 for English, 2 for French, 3 for Portuguese and 4 for Spanish. Portuguese is
    // the language at the start, so its row needs another language picked before it.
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
            // Tagged "old" against "new" in the file under test, so that a text surviving from the
            // first switch differs from the expected one.
            w.place(beforeFile, LanguageFile::full(QStringLiteral("old")));
            w.pick(before);
        }
        // A listing first, so that the labels hold a total and a progress text of its own.
        w.ui().edtNumber->setText(QStringLiteral("100"));
        w.pick(QStringLiteral("ActLoadPrimes"));
        QCOMPARE(w.historyRows(), 1);
        // Taken before the switch, with the recorded row and the window size, because all three
        // have to come through it unchanged.
        const QStringList titles = w.ui().history->rows().value(0);
        const QStringList row = w.lastHistoryRow();
        const QSize size = w->size();

        w.pick(command);

        QCOMPARE(w.dialogs.boxes.size(), 0);
        QCOMPARE(w.texts(), expectedTexts(file));
        QCOMPARE(w->activeLanguage(), code);
        // The column titles follow only from the next start; recorded rows keep their texts.
        QCOMPARE(w.ui().history->rows().value(0), titles);
        QCOMPARE(w.lastHistoryRow(), row);
        QCOMPARE(w->size(), size);
        QVERIFY(app().idle());
        // Only the command of the language now active is unavailable; the others can be picked.
        QCOMPARE(languageCommands(*w), onlyOff(command));
    }

    // No language file is placed here, so the window shows its built-in state, with code 3.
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
        // The box is worded in the language still shown: title from message 4, then message 6, the
        // quoted file name and message 7. The other rows start from the built-in Portuguese texts.
        QTest::newRow("Portuguese.lng missing after English: the box in English")
            << "ActPortuguese" << 3 << "" << "ActEnglish" << "English.lng" << "en:" + messageKey(4)
            << "en:" + messageKey(6) + " \"Portuguese.lng\" en:" + messageKey(7);
    }
    // A missing file changes the language code but none of the texts. The command picked therefore
    // becomes unavailable although the window still shows the former language.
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
        // Dropping the three letters "Act" gives the file's name: ActFrench becomes French.lng.
        const QString fileName = command.mid(3) + ".lng";
        // A folder of that name exists but cannot be read as a file, and has to be reported just
        // like a missing one.
        if (blocker == "folder")
            QVERIFY(QDir(w.programFolder.path()).mkdir(fileName));
        // Kept for comparison, since after a failed switch every text must be what it was before.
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

    // Each row holds a whole file, and the expected texts are worked out from it, so a row needs
    // no list of results. The variable is set anew before it is changed for another row, so that
    // no change carries over.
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
        for (auto &[key, value] : file.about)
            if (key == "Version.Caption")
                value = QString(kLongestComposedText - 1, u'v');
        QTest::newRow("Version.Caption one short of the bound: the line cut after its blank") << file;
        file = full;
        for (auto &[key, value] : file.main)
            if (key == messageKey(19) || key == "lblNote.Caption" || key == "btbClose.Hint")
                value = QString(kLongestFileText + 1, u'w');
        for (auto &[key, value] : file.about)
            if (key == "Comments1.Caption")
                value = QString(kLongestFileText * 100, u'w');
        QTest::newRow("texts past the bound on texts from a file: cut there") << file;

        file = full;
        file.aboutSection = false;
        QTest::newRow("no ABOUTBOX section") << file;
        file = full;
        file.mainSection = false;
        QTest::newRow("no PRIMEFACTORS section") << file;
        // Both sections are left out, so the file has neither headers nor keys.
        file = LanguageFile();
        file.mainSection = file.aboutSection = false;
        QTest::newRow("empty file: every text blank") << file;
        file = full;
        // The keys are complete but stand under a name the language reader does not look for, so
        // they count as absent.
        file.mainSectionName = QStringLiteral("FRMPRIMES");
        QTest::newRow("main keys under the settings file's section") << file;

        // Keys named as the settings file names them are no language keys.
        file = LanguageFile();
        // ActAbout1.Caption, for example, becomes ActAbout1Caption, the form in which the settings
        // file stores it.
        for (const auto &[key, value] : full.main)
            file.main.append({QString(key).remove(u'.').remove(u'[').remove(u']'), value});
        for (const auto &[key, value] : full.about)
            file.about.append({QString(key).remove(u'.'), value});
        QTest::newRow("settings file's key names only: every text blank") << file;

        // Each added line would show if it were taken: ActiveLanguage=2 against the expected code
        // 1, Height and Width of 200 against the unchanged window size, and the indices -1, 26 and
        // 30 lie outside the 0 to 25 in use.
        file = full;
        file.extraMainLines = "JvStrHolder1.Strings[26]=message 26\r\n"
                              "JvStrHolder1.Strings[30]=message 30\r\n"
                              "JvStrHolder1.Strings[-1]=message -1\r\n"
                              "ActiveLanguage=2\r\n"
                              "Height=200\r\nWidth=200\r\n"
                              "ActAboutCaption=settings key\r\n"
                              "lblUnknown.Caption=no such label\r\n"
                              "ActAbout.ImageIndex=3\r\n";
        // A second message 0 in a later section, which must not replace the one from the main
        // section.
        file.trailer = "\r\n[OTHER]\r\nJvStrHolder1.Strings[0]=from another section\r\n";
        QTest::newRow("extra keys, indices above 25 and other sections: nothing else changes") << file;

        file = full;
        // Neither the order of the keys nor their case may matter to the lookup.
        file.reversed = true;
        file.lowerCaseKeys = true;
        QTest::newRow("keys in reverse order and lower case") << file;

        // Five letters differ from Latin-1: a reader taking Latin-1 shows control characters.
        file = LanguageFile::full(QStringLiteral("Évaluer à l’œuvre: 5 € ©"));
        // In this code page the curved apostrophe, œ and € are the bytes 0x92, 0x9C and 0x80,
        // while É, à and © are the same as in Latin-1.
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

    // Language files are only read, so a link to one is followed whoever laid it: an install
    // may lay them as links owned by root or by whoever packed it.
    void languageFileBehindAnotherUsersLink()
    {
        if (geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        const LanguageFile file = LanguageFile::full(QStringLiteral("linked"));
        SwitchWindow w;
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        // The target lies outside the program folder, so the texts can be reached only by
        // following the link.
        const QString target = elsewhere.filePath(QStringLiteral("English.lng"));
        QVERIFY(testkit::writeFile(target, file.bytes()));
        const QString link = w.programFolder.filePath(QStringLiteral("English.lng"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(testkit::giveLinkToOtherUser(link));

        w.pick(QStringLiteral("ActEnglish"));

        QCOMPARE(w.dialogs.boxes.size(), 0);
        QCOMPARE(w.texts(), expectedTexts(file));
    }

    // A file past the size read is unreadable, and blanks every text as an empty file does.
    void languageFileAtAndPastTheSizeRead_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("at the size read: its texts") << IniFile::kLargestFile;
        // The limit itself is still read, so the two rows are one byte apart.
        QTest::newRow("one byte past it: every text blank") << IniFile::kLargestFile + 1;
    }
    void languageFileAtAndPastTheSizeRead()
    {
        QFETCH(qint64, size);
        LanguageFile file = LanguageFile::full(QStringLiteral("en"));
        // The filler goes into a section of its own, so it adds bytes without adding a language
        // key.
        file.trailer = QStringLiteral("\r\n[Filler]\r\nx=");
        // The size measured here already includes the section header and "x=" from the line
        // before, and the 2 stands for the closing line break. If the file has 5000 bytes so far,
        // size - 5002 letters of one byte each bring it to size exactly.
        file.trailer += QString(size - file.bytes().size() - 2, u'x') + QStringLiteral("\r\n");
        QCOMPARE(file.bytes().size(), size);
        SwitchWindow w;
        w.place(QStringLiteral("English.lng"), file);

        w.pick(QStringLiteral("ActEnglish"));

        LanguageFile empty;
        empty.mainSection = empty.aboutSection = false;
        QCOMPARE(w.dialogs.boxes.size(), 0);
        // Past the limit the switch still goes through without a box, as the file does exist: the
        // code becomes 1 and the texts are those of an empty file.
        QCOMPARE(w.texts(), expectedTexts(size <= IniFile::kLargestFile ? file : empty));
        QCOMPARE(w->activeLanguage(), 1);
    }
};

ORVANTA_TEST_MAIN(LanguageSwitchTest)

#include "tst_languageswitch.moc"
