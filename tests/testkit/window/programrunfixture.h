// What whole-program runs of the package, and of the portable folder beside it, start from:
// folders of their own for each test and HOME in the user's, the build's two libraries copied.
#pragma once

#include "app/startup.h"
#include "settings/settingsfile.h"
#include "testkit/core/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ProgramRunFixture : public QObject
{
protected:
    QString m_startDir;
    QByteArray m_home;
    // Where the executable would lie (the portable folder's files would go there), the user's
    // home, the package's library and data folders, and the working directory.
    std::unique_ptr<QTemporaryDir> m_programFolder, m_userHome, m_libraries, m_data, m_work;

    // From a test's init(): the folders made afresh, the working directory entered (it holds
    // no library: a package starts from anywhere), HOME the user's, XDG_CONFIG_HOME unset.
    void setUpFolders()
    {
        m_startDir = QDir::currentPath();
        m_home = qgetenv("HOME");
        for (auto *folder : {&m_programFolder, &m_userHome, &m_libraries, &m_data, &m_work})
            *folder = std::make_unique<QTemporaryDir>();
        setProgramFolder(m_programFolder->path());
        qputenv("HOME", m_userHome->path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        const QString bin = QCoreApplication::applicationDirPath();
        for (const char *name : {"Kestrilon.dll", "Murabeth.dll"})
            QVERIFY(QFile::copy(bin + '/' + name, m_libraries->filePath(name)));
        QVERIFY(QDir::setCurrent(m_work->path()));
    }
    // From cleanup().
    void restoreFolders()
    {
        QDir::setCurrent(m_startDir);
        qputenv("HOME", m_home);
        qunsetenv("XDG_CONFIG_HOME");
    }
    // The portable folder's program: files of the libraries' names in the working directory,
    // where it looks for them, and the libraries loaded from the package's folder.
    StartupOptions portableOptions() const
    {
        StartupOptions options;
        options.installation.libraryFolder = m_libraries->path();
        for (const char *name : {"Kestrilon.dll", "Murabeth.dll"})
            if (!testkit::writeFile(m_work->filePath(name), "present"))
                qFatal("cannot write %s into the working directory", name);
        return options;
    }
};
