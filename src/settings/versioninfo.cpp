// Version numbers from the build, joined into the version text.
#include "settings/versioninfo.h"

#include "version.h"

FileVersion ReadFileVersion()
{
    return {quint16(orvanta::version::kMajor), quint16(orvanta::version::kMinor), quint16(orvanta::version::kRelease),
            quint16(orvanta::version::kBuild)};
}

QString versionText(const FileVersion &version)
{
    return QStringLiteral("%1.%2.%3, build %4").arg(version.major).arg(version.minor).arg(version.release).arg(version.build);
}
