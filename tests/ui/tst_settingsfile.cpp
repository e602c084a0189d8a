// The settings file as the two windows load and save it: the first start, later starts, files
// written by hand, sizes out of range, and folders where the file cannot be written.
#include "about/aboutbox.h"
#include "app/application.h"
#include "app/startup.h"
#include "history/historygrid.h"
#include "settings/settingsfile.h"
#include "settings/versioninfo.h"
#include "testkit/fakeengine.h"
#include "testkit/files.h"
#include "testkit/recordingdialogs.h"
#include "testkit/taskwindow.h"
#include "testkit/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/mainwindow.h"
#include "ui/numberedit.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <unistd.h>

using testkit::readAll;
using testkit::writeFile;

namespace {

const QString kData = QStringLiteral(ORVANTA_TEST_DATA);

// The frame the settings file counts around a window's inside, whatever draws the real one.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 39;

QSize outerSize(const QWidget *window)
{
    return window->size() + QSize(kFrameWidth, kFrameHeight);
}

const QString kComment1 = QStringLiteral("Mostra números primos de um valor.");
const QString kComment2 = QStringLiteral("Informa se um valor é ou não um número primo.");
const QString kComment3 =
    QStringLiteral("Decompõe um valor em números primos; multiplicados entre si, o resultado é o valor dado.");

QString programVersionText()
{
    return versionText(ReadFileVersion());
}

// What a window shows, under the key the settings file keeps it by: the component's name and
// the property's name run together. The About box's own title is plain "Caption".
QMap<QString, QString> shownTexts(const QWidget *window)
{
    QMap<QString, QString> shown;
    const bool about = qobject_cast<const TAboutBox *>(window);
    shown[about ? QStringLiteral("Caption") : window->objectName() + "Caption"] = window->windowTitle();
    for (const QMenu *m : window->findChildren<QMenu *>())
        shown[m->objectName() + "Caption"] = m->title();
    for (const CommandAction *a : window->findChildren<CommandAction *>()) {
        shown[a->objectName() + "Caption"] = a->caption();
        shown[a->objectName() + "Hint"] = a->hint();
    }
    for (const CommandMenuItem *i : window->findChildren<CommandMenuItem *>()) {
        shown[i->objectName() + "Caption"] = i->caption();
        shown[i->objectName() + "Hint"] = i->hint();
    }
    for (const ImageButton *b : window->findChildren<ImageButton *>()) {
        shown[b->objectName() + "Caption"] = b->caption();
        shown[b->objectName() + "Hint"] = b->hint();
    }
    for (const CaptionLabel *l : window->findChildren<CaptionLabel *>())
        shown[l->objectName() + "Caption"] = l->caption();
    for (const NumberEdit *e : window->findChildren<NumberEdit *>())
        shown[e->objectName() + "Hint"] = e->hint();
    return shown;
}

// A window's texts and outer size by key; for the main window also its messages and language code.
QMap<QString, QString> shownValues(QWidget *window)
{
    QMap<QString, QString> shown = shownTexts(window);
    if (auto *form = qobject_cast<TfrmPrimeFactors *>(window)) {
        for (int i = 0; i < MessageTable::kSize; ++i)
            shown[QStringLiteral("JvStrHolder1Strings%1").arg(i)] = form->messages().Strings(i);
        shown[QStringLiteral("ActiveLanguage")] = QString::number(form->activeLanguage());
    }
    shown[QStringLiteral("Height")] = QString::number(outerSize(window).height());
    shown[QStringLiteral("Width")] = QString::number(outerSize(window).width());
    return shown;
}

// A section's lines in the file, header excluded, up to the next section or the end.
QStringList sectionLines(const QByteArray &file, const QString &section)
{
    QStringList lines = QString::fromUtf8(file).split(QStringLiteral("\r\n"));
    const qsizetype header = lines.indexOf('[' + section + ']');
    if (header < 0)
        return {};
    lines = lines.mid(header + 1);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith('['))
            return lines.first(i);
    return lines;
}

// The section's keys and values, in file order; lines without "=" left out.
QList<std::pair<QString, QString>> sectionEntries(const QByteArray &file, const QString &section)
{
    QList<std::pair<QString, QString>> entries;
    for (const QString &line : sectionLines(file, section))
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            entries.append({line.first(equals), line.sliced(equals + 1)});
    return entries;
}

