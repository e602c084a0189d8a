// The build's update settings, and the one address a run may replace.
#include "update/updateconfig.h"

#include "update/updateinfo.h"
#include "version.h"

UpdateConfig UpdateConfig::fromBuild()
{
    UpdateConfig config;
    const QString fromEnvironment = qEnvironmentVariable("ORVANTA_UPDATE_URL");
    config.url = QUrl(fromEnvironment.isEmpty() ? QString::fromUtf8(orvanta::build::kUpdateUrl) : fromEnvironment);
    // The key comes from the build alone: whoever can set a variable must not choose whom
    // the program trusts.
    config.publicKey = publicKeyFromHex(QString::fromLatin1(orvanta::build::kUpdatePublicKeyHex));
    config.running = ReadFileVersion();
    return config;
}
