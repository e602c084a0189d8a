// orvanta-publish apt: the maker's signed apt repository, a folder of static files for any web
// server. Suite and codename stable, component main, this machine's architecture with the
// packages for all listed in it, and the public key at the root for users' Signed-By.
#pragma once

#include <QString>

class QTextStream;

inline const QString kAptMarkerName = QStringLiteral(".orvanta-apt-repository");
inline const QString kAptKeyringName = QStringLiteral("orvanta-archive-keyring");
inline constexpr int kDefaultValidDays = 30;

struct AptRequest
{
    QString secretKey; // an OpenPGP secret key file, armored or binary
    QString from;      // the .deb files to add; empty: sign the repository again as it is
    QString to;        // the repository folder
    int validDays = kDefaultValidDays;
};

// Adds the packages and signs the repository, whole or not at all: on failure the folder is
// as it was (one that did not exist still does not). Reports on out. Empty on success, else why not.
QString publishAptRepository(const AptRequest &request, QTextStream &out);
