// The build's update settings, and the one address a run may replace.
#include "update/updateconfig.h"

#include "update/updateinfo.h"

UpdateConfig UpdateConfig::fromBuild(const char *url, const char *publicKeyHex)
{
    UpdateConfig config;
    const QString fromEnvironment = qEnvironmentVariable("ORVANTA_UPDATE_URL");
    config.url = QUrl(fromEnvironment.isEmpty() ? QString::fromUtf8(url) : fromEnvironment);
    // The key comes from the build alone: whoever can set a variable must not choose whom
    // the program trusts.
    config.publicKey = publicKeyFromHex(QString::fromLatin1(publicKeyHex));
    config.running = ReadFileVersion();
    return config;
}
