// The download, verification and installation of a checked release. Nothing is installed
// unless every downloaded file matches its announced size and hash.
#include "update/releaseinstall.h"

#include "update/httpfetch.h"
#include "update/webupdate.h"

#include <QFile>

ReleaseInstall::ReleaseInstall(TWebUpdate &update, QObject *parent)
    : QObject(parent), m_update(update), m_installer(update.installFolder())
{
}

ReleaseInstall::~ReleaseInstall()
{
    // m_state still names a running chain here, so stop() also discards the staging. Neither a
    // signal nor a log line goes out.
    stop();
}

QList<UpdateFile> ReleaseInstall::filesToUpdate(const QList<UpdateFile> &announced) const
{
    return m_installer.filesToUpdate(announced);
}

void ReleaseInstall::start(const QList<UpdateFile> &files)
{
    // The queue, the counters and the open file belong to one chain, so a second start during a
    // run would overwrite them. From Idle or Ended a new chain may begin.
    if (m_state == State::Downloading || m_state == State::Installing)
        return;
    if (files.isEmpty()) {
        // Nothing to fetch is a release already in place: the folder is left alone, unlocked.
        m_state = State::Ended;
        m_update.log().write(QStringLiteral("Update installed: nothing to download"));
        emit installed();
        return;
    }
    m_queue = files;
    QString error;
    // The state becomes Downloading only once the folder is prepared. When this fails, stop()
    // therefore skips discardStaging() for a folder this chain never got hold of.
    if (!m_installer.prepareStaging(&error)) {
        fail(kDownloadFailed, error);
        return;
    }
    m_state = State::Downloading;
    m_current = 0;
    m_doneBytes = 0;
    m_totalBytes = 0;
    for (const UpdateFile &file : std::as_const(m_queue))
        m_totalBytes += file.size;
    emit started();
    downloadNext();
}

void ReleaseInstall::downloadNext()
{
    // One call handles one file, and fileDownloaded() calls back here after raising m_current.
    // With two files, the call that finds m_current at 2 goes on to install.
    if (m_current == m_queue.size()) {
        install();
        return;
    }
    const UpdateFile &file = m_queue[m_current];
    emit fileStarted(int(m_current), int(m_queue.size()), file.name, file.size);
    // The fetch writes through the raw pointer, so m_target must live until the fetch has finished
    // or been cancelled. NewOnly below refuses a name that already exists in staging instead of
    // overwriting it.
    m_target = std::make_unique<QFile>(m_installer.stagingPath(file.name));
    // Unbuffered: each write meets the disk at once, so a full disk fails the write that met
    // it, with the system's reason.
    if (!m_target->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        fail(kDownloadFailed, QStringLiteral("%1: %2").arg(file.name, m_target->errorString()));
        return;
    }
    FetchLimits limits;
    limits.maxBytes = file.size;
    limits.exactBytes = file.size;
    limits.stallMs = m_stallMs;
    m_fetch = new HttpFetch(m_update.network(), m_update.fileUrl(file.name), m_update.Agent, limits, m_target.get(), this);
    // After a first file of 100 bytes, 20 bytes of a 50-byte second one emit progress(20, 50, 120,
    // 150).
    connect(m_fetch, &HttpFetch::progress, this, [this, size = file.size](qint64 received, qint64) {
        emit progress(received, size, m_doneBytes + received, m_totalBytes);
    });
    connect(m_fetch, &HttpFetch::finished, this, &ReleaseInstall::fileDownloaded);
    m_update.log().write(QStringLiteral("Downloading %1").arg(m_update.fileUrl(file.name).toDisplayString()));
    m_fetch->start();
}

void ReleaseInstall::fileDownloaded()
{
    // Clearing m_fetch first keeps a later stop() from cancelling a fetch that has ended.
    // deleteLater() leaves the object valid for the result checks below, and this slot runs inside
    // its signal.
    HttpFetch *fetch = m_fetch;
    m_fetch = nullptr;
    fetch->deleteLater();
    const UpdateFile &file = m_queue[m_current];
    // The flush result and error text are taken while the file is open, because close() may
    // replace the text.
    const bool flushed = m_target->flush();
    const QString writeError = m_target->errorString();
    m_target->close();
    m_target.reset();
    QString reason;
    if (!fetch->succeeded())
        reason = QStringLiteral("%1: %2").arg(file.name, fetch->errorText());
    else if (!flushed)
        reason = QStringLiteral("%1: cannot save the download: %2").arg(file.name, writeError);
    else if (fetch->sha256() != file.sha256)
        reason = QStringLiteral("%1: the file does not match the signed information").arg(file.name);
    if (!reason.isEmpty()) {
        fail(kDownloadFailed, reason);
        return;
    }
    m_doneBytes += file.size;
    emit progress(file.size, file.size, m_doneBytes, m_totalBytes);
    ++m_current;
    downloadNext();
}

void ReleaseInstall::install()
{
    // Set before the signal, so a slot that calls cancel() or start() in reply finds the chain
    // installing and changes nothing.
    m_state = State::Installing;
    emit installing();
    QString error;
    if (!m_installer.install(m_queue, &error)) {
        fail(kInstallFailed, error);
        return;
    }
    m_state = State::Ended;
    m_update.log().write(QStringLiteral("Update installed"));
    emit installed();
}

void ReleaseInstall::fail(const QString &headline, const QString &reason)
{
    // stop() reads m_state to decide whether to discard the staging, so it must run before the
    // state becomes Ended; otherwise the staged files and the lock would stay.
    stop();
    m_state = State::Ended;
    m_update.log().write(QStringLiteral("%1: %2").arg(headline, reason));
    emit failed(headline, reason);
}

void ReleaseInstall::cancel()
{
    // No signal reports a cancel; the caller has to update its own display.
    if (m_state != State::Downloading)
        return;
    stop();
    m_state = State::Ended;
    m_update.log().write(QStringLiteral("Download cancelled"));
}

void ReleaseInstall::stop()
{
    // The fetch is detached and disconnected before cancel(), so a finished() it might emit cannot
    // re-enter fileDownloaded(). The target goes after the fetch that writes to it, and before the
    // staging is discarded, since Windows does not normally delete open files.
    if (m_fetch) {
        HttpFetch *fetch = m_fetch;
        m_fetch = nullptr;
        disconnect(fetch, nullptr, this, nullptr);
        fetch->cancel();
        fetch->deleteLater();
    }
    m_target.reset();
    // Staged files go, and the folder's lock with them; after a failed install the
    // installer has already cleaned up, and discarding again is harmless.
    if (m_state == State::Downloading || m_state == State::Installing)
        m_installer.discardStaging();
}
