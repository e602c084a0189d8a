// The chain that takes a checked release into the program folder: download the chosen files
// into the staging folder, verify each against the signed information, install them all.
// No window: progress and the outcome go out as signals.
#pragma once

#include "update/installer.h"
#include "update/updateinfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class HttpFetch;
class QFile;
class TWebUpdate;

class ReleaseInstall : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(ReleaseInstall)

public:
    // Headlines of the two ways the chain fails; the reason follows them.
    static inline const QString kDownloadFailed = QStringLiteral("Failed to download updates");
    static inline const QString kInstallFailed = QStringLiteral("Failed to install updates");

    // Installs into the component's installFolder().
    explicit ReleaseInstall(TWebUpdate &update, QObject *parent = nullptr);
    // A chain still running is stopped and its staging discarded.
    ~ReleaseInstall() override;

    // The announced files whose copy in the program folder is missing or differs.
    QList<UpdateFile> filesToUpdate(const QList<UpdateFile> &announced) const;

    // Locks the folder, stages and downloads `files` one after the other, verifies each and
    // installs them all. Ends with installed() or failed(), either possibly before this
    // returns (a folder another instance holds fails at once); no files at all are a release
    // already in place, installed() at once with the folder untouched. Nothing while a chain
    // runs.
    void start(const QList<UpdateFile> &files);
    // Stops a running download and discards what was staged; says so in the log. Does
    // nothing once installing has begun or the chain has ended.
    void cancel();
    // Between start() and the end of the downloads.
    bool isDownloading() const { return m_state == State::Downloading; }

    // Longest wait without progress during a download; tests shorten it.
    void setStallMs(int ms) { m_stallMs = ms; }

signals:
    // The folder is locked and staged; the first download is about to start.
    void started();
    // File `index` (from 0) of `count` is about to be downloaded.
    void fileStarted(int index, int count, const QString &name, qint64 size);
    // Bytes of the current file so far, and of all files so far.
    void progress(qint64 fileReceived, qint64 fileSize, qint64 totalReceived, qint64 totalSize);
    // Every file arrived and matched; the swap begins and can no longer be cancelled.
    void installing();
    void installed();
    // headline: kDownloadFailed or kInstallFailed; reason: what went wrong, with the file's name.
    void failed(const QString &headline, const QString &reason);

private:
    enum class State { Idle, Downloading, Installing, Ended };

    void downloadNext();
    void fileDownloaded();
    void install();
    void fail(const QString &headline, const QString &reason);
    void stop();

    TWebUpdate &m_update;
    UpdateInstaller m_installer;
    QList<UpdateFile> m_queue;
    qsizetype m_current = 0;
    qint64 m_doneBytes = 0;
    qint64 m_totalBytes = 0;
    int m_stallMs = 30000;
    std::unique_ptr<QFile> m_target;
    QPointer<HttpFetch> m_fetch;
    State m_state = State::Idle;
};
