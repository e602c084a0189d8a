// The updates of a program without a self-updater: the Updates command's box alone.
#include "ui/updates.h"

#include "ui/dialogs.h"
#include "ui/mainwindow.h"

#include <QCoreApplication>

namespace {

class NoSelfUpdater final : public Updates
{
public:
    explicit NoSelfUpdater(const FileVersion &running) : m_running(running) {}

    FileVersion running() const override { return m_running; }
    void attach(TfrmPrimeFactors &window) override { m_window = &window; }
    bool offer() override
    {
        const QString text = m_window->installation().selfUpdater
            ? QCoreApplication::translate("Updates", "This copy of Orvanta was built without the maker's update key, "
                                                     "so it cannot check for new versions.")
            : QCoreApplication::translate("Updates", "Orvanta is updated through your system's package manager, "
                                                     "together with the rest of your software.");
        showModelessMessage(m_window->messages().Strings(5), text, QMessageBox::Information);
        return false;
    }

private:
    FileVersion m_running;
    TfrmPrimeFactors *m_window = nullptr;
};

} // namespace

std::unique_ptr<Updates> noSelfUpdater(const FileVersion &running)
{
    return std::make_unique<NoSelfUpdater>(running);
}
