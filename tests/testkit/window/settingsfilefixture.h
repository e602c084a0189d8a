// What the settings-file test classes share: each test in fresh working and program folders,
// the two windows as the program makes them, whole-program runs with the boxes they showed,
// and what a window shows under the keys the settings file keeps it by.
#pragma once

#include "about/aboutbox.h"
#include "app/application.h"
#include "app/startup.h"
#include "settings/settingsfile.h"
#include "settings/versioninfo.h"
#include "testkit/core/fakeengine.h"
#include "testkit/core/files.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/taskwindow.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/mainwindow.h"
#include "ui/numberedit.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

inline const QString kData = QStringLiteral(ORVANTA_TEST_DATA);

// The frame the settings file counts around a window's inside, whatever draws the real one.
inline constexpr int kFrameWidth = 16;
inline constexpr int kFrameHeight = 39;

inline QSize outerSize(const QWidget *window)
{
    return window->size() + QSize(kFrameWidth, kFrameHeight);
}

inline const QString kComment1 = QStringLiteral("Mostra números primos de um valor.");
inline const QString kComment2 = QStringLiteral("Informa se um valor é ou não um número primo.");
inline const QString kComment3 =
    QStringLiteral("Decompõe um valor em números primos; multiplicados entre si, o resultado é o valor dado.");

inline QString programVersionText()
{
    return versionText(ReadFileVersion());
}

// What a window shows, under the key the settings file keeps it by: the component's name and
// the property's name run together. The About box's own title is plain "Caption".
inline QMap<QString, QString> shownTexts(const QWidget *window)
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
inline QMap<QString, QString> shownValues(QWidget *window)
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
inline QStringList sectionLines(const QByteArray &file, const QString &section)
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
inline QList<std::pair<QString, QString>> sectionEntries(const QByteArray &file, const QString &section)
{
    QList<std::pair<QString, QString>> entries;
    for (const QString &line : sectionLines(file, section))
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            entries.append({line.first(equals), line.sliced(equals + 1)});
    return entries;
}

inline TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

// Runs the whole program; `whileRunning` sees the shown main window, which is then closed.
inline int runProgram(const std::function<void(TfrmPrimeFactors &)> &whileRunning = {})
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
inline QStringList runReporting(const std::function<void(TfrmPrimeFactors &)> &whileRunning = {})
{
    RecordingDialogs dialogs;
    QStringList report{QStringLiteral("exit code %1").arg(runProgram(whileRunning))};
    for (const MessageRequest &box : std::as_const(dialogs.boxes))
        report << boxLine(box);
    return report;
}

class SettingsFileFixture
{
protected:
    QString m_startDir;
    std::unique_ptr<QTemporaryDir> m_workDir;
    std::unique_ptr<QTemporaryDir> m_programFolder;

    QString programPath(const QString &name) const { return m_programFolder->filePath(name); }
    QByteArray settings() const { return testkit::readAll(settingsFilePath()); }
    void placeSettings(const QString &fixture) { QVERIFY(QFile::copy(kData + '/' + fixture, settingsFilePath())); }

    // Both windows as the program makes them, not shown; the About box belongs to the main window.
    static std::unique_ptr<TfrmPrimeFactors> createWindows()
    {
        auto form = std::make_unique<TfrmPrimeFactors>(fake::reference());
        form->checkForUpdatesAtStart();
        form->setHistoryFileName(QString());
        new TAboutBox([] { return programVersionText(); }, form.get());
        return form;
    }
    static TAboutBox &aboutBox(TfrmPrimeFactors &form)
    {
        return *form.findChild<TAboutBox *>(QStringLiteral("AboutBox"));
    }

    // For the test classes' init() and cleanup().
    void enterFolders()
    {
        m_startDir = QDir::currentPath();
        // The program's start-up check wants files of the libraries' names in its working folder.
        m_workDir = std::make_unique<QTemporaryDir>();
        QVERIFY(testkit::writeFile(m_workDir->filePath("Murabeth.dll"), {}));
        QVERIFY(testkit::writeFile(m_workDir->filePath("Kestrilon.dll"), {}));
        QVERIFY(QDir::setCurrent(m_workDir->path()));
        m_programFolder = std::make_unique<QTemporaryDir>();
        setProgramFolder(m_programFolder->path());
    }
    void leaveFolders()
    {
        QDir::setCurrent(m_startDir);
        m_programFolder.reset();
        m_workDir.reset();
    }
};
