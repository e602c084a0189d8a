// The program's version numbers and the version text shown in the About box.
#pragma once

#include <QString>
#include <QtGlobal>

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
