// The update component: fetches the information file and its detached signature, lets
// checkUpdateInfo decide, and writes each step and each refusal to its log.
#include "update/webupdate.h"

#include "update/httpfetch.h"
#include "update/installer.h"

#include <QCoreApplication>
#include <QDir>

TWebUpdate::TWebUpdate(const UpdateConfig &config, QObject *parent)
    : QObject(parent), m_config(config)
{
}

void TWebUpdate::shareCheckBudget(int checks)
{
    m_sharedChecks = qMax(0, checks);
    m_sharedDeadline = QDeadlineTimer(qMax(0, m_config.checkMs));
}

bool TWebUpdate::NewVersionAvailable(bool InitPath)
{
    // However slowly a server sends, connecting and both downloads end by this.
    QDeadlineTimer deadline(qMax(0, m_config.checkMs));
    if (m_sharedChecks > 0) {
        --m_sharedChecks;
        deadline = m_sharedDeadline;
    }
    // Added to a failure when the budget is what ended it.
    const auto outOfTime = [&] {
        return deadline.hasExpired() ? QStringLiteral(" (a check may take %1 s in all)").arg(m_config.checkMs / 1000.0) : QString();
    };
    m_lastInfo = {};
    m_lastFailure.clear();
    m_lastAnswerRefused = false;
    if (InitPath)
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (m_config.publicKey.isEmpty()) {
        m_log.write(QStringLiteral("no update key in this build: updates are off"));
        return false;
    }

    m_log.write(QStringLiteral("Checking %1").arg(m_config.url.toDisplayString()));
    FetchLimits infoLimits;
    infoLimits.maxBytes = kUpdateInfoMaxBytes;
    infoLimits.stallMs = stallMs;
    infoLimits.deadline = deadline;
    QString error;
    const std::optional<QByteArray> info = fetchBlocking(m_network, m_config.url, Agent, infoLimits, &error);
    if (!info) {
        m_lastFailure = error + outOfTime();
        m_log.write(QStringLiteral("Update information not received: %1").arg(m_lastFailure));
        return false;
    }
    m_log.write(QStringLiteral("Received %1 bytes; fetching the signature %2").arg(info->size()).arg(signatureUrl().toDisplayString()));

    FetchLimits signatureLimits;
    signatureLimits.maxBytes = kUpdateSignatureBytes;
    signatureLimits.exactBytes = kUpdateSignatureBytes;
    signatureLimits.stallMs = stallMs;
    signatureLimits.deadline = deadline;
    const std::optional<QByteArray> signature = fetchBlocking(m_network, signatureUrl(), Agent, signatureLimits, &error);
    if (!signature) {
        m_lastFailure = error + outOfTime();
        m_log.write(QStringLiteral("Signature not received: %1").arg(m_lastFailure));
        return false;
    }

    const UpdateCheckResult result =
        checkUpdateInfo(*info, *signature, m_config.publicKey, m_config.running, QDate::currentDate());
    if (!result.accepted) {
        // Authentic and valid but not newer is no fault of the server: said as such.
        const bool onlyNotNewer =
            checkUpdateInfo(*info, *signature, m_config.publicKey, FileVersion{}, QDate::currentDate()).accepted;
        if (!onlyNotNewer) {
            m_lastFailure = result.reason;
            m_lastAnswerRefused = true;
        }
        m_log.write(onlyNotNewer ? QStringLiteral("No newer version: %1").arg(result.reason)
                         : QStringLiteral("Update information refused: %1").arg(result.reason));
        return false;
    }
    // A release can carry a newer number than the program it holds reports (only a language
    // file changed, say); once installed it would be offered at every start, with nothing
    // left to download.
    const QString folder = installFolder();
    if (UpdateInstaller(folder).filesToUpdate(result.info.files).isEmpty()) {
        m_log.write(QStringLiteral("No newer version: every file of version %1 is already in %2")
                .arg(dottedVersion(result.info.version), QDir::toNativeSeparators(folder)));
        return false;
    }
    m_lastInfo = result.info;
    m_log.write(QStringLiteral("Version %1 available").arg(dottedVersion(result.info.version)));
    return true;
}

QString TWebUpdate::installFolder() const
{
    return ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
}

bool TWebUpdate::canInstall(QString *why) const
{
    const QString folder = installFolder();
    if (UpdateInstaller::canInstallInto(folder, why))
        return true;
    m_log.write(QStringLiteral("Not offered: the program folder %1 cannot be written (%2)").arg(QDir::toNativeSeparators(folder), *why));
    return false;
}

QUrl TWebUpdate::fileUrl(const QString &name) const
{
    // "." and ".." would name folders, not files beside the information.
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    // Built by hand rather than resolved: the name stays one percent-encoded segment, so a
    // "/", "?" or "#" in it cannot lead anywhere else.
    QUrl url = m_config.url;
    QString path = url.path(QUrl::FullyEncoded);
    path.truncate(path.lastIndexOf(u'/') + 1);
    url.setPath(path + QString::fromLatin1(QUrl::toPercentEncoding(name)), QUrl::StrictMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QUrl TWebUpdate::signatureUrl() const
{
    QUrl url = m_config.url;
    url.setPath(url.path(QUrl::FullyEncoded) + QStringLiteral(".sig"), QUrl::StrictMode);
    return url;
}
