// The updates of a program without a self-updater: the Updates command's box alone.
#include "ui/updates.h"

#include "ui/dialogs.h"
#include "ui/mainwindow.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The package's box says where its updates come from: the maker's repository while the maker's
// apt source is installed (a file, or a link to one). It only looks; apt and the network are
// never asked.
QString packageText(const QString &aptSourceFile)
{
    if (QFileInfo(aptSourceFile).isFile())
        return QCoreApplication::translate("Updates", "Orvanta's updates come from the maker's package repository, "
                                                      "together with your system's other updates.");
    // The package's name on a line of its own: the box would break it at a hyphen.
    return QCoreApplication::translate("Updates", "To get Orvanta's updates together with your system's other updates, "
                                                  "install this package from the maker's web site:\n\n"
                                                  "orvanta-apt-source\n\n"
                                                  "It adds the maker's package repository to your system.");
}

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
            : packageText(m_window->installation().aptSourceFile);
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