QStringList withoutKeys(QStringList lines, const QStringList &keys)
{
    lines.removeIf([&](const QString &line) {
        return std::any_of(keys.begin(), keys.end(), [&](const QString &k) { return line.startsWith(k + '='); });
    });
    return lines;
}

TfrmPrimeFactors *shownMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TfrmPrimeFactors *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

// Runs the whole program; `whileRunning` sees the shown main window, which is then closed.
int runProgram(const std::function<void(TfrmPrimeFactors &)> &whileRunning = {})
{
    QTimer::singleShot(0, [whileRunning] {
        TfrmPrimeFactors *form = shownMainWindow();
        if (!form)
            return;
        if (whileRunning)
            whileRunning(*form);
        form->close();
    });
    return runOrvanta(app());
}

// The exit code and every box the run showed, one line each.
QStringList runReporting(const std::function<void(TfrmPrimeFactors &)> &whileRunning = {})
{
    RecordingDialogs dialogs;
    QStringList report{QStringLiteral("exit code %1").arg(runProgram(whileRunning))};
    for (const MessageRequest &box : std::as_const(dialogs.boxes))
        report << boxLine(box);
    return report;
}

QString unableToWrite(const QString &path)
{
    return QStringLiteral("Orvanta | Unable to write to %1 | error").arg(QDir::toNativeSeparators(path));
}

const auto kReadable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const auto kEnterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
const auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

class SettingsFileTest : public QObject
{
    Q_OBJECT
private:
    QString m_startDir;
    std::unique_ptr<QTemporaryDir> m_workDir;
    std::unique_ptr<QTemporaryDir> m_programFolder;

    QString programPath(const QString &name) const { return m_programFolder->filePath(name); }
    QByteArray settings() const { return readAll(settingsFilePath()); }
    void placeSettings(const QString &fixture) { QVERIFY(QFile::copy(kData + '/' + fixture, settingsFilePath())); }

    // Both windows as the program makes them, not shown; the About box belongs to the main window.
    static std::unique_ptr<TfrmPrimeFactors> createWindows()
    {
        auto form = std::make_unique<TfrmPrimeFactors>(fake::reference());
        form->setHistoryFileName(QString());
        new TAboutBox([] { return programVersionText(); }, form.get());
        return form;
    }
    static TAboutBox &aboutBox(TfrmPrimeFactors &form)
    {
        return *form.findChild<TAboutBox *>(QStringLiteral("AboutBox"));
    }

private slots:
    void init()
    {
        m_startDir = QDir::currentPath();
        // The program's start-up check wants files of the libraries' names in its working folder.
        m_workDir = std::make_unique<QTemporaryDir>();
        QVERIFY(writeFile(m_workDir->filePath("Murabeth.dll"), {}));
        QVERIFY(writeFile(m_workDir->filePath("Kestrilon.dll"), {}));
        QVERIFY(QDir::setCurrent(m_workDir->path()));
        m_programFolder = std::make_unique<QTemporaryDir>();
        setProgramFolder(m_programFolder->path());
    }
    void cleanup()
    {
        QDir::setCurrent(m_startDir);
        m_programFolder.reset();
        m_workDir.reset();
    }

    void firstStartShowsBuiltInTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("window title") << "frmPrimeFactorsCaption" << "Orvanta";
        QTest::newRow("menu") << "Idioma1Caption" << "Idioma";
        QTest::newRow("command caption") << "ActFactorPrimesCaption"
                                         << "Factorização do valor introduzido em números Primos";
        QTest::newRow("menu item hint") << "ActCalculator1Hint" << "|mostrar a calculadora do Windows©";
        QTest::newRow("updates menu item") << "Actualizacoes1Caption" << "Actualizações ...";
        QTest::newRow("button hint") << "btbRandomHint"
                                     << "|permitir que o computador escolha um número de forma aleatória";
        QTest::newRow("language command named in its language") << "ActFrenchCaption" << "Français";
        QTest::newRow("number box hint") << "edtNumberHint" << "|caixa para escrever o valor pretendido";
        QTest::newRow("label with capital P") << "lblPrimesCaption" << "Números Primos:";
        QTest::newRow("label lblTotal") << "lblTotalCaption" << "Total =";
        QTest::newRow("message 9 with small p") << "JvStrHolder1Strings9" << "Números primos:";
        QTest::newRow("message 19 a format") << "JvStrHolder1Strings19" << "A processar, %s%% concluído...";
        QTest::newRow("language code Portuguese") << "ActiveLanguage" << "3";
        QTest::newRow("outer height") << "Height" << "630";
        QTest::newRow("outer width") << "Width" << "637";
    }
    void firstStartShowsBuiltInTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        const QMap<QString, QString> shown = shownValues(form.get());
        QVERIFY2(shown.contains(key), qPrintable(key));
        QCOMPARE(shown.value(key), text);
    }

    void firstStartWritesMainSectionAtOnceAndAboutSectionAtExit()
    {
        QByteArray whileRunning;
        QPoint aboutPosition;
        QString comment1;
        const QStringList report = runReporting([&](TfrmPrimeFactors &form) {
            whileRunning = settings();
            aboutPosition = aboutBox(form).pos();
            comment1 = aboutBox(form).findChild<CaptionLabel *>(QStringLiteral("Comments1"))->caption();
        });
        QCOMPARE(report, QStringList{"exit code 0"});
        // Written when the main window was made; the About box found it and added nothing.
        QCOMPARE(whileRunning, readAll(kData + "/first-start.ini"));
        // The About box kept its designed caption, all three sentences.
        QCOMPARE(comment1, kComment1 + "\r\n" + kComment2 + "\r\n" + kComment3);

        const QByteArray atEnd = settings();
        const qsizetype about = atEnd.indexOf("[ABOUTBOX]\r\n");
        QVERIFY2(about > 0, atEnd.constData());
        const QString expected = QStringLiteral("[ABOUTBOX]\r\n"
                                                "Height=272\r\n"
                                                "Left=%1\r\n"
                                                "Top=%2\r\n"
                                                "Width=363\r\n"
                                                "Caption=Sobre o programa...\r\n"
                                                "Comments1Caption=%3\r\n%4\r\n%5\r\n"
                                                "Comments2Caption=%4\r\n"
                                                "Comments3Caption=%5\r\n"
                                                "CopyrightCaption=%6\r\n"
                                                "lblMailCaption=E-mail:\r\n"
                                                "lblEMailCaption=%7\r\n"
                                                "ProductNameCaption=Orvanta\r\n"
                                                "VersionCaption=\r\n")
                                     .arg(QString::number(aboutPosition.x()), QString::number(aboutPosition.y()),
                                          kComment1, kComment2, kComment3,
                                          QString::fromUtf16(orvanta::build::kCopyright),
                                          QString::fromUtf16(orvanta::build::kContactEmail));
        QCOMPARE(QString::fromUtf8(atEnd.sliced(about)), expected);
        QCOMPARE(sectionEntries(atEnd, "FRMPRIMES").size(), 108);
    }

    void restartTakesBackWhatWasStored()
    {
        const QSize resized(700, 600);
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) { form.resize(resized - QSize(kFrameWidth, kFrameHeight)); }),
                 QStringList{"exit code 0"});
        const QByteArray first = settings();

        QSize size;
        QMap<QString, QString> about;
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) {
                     size = outerSize(&form);
                     about = shownTexts(&aboutBox(form));
                 }),
                 QStringList{"exit code 0"});
        const QByteArray second = settings();

        QCOMPARE(size, resized);
        // The sentences after the first line break are lines of their own to the reader.
        QCOMPARE(about.value("Comments1Caption"), kComment1);
        QCOMPARE(about.value("Comments2Caption"), kComment2);
        QCOMPARE(about.value("Caption"), QStringLiteral("Sobre o programa..."));
        // Saved again as read: every text came back, and the stray sentence lines stay once.
        QCOMPARE(sectionLines(second, "ABOUTBOX"), sectionLines(first, "ABOUTBOX"));
        // The position is the centred one of each run, so it may differ.
        QCOMPARE(withoutKeys(sectionLines(second, "FRMPRIMES"), {"Left", "Top"}),
                 withoutKeys(sectionLines(first, "FRMPRIMES"), {"Left", "Top"}));
    }

    void englishFileStartsInEnglish()
    {
        placeSettings("english.ini");
        // Language files are read only when a language is picked, never at start.
        QVERIFY(writeFile(programPath("English.lng"), "[PRIMEFACTORS]\r\nFicheiro1.Caption=from English.lng\r\n"));
        QVERIFY(writeFile(programPath("Portuguese.lng"),
                          "[PRIMEFACTORS]\r\nFicheiro1.Caption=from Portuguese.lng\r\n"));
        QMap<QString, QString> shown;
        QStringList messages;
        QStringList titles;
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) {
                     shown = shownValues(&form);
                     for (int i = 0; i < MessageTable::kSize; ++i)
                         messages << form.messages().Strings(i);
                     titles = form.ui().JvStringGrid1->rows().value(0);
                 }),
                 QStringList{"exit code 0"});
        QCOMPARE(shown.value("ActiveLanguage"), QStringLiteral("1"));
        QCOMPARE(shown.value("frmPrimeFactorsCaption"), QStringLiteral("Prime numbers"));
        QCOMPARE(shown.value("Ficheiro1Caption"), QStringLiteral("File"));
        QCOMPARE(shown.value("ActClose1Caption"), QStringLiteral("Close"));
        QCOMPARE(shown.value("btbCloseHint"), QStringLiteral("|leave the program"));
        QCOMPARE(shown.value("lblValorCaption"), QStringLiteral("Enter the value:"));
        // Entering the number box on show composes it from the English message 11.
        QCOMPARE(shown.value("lblTotalCaption"), QStringLiteral("Count = 0"));
        QStringList english;
        for (const auto &[key, value] : sectionEntries(readAll(kData + "/english.ini"), "FRMPRIMES"))
            if (key.startsWith("JvStrHolder1Strings"))
                english << value;
        QCOMPARE(messages, english);
        QCOMPARE(titles, (QStringList{"Value", "Action", "Time (hh:mm:ss.ms)", "Factorization"}));
    }

    void missingKeysLeaveTheirTargets_data()
    {
        QTest::addColumn<bool>("inAboutBox");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("width stored") << false << "Width" << "700";
        QTest::newRow("language code absent: 0") << false << "ActiveLanguage" << "0";
        QTest::newRow("message stored") << false << "JvStrHolder1Strings0" << "Amount";
        QTest::newRow("message absent: designed") << false << "JvStrHolder1Strings1" << "Acção";
        QTest::newRow("command caption stored") << false << "ActCloseCaption" << "Leave";
        QTest::newRow("command hint absent: designed") << false << "ActCloseHint" << "|sair do programa";
        QTest::newRow("menu item caption absent: its command's") << false << "ActClose1Caption" << "Leave";
        QTest::newRow("menu item hint stored") << false << "ActClose1Hint" << "|leave now";
        QTest::newRow("button caption stored") << false << "btbCloseCaption" << "Quit";
        QTest::newRow("other command untouched") << false << "btbBreakCaption" << "Parar a execução";
        QTest::newRow("label stored empty") << false << "lblValorCaption" << "";
        QTest::newRow("label absent: designed") << false << "lblHistoricCaption" << "Histórico:";
        QTest::newRow("menu stored") << false << "Tarefas1Caption" << "Jobs";
        QTest::newRow("About title stored") << true << "Caption" << "About";
        QTest::newRow("About comment stored") << true << "Comments2Caption" << "Tells whether a value is prime.";
        QTest::newRow("About first comment absent: all three sentences")
            << true << "Comments1Caption" << kComment1 + "\r\n" + kComment2 + "\r\n" + kComment3;
        QTest::newRow("About version absent: empty") << true << "VersionCaption" << "";
    }
    void missingKeysLeaveTheirTargets()
    {
        QFETCH(bool, inAboutBox);
        QFETCH(QString, key);
        QFETCH(QString, text);
        placeSettings("some-keys.ini");
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        QWidget *window = inAboutBox ? static_cast<QWidget *>(&aboutBox(*form)) : form.get();
        const QMap<QString, QString> shown = shownValues(window);
        QVERIFY2(shown.contains(key), qPrintable(key));
        QCOMPARE(shown.value(key), text);
    }

    void missingKeysKeepDesignedHeightAndFeedHistoryTitles()
    {
        placeSettings("some-keys.ini");
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        // Height is not a number there: the designed inside, 571 pixels below the menu bar.
        QCOMPARE(form->height() - form->menuBar()->sizeHint().height(), 571);
        QCOMPARE(form->ui().JvStringGrid1->rows().value(0),
                 (QStringList{"Amount", "Acção", "Time taken", "Factorização"}));
    }

    void listingTotalIsStoredAndReadBack()
    {
        QString total;
        QCOMPARE(runReporting([&](TfrmPrimeFactors &form) {
                     form.ui().edtNumber->setText(QStringLiteral("100"));
                     // The command follows the number box at idle time, as between keystrokes.
                     app().idle();
                     form.ui().ActLoadPrimes->trigger();
                     total = form.ui().lblTotal->caption();
                 }),
                 QStringList{"exit code 0"});
        QCOMPARE(total, QStringLiteral("Total = 25"));
        QVERIFY(sectionLines(settings(), "FRMPRIMES").contains("lblTotalCaption=Total = 25"));
        // Read back when the window is made; showing it would enter the number box and reset it.
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        QCOMPARE(form->ui().lblTotal->caption(), QStringLiteral("Total = 25"));
    }

    void everyKeyLoadsIntoItsOwnTargetAndSavesBack()
    {
        placeSettings("own-keys.ini");
        const QByteArray input = settings();
        QMap<QString, QString> mainShown;
        QMap<QString, QString> aboutShown;
        {
            std::unique_ptr<TfrmPrimeFactors> form = createWindows();
            mainShown = shownValues(form.get());
            aboutShown = shownValues(&aboutBox(*form));
        }
        const QByteArray saved = settings();
        QCOMPARE(saved, readAll(kData + "/own-keys-saved.ini"));

        // Each key of the file reached the component of its name.
        const auto check = [](const QList<std::pair<QString, QString>> &entries, const QMap<QString, QString> &shown) {
            for (const auto &[key, value] : entries) {
                if (key == "Left" || key == "Top")
                    continue; // not shown: the window moves when it is shown
                QVERIFY2(shown.contains(key), qPrintable(key));
                // A command's caption passes on to its menu item; Actualizacoes1 comes before ActUpdates.
                const QString expected = key == "Actualizacoes1Caption" ? QStringLiteral("ActUpdatesCaption") : value;
                QCOMPARE(shown.value(key), expected);
            }
        };
        check(sectionEntries(input, "FRMPRIMES"), mainShown);
        if (QTest::currentTestFailed())
            return;
        check(sectionEntries(input, "ABOUTBOX"), aboutShown);
    }

    void sizeOutOfRangeComesUpWithinLimits_data()
    {
        // Stored outer height and width; the expected sizes are the least the window allows,
        // the screen's work area, or the stored one.
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("expectedHeight");
        QTest::addColumn<QString>("expectedWidth");
        QTest::newRow("height zero") << "0" << "700" << "least" << "700";
        QTest::newRow("width negative") << "600" << "-5" << "600" << "least";
        QTest::newRow("height beyond the screen") << "100000" << "700" << "screen" << "700";
        QTest::newRow("width beyond the screen") << "600" << "100000" << "600" << "screen";
        QTest::newRow("both negative") << "-630" << "-637" << "least" << "least";
    }
    void sizeOutOfRangeComesUpWithinLimits()
    {
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(QString, expectedHeight);
        QFETCH(QString, expectedWidth);
        QVERIFY(writeFile(settingsFilePath(),
                          QStringLiteral("[FRMPRIMES]\r\nHeight=%1\r\nWidth=%2\r\n").arg(height, width).toUtf8()));
        std::unique_ptr<TfrmPrimeFactors> form = createWindows();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        const QRect area = form->screen()->availableGeometry();
        const QSize least = form->minimumSize() + QSize(kFrameWidth, kFrameHeight);
        const auto expect = [](const QString &how, int leastSize, int screenSize) {
            return how == "least" ? leastSize : how == "screen" ? screenSize : how.toInt();
        };
        const QSize outer = outerSize(form.get());
        QCOMPARE(outer.height(), expect(expectedHeight, least.height(), area.height()));
        QCOMPARE(outer.width(), expect(expectedWidth, least.width(), area.width()));
        QVERIFY2(area.contains(form->frameGeometry()), "the window lies beyond the work area");
    }

    void firstStartInFolderThatIsAFile()
    {
        // The program folder's name is taken by a file: nothing can be written below it.
        const QString file = programPath("plain-file");
        QVERIFY(writeFile(file, "not a folder"));
        setProgramFolder(file);
        const QString error = unableToWrite(settingsFilePath());
        QMap<QString, QString> about;
        QString language;
        const QStringList report = runReporting([&](TfrmPrimeFactors &form) {
            about = shownTexts(&aboutBox(form));
            language = QString::number(form.activeLanguage());
        });
        // At the main window's creation and the About box's, then at the end of each.
        QCOMPARE(report, (QStringList{"exit code 0", error, error, error, error}));
        QCOMPARE(language, QStringLiteral("3"));
        // The main window's save failed, so the About box found no file and took its built-in texts.
        QCOMPARE(about.value("Comments1Caption"), kComment1);
        QCOMPARE(about.value("VersionCaption"), "Versão  " + programVersionText());
        QCOMPARE(readAll(file), QByteArray("not a folder"));
        QCOMPARE(QDir(m_programFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"plain-file"});
    }

    void unwritableSettingsAtExit_data()
    {
        QTest::addColumn<bool>("folderWithoutRights");
        QTest::newRow("settings.ini is a folder") << false;
        QTest::newRow("folder without write rights") << true;
    }
    void unwritableSettingsAtExit()
    {
        QFETCH(bool, folderWithoutRights);
        const QString path = settingsFilePath();
        const QString error = unableToWrite(path);
        const QByteArray old = readAll(kData + "/english.ini");
        QStringList report;
        QString title;
        if (!folderWithoutRights) {
            QVERIFY(QDir(m_programFolder->path()).mkdir("settings.ini"));
            report = runReporting([&](TfrmPrimeFactors &form) { title = form.windowTitle(); });
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        } else {
            QVERIFY(writeFile(path, old));
            // The user nobody must reach the working folder and read the file, but not add to the folder.
            QVERIFY(QFile::setPermissions(path, kReadable | QFile::WriteOwner));
            QVERIFY(QFile::setPermissions(m_programFolder->path(), kReadable | kEnterable));
            QVERIFY(QFile::setPermissions(m_workDir->path(), kReadable | kEnterable));
            int pipeEnds[2];
            QCOMPARE(pipe(pipeEnds), 0);
            const int result = testkit::runUnprivileged([&] {
                ::close(pipeEnds[0]);
                QString shownTitle;
                QStringList lines = runReporting([&](TfrmPrimeFactors &form) { shownTitle = form.windowTitle(); });
                lines.prepend(shownTitle);
                const QByteArray bytes = lines.join('\n').toUtf8();
                return ::write(pipeEnds[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
            });
            ::close(pipeEnds[1]);
            QByteArray received;
            char chunk[4096];
            for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
                received.append(chunk, n);
            ::close(pipeEnds[0]);
            QFile::setPermissions(m_programFolder->path(), kOwnerOnly);
            QFile::setPermissions(m_workDir->path(), kOwnerOnly);
            if (result == testkit::kCannotDropRights)
                QSKIP("running as root and cannot become the user nobody, so the folder's rights cannot be tested");
            QCOMPARE(result, 0);
            report = QString::fromUtf8(received).split('\n');
            title = report.takeFirst();
            QCOMPARE(readAll(path), old);
        }
        // The main window's and the About box's saves at the end; nothing at start, the file being there.
        QCOMPARE(report, (QStringList{"exit code 0", error, error}));
        // What loaded: the stored title, or the designed one when nothing could be read.
        QCOMPARE(title, folderWithoutRights ? QStringLiteral("Prime numbers") : QStringLiteral("Orvanta"));
        QCOMPARE(QDir(m_programFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"settings.ini"});
    }
};

ORVANTA_TEST_MAIN(SettingsFileTest)

#include "tst_settingsfile.moc"
