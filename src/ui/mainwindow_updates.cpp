// The main window's update flows: its update components, the start-up's check, and the Updates
// command with the boxes it answers with and the restart into a new version.
#include "ui/mainwindow.h"

#include "ui/dialogs.h"
#include "settings/settingsfile.h"
#include "update/webupdate.h"
#include "wizard/updatewizard.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>

void TfrmPrimeFactors::createUpdateComponents(const UpdateConfig &update)
{
    m_webUpdate = new TWebUpdate(update, this);
    m_webUpdate->setObjectName(QStringLiteral("WebUpdate1"));
    m_webUpdate->Agent = QStringLiteral("TWebUpdate");
    m_webUpdate->log().setFileName(UpdateLog::kFileName);
    m_webUpdate->ProgramFolder = programFolder();

    m_webUpdateWizard = new TWebUpdateWizard(this);
    m_webUpdateWizard->setObjectName(QStringLiteral("WebUpdateWizard1"));
    m_webUpdateWizard->WebUpdate = m_webUpdate;
    m_webUpdateWizard->Caption = QStringLiteral("Verificar actualizações");
    m_webUpdateWizard->Font = wizardFont();
}

UpdateOutcome TfrmPrimeFactors::checkForUpdatesAtStart()
{
    UpdateOutcome outcome = UpdateOutcome::GoOn;
    if (!m_created || !m_installation.selfUpdater)
        return outcome;
    runHandler([&] {
        // This question and the one the Updates command asks again share one budget, so a
        // slow server holds the start no longer than one check may take.
        m_webUpdate->shareCheckBudget(2);
        const auto endSharing = qScopeGuard([this] { m_webUpdate->shareCheckBudget(0); });
        // An update this user cannot install is not offered at start; the Updates command says why.
        QString cannotInstall;
        if (m_webUpdate->NewVersionAvailable(false) && m_webUpdate->canInstall(&cannotInstall))
            outcome = offerUpdate(CheckFailure::AsNoUpdate);
    });
    return outcome;
}

void TfrmPrimeFactors::ActUpdatesExecute()
{
    if (offerUpdate(CheckFailure::Reported) != UpdateOutcome::Restart)
        return;
    // The user chose to update, not to lose the session: the history is written first, as the
    // Close command writes it. A failure is shown, and the restart waits until it is read.
    m_closing = true;
    runHandler([this] { saveHistory(); });
    m_restartRequested = true;
    close();
}

UpdateOutcome TfrmPrimeFactors::offerUpdate(CheckFailure failure)
{
    // Answers that offer nothing leave the window usable while they are read.
    const auto answer = [](const QString &title, const QString &text, QMessageBox::Icon icon) {
        MessageRequest box;
        box.title = title;
        box.text = text;
        box.icon = icon;
        box.modeless = true;
        MessageDialogs::current().show(box);
    };
    const auto inform = [&](const QString &text) { answer(m_messages.Strings(5), text, QMessageBox::Information); };
    if (!m_installation.selfUpdater) {
        inform(QCoreApplication::translate("Updates", "Orvanta is updated through your system's package manager, "
                                                      "together with the rest of your software."));
        return UpdateOutcome::GoOn;
    }
    if (!m_webUpdate->NewVersionAvailable(false)) {
        const QString why = m_webUpdate->lastFailure();
        if (failure == CheckFailure::Reported && m_webUpdate->config().publicKey.isEmpty()) {
            inform(QCoreApplication::translate("Updates", "This copy of Orvanta was built without the maker's update "
                                                          "key, so it cannot check for new versions."));
        } else if (failure == CheckFailure::Reported && !why.isEmpty()) {
            // Not "up to date": nobody knows.
            const QString text = m_webUpdate->lastAnswerRefused()
                ? QCoreApplication::translate("Updates", "The update server's answer was refused (%1), so it is not "
                                                         "known whether a new version is available.")
                : QCoreApplication::translate("Updates", "The update server could not be asked whether a new version "
                                                         "is available (%1). Check the network connection and try "
                                                         "again later.");
            answer(m_messages.Strings(4), text.arg(why), QMessageBox::Warning);
        } else {
            inform(m_messages.noUpdateText());
        }
        return UpdateOutcome::GoOn;
    }
    QString why;
    if (!m_webUpdate->canInstall(&why)) {
        inform(QCoreApplication::translate("Updates", "A new version is available, but it cannot be installed: the "
                                                      "program folder %1 cannot be written (%2). Ask whoever "
                                                      "installed the program to update it.")
                   .arg(QDir::toNativeSeparators(m_webUpdate->installFolder()), why));
        return UpdateOutcome::GoOn;
    }
    // At start-up no window is active yet, and the box has no owner.
    const QMessageBox::StandardButton reply =
        showMessage(QApplication::activeWindow(), m_messages.Strings(5), m_messages.updateAvailableText(),
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (reply != QMessageBox::Yes)
        return UpdateOutcome::GoOn;
    return m_webUpdateWizard->Execute(true);
}
