// What a build tells the updater: where the update information lies, the key it must be
// signed with and the running version. Qt Core only, so code that only passes it on (the
// start-up) links no network.
#pragma once

#include "settings/versioninfo.h"

#include <QByteArray>
#include <QUrl>

// fromBuild() takes the settings a program was built with; the environment variable
// ORVANTA_UPDATE_URL replaces the address (never the key).
struct UpdateConfig
{
    QUrl url;
    QByteArray publicKey; // 32 raw bytes; empty: this build takes no update
    FileVersion running;
    // How long one check may take in all, connecting and both downloads included; tests
    // lower it.
    int checkMs = 15000;

    // The address and key (64 hex digits) of the program's generated header, which only a
    // program with the self-updater has, and the build's version.
    static UpdateConfig fromBuild(const char *url, const char *publicKeyHex);
};
