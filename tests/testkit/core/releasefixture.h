// What the update tests share: a release signed with the test's own key and served from
// 127.0.0.1, a program folder to update, and the fixture of the download's and the wizard's
// tests.
#pragma once

#include "publish/updatesigning.h"
#include "testkit/core/files.h"
#include "testkit/core/httpserver.h"
#include "update/updateinfo.h"
#include "update/webupdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

namespace releasefixture {

inline const QString kInfoPath = QStringLiteral("/wuOrvanta/Orvanta.INF");
inline const FileVersion kRunning{1, 0, 0, 1};
inline const FileVersion kNewer{1, 0, 0, 2};

using Files = QList<QPair<QString, QByteArray>>;

inline void writeProgramFile(const QString &folder, const QString &name, const QByteArray &content, bool executable)
{
    const QString path = QDir(folder).filePath(name);
    QVERIFY(testkit::writeFile(path, content));
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable)
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(path, permissions));
}

// Rows of a disk that fills up while a download of Kestrilon.dll is written: the file's size,
// and the file-size limit, each inside a write rather than between two.
inline void addFullDiskRows()
{
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<int>("limitBytes");
    QTest::newRow("file bigger than one write") << 200 * 1024 << 100 * 1000 + 1;
    QTest::newRow("file smaller than a write buffer") << 5000 << 1001;
}

// Why such a download failed, as the wizard and the log say it.
inline QString fullDiskReason()
{
    return QStringLiteral("Kestrilon.dll: cannot save the download: %1").arg(qt_error_string(EFBIG));
}

inline UpdateFile describe(const QString &name, const QByteArray &content)
{
    return {name, content.size(), QCryptographicHash::hash(content, QCryptographicHash::Sha256)};
}

// A signed release on a loopback server: the information, its signature and the files.
class ReleaseServer
{
public:
    ReleaseServer()
    {
        keys = generateUpdateKeyPair();
        if (!server.listen())
            qFatal("the test server cannot listen on 127.0.0.1");
    }

    UpdateConfig config(const FileVersion &running = kRunning) const
    {
        return {server.url(kInfoPath), keys.publicKey, running};
    }

    // Serves the files and information announcing them as `version`.
    void publish(const FileVersion &version, const Files &files, const QString &notes = QStringLiteral("Faster."))
    {
        UpdateInfo info;
        info.version = version;
        info.date = QDate::currentDate();
        info.expires = info.date.addDays(90);
        info.notes = notes;
        for (const auto &[name, content] : files) {
            info.files << describe(name, content);
            server.setRoute(QStringLiteral("/wuOrvanta/") + name, content);
        }
        const QByteArray bytes = writeUpdateInfo(info);
        QByteArray signature;
        QVERIFY(signUpdateInfo(bytes, keys.secretKey, &signature));
        server.setRoute(kInfoPath, bytes);
        server.setRoute(kInfoPath + QStringLiteral(".sig"), signature);
    }

    // The published signature comes one byte at a time, spread over about `spreadMs`.
    void dripSignature(int spreadMs)
    {
        const QString path = kInfoPath + QStringLiteral(".sig");
        testkit::HttpServer::Route route = server.route(path);
        route.behaviour = testkit::HttpServer::Behaviour::Drip;
        route.dripIntervalMs = qMax(1, spreadMs / int(qMax<qsizetype>(1, route.body.size())));
        server.setRoute(path, route);
    }

    // The information is gone: every later check fails.
    void withdraw()
    {
        server.removeRoute(kInfoPath);
        server.removeRoute(kInfoPath + QStringLiteral(".sig"));
    }

    UpdateKeyPair keys;
    testkit::HttpServer server;
};

// A program folder at the running version and a newer release of it on the server: the
// program and a library changed, the language file the same; the update component checks
// it, installs into that folder and logs into a folder of its own. For the test classes'
// init() and cleanup().
class ReleaseFolderFixture
{
protected:
    static inline const QByteArray kOldProgram = "old program";
    static inline const QByteArray kNewProgram = "new program, a little longer";
    static inline const QByteArray kOldLibrary = "old library";
    static inline const QByteArray kNewLibrary = "new library";
    static inline const QByteArray kSameLanguage = "[Language]\r\nName=English\r\n";
    static inline const Files kRelease = {{QStringLiteral("Orvanta"), kNewProgram},
                                          {QStringLiteral("Kestrilon.dll"), kNewLibrary},
                                          {QStringLiteral("English.lng"), kSameLanguage}};

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_logFolder;
    std::unique_ptr<ReleaseServer> m_release;
    std::unique_ptr<TWebUpdate> m_update;

    QString folder() const { return m_folder->path(); }
    QString log() const { return QString::fromUtf8(testkit::readAll(m_update->log().path())); }

    void openRelease()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_logFolder = std::make_unique<QTemporaryDir>();
        writeProgramFile(folder(), QStringLiteral("Orvanta"), kOldProgram, true);
        writeProgramFile(folder(), QStringLiteral("Kestrilon.dll"), kOldLibrary, false);
        writeProgramFile(folder(), QStringLiteral("English.lng"), kSameLanguage, false);
        m_release = std::make_unique<ReleaseServer>();
        m_release->publish(kNewer, kRelease, QStringLiteral("Faster listing.\nSmaller."));
        m_update = std::make_unique<TWebUpdate>(m_release->config());
        m_update->log().setFileName(m_logFolder->filePath(QStringLiteral("WUPDATE.LOG")));
        m_update->ProgramFolder = folder();
    }
    // The new library comes a byte every 100 ms, so that a download is still running when
    // the test acts on it.
    void dripLibrary()
    {
        const testkit::HttpServer::Route drip{200, kNewLibrary, testkit::HttpServer::Behaviour::Drip, {}, 100};
        m_release->server.setRoute(QStringLiteral("/wuOrvanta/Kestrilon.dll"), drip);
    }
    // For a row of addFullDiskRows(): publishes Kestrilon.dll alone, of the row's size, and
    // returns the row's file-size limit.
    int publishFullDiskRow()
    {
        QFETCH(int, fileBytes);
        QFETCH(int, limitBytes);
        m_release->publish(kNewer, {{QStringLiteral("Kestrilon.dll"), QByteArray(fileBytes, 'k')}});
        return limitBytes;
    }
    void closeRelease()
    {
        m_update.reset();
        m_release.reset();
    }
};

} // namespace releasefixture
