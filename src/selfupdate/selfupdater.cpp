// The self-updater's flows: its components on the main window, the start-up's check, and the
// Updates command with the boxes it answers with and the restart it requests.
#include "selfupdate/selfupdater.h"

#include "settings/settingsfile.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"
#include "update/installer.h"
#include "update/updatelog.h"
#include "update/webupdate.h"
#include "wizard/updatewizard.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>

SelfUpdater::SelfUpdater(const UpdateConfig &config) : m_config(config)
{
}

void SelfUpdater::recoverInterrupted()
{
    const QString recovered = UpdateInstaller::recoverInterrupted(programFolder());
    if (!recovered.isEmpty())
        UpdateLog().write(recovered);
}

void SelfUpdater::attach(TfrmPrimeFactors &window)
{
    m_window = &window;
    m_webUpdate = new TWebUpdate(m_config, &window);
    m_webUpdate->setObjectName(QStringLiteral("WebUpdate1"));
    m_webUpdate->Agent = QStringLiteral("TWebUpdate");
    m_webUpdate->log().setFileName(UpdateLog::kFileName);
    m_webUpdate->ProgramFolder = programFolder();

    m_webUpdateWizard = new TWebUpdateWizard(&window);
    m_webUpdateWizard->setObjectName(QStringLiteral("WebUpdateWizard1"));
    m_webUpdateWizard->WebUpdate = m_webUpdate;
    m_webUpdateWizard->Caption = QStringLiteral("Verificar actualizações");
    m_webUpdateWizard->Font = wizardFont();
}

bool SelfUpdater::checkAtStart()
{
    bool restart = false;
    runHandler([&] {
        // This question and the one the Updates command asks again share one budget, so a slow
        // server holds the start no longer than one check may take.
        m_webUpdate->shareCheckBudget(2);
        const auto endSharing = qScopeGuard([this] { m_webUpdate->shareCheckBudget(0); });
        // An update this user cannot install is not offered at start; the Updates command says why.
        QString cannotInstall;
        restart = m_webUpdate->NewVersionAvailable(false) && m_webUpdate->canInstall(&cannotInstall)
            && offer(CheckFailure::AsNoUpdate);
    });
    return restart;
}

void SelfUpdater::runCommand(const std::function<void()> &endSession)
{
    if (!offer(CheckFailure::Reported))
        return;
    // The user chose to update, not to lose the session: the window keeps it first, and the
    // restart waits until a failure to keep it has been read.
    endSession();
    m_restartRequested = true;
    m_window->close();
}

bool SelfUpdater::offer(CheckFailure failure)
{
    const MessageTable &messages = m_window->messages();
    const auto inform = [&](const QString &text) {
        showModelessMessage(messages.Strings(Message::InformationTitle), text, QMessageBox::Information);
    };
    if (!m_webUpdate->NewVersionAvailable(false)) {
        const QString why = m_webUpdate->lastFailure();
        if (failure == CheckFailure::Reported && !why.isEmpty()) {
            // Not "up to date": nobody knows.
            const QString text = m_webUpdate->lastAnswerRefused()
                ? QCoreApplication::translate("Updates", "The update server's answer was refused (%1), so it is not "
                                                         "known whether a new version is available.")
                : QCoreApplication::translate("Updates", "The update server could not be asked whether a new version "
                                                         "is available (%1). Check the network connection and try "
                                                         "again later.");
            showModelessMessage(messages.Strings(Message::WarningTitle), text.arg(why), QMessageBox::Warning);
        } else {
            inform(messages.noUpdateText());
        }
        return false;
    }
    QString why;
    if (!m_webUpdate->canInstall(&why)) {
        inform(QCoreApplication::translate("Updates", "A new version is available, but it cannot be installed: the "
                                                      "program folder %1 cannot be written (%2). Ask whoever "
                                                      "installed the program to update it.")
                   .arg(QDir::toNativeSeparators(m_webUpdate->installFolder()), why));
        return false;
    }
    // At start-up no window is active yet, and the box has no owner.
    const QMessageBox::StandardButton reply =
        showMessage(QApplication::activeWindow(), messages.Strings(Message::InformationTitle),
                    messages.updateAvailableText(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Yes);
    return reply == QMessageBox::Yes && m_webUpdateWizard->Execute(true) == UpdateOutcome::Restart;
}

std::unique_ptr<Updates> selfUpdater(const UpdateConfig &config)
{
    if (config.publicKey.isEmpty())
        return nullptr;
    return std::make_unique<SelfUpdater>(config);
}
