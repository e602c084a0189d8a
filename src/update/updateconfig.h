// What a build tells the updater: where the update information lies, the key it must be
// signed with and the running version. Qt Core only, so code that only passes it on (the
// start-up) links no network.
#pragma once

#include "settings/versioninfo.h"

#include <QByteArray>
#include <QUrl>

// fromBuild() takes the build's settings; the environment variable ORVANTA_UPDATE_URL
// replaces the address (never the key).
struct UpdateConfig
{
    QUrl url;
    QByteArray publicKey; // 32 raw bytes; empty: this build takes no update
    FileVersion running;
    // How long one check may take in all, connecting and both downloads included; tests
    // lower it.
    int checkMs = 15000;

    static UpdateConfig fromBuild();
};
