// The Updates command's box in a program without a self-updater.
#include "ui/updates.h"

#include "settings/installation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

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

} // namespace

QString noSelfUpdaterText(const Installation &installation)
{
    return installation.selfUpdater
        ? QCoreApplication::translate("Updates", "This copy of Orvanta was built without the maker's update key, "
                                                 "so it cannot check for new versions.")
        : packageText(installation.aptSourceFile);
}
