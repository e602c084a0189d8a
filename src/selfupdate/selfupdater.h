// The portable program's self-updater on the main window: the update component WebUpdate1 and
// the wizard WebUpdateWizard1, the start-up's check, the Updates command with its answers, its
// question and the restart it may request, and the recovery of an update cut short. Only a
// program with the maker's key links it.
#pragma once

#include "ui/updates.h"
#include "update/updateconfig.h"

class TWebUpdate;
class TWebUpdateWizard;

class SelfUpdater final : public Updates
{
public:
    explicit SelfUpdater(const UpdateConfig &config);

    void recoverInterrupted() override;
    void attach(TfrmPrimeFactors &window) override;
    bool checkAtStart() override;
    void runCommand(const std::function<void()> &endSession) override;
    bool restartRequested() const override { return m_restartRequested; }

private:
    // A check that failed: said so (the Updates command), or taken for no newer version (the
    // question asked again at start-up, which stays silent about the server).
    enum class CheckFailure { Reported, AsNoUpdate };
    // The question and the wizard; true when the wizard ended with Restart.
    bool offer(CheckFailure failure);

    UpdateConfig m_config;
    TfrmPrimeFactors *m_window = nullptr;
    // Children of the window.
    TWebUpdate *m_webUpdate = nullptr;
    TWebUpdateWizard *m_webUpdateWizard = nullptr;
    bool m_restartRequested = false;
};

// The updates of a portable program with that server, key and running version. Without a key
// there is no self-updater (none): it could take no update, so it asks nobody.
std::unique_ptr<Updates> selfUpdater(const UpdateConfig &config);
