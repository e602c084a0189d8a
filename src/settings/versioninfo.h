// The program's version numbers and the version text shown in the About box.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

struct FileVersion
{
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;

    friend bool operator==(const FileVersion &, const FileVersion &) = default;
};

// The four numbers the build records for the running program.
FileVersion ReadFileVersion();

// "major.minor.release, build N", each number in plain unsigned decimal.
QString versionText(const FileVersion &version);
// "major.minor.release.build", as update information and orvanta-publish write a version.
inline QString dottedVersion(const FileVersion &version)
{
    return QStringLiteral("%1.%2.%3.%4").arg(version.major).arg(version.minor).arg(version.release).arg(version.build);
}

// How a program's file carries its version for tools that cannot run it: this, then the
// four numbers joined by dots.
inline constexpr char kFileVersionStampPrefix[] = "OrvantaFileVersion=";
// The first version stamp in a program's bytes; nothing when there is none.
std::optional<FileVersion> FileVersionFromStamp(QByteArrayView bytes);
