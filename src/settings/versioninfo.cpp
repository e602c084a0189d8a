// Version numbers from the build, joined into the version text.
#include "settings/versioninfo.h"

#include "version.h"

#include <QList>

#include <cctype>
#include <string_view>

namespace {

static_assert(std::string_view(orvanta::version::kStamp).starts_with(kFileVersionStampPrefix));
// Kept by the compiler and the linker though nothing reads it at run time.
[[gnu::used]] const char *const kStampInProgram = orvanta::version::kStamp;

} // namespace

FileVersion ReadFileVersion()
{
    return {quint16(orvanta::version::kMajor), quint16(orvanta::version::kMinor), quint16(orvanta::version::kRelease),
            quint16(orvanta::version::kBuild)};
}

QString versionText(const FileVersion &version)
{
    return QStringLiteral("%1.%2.%3, build %4").arg(version.major).arg(version.minor).arg(version.release).arg(version.build);
}

std::optional<FileVersion> FileVersionFromStamp(QByteArrayView bytes)
{
    const QByteArrayView prefix(kFileVersionStampPrefix);
    for (qsizetype at = bytes.indexOf(prefix); at >= 0; at = bytes.indexOf(prefix, at + 1)) {
        qsizetype end = at + prefix.size();
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == '.'))
            ++end;
        const QList<QByteArray> parts = bytes.sliced(at + prefix.size(), end - at - prefix.size()).toByteArray().split('.');
        // The prefix also stands alone where this very function is linked in: not a stamp.
        if (parts.size() != 4)
            continue;
        quint16 n[4] = {};
        bool valid = true;
        for (int i = 0; i < 4 && valid; ++i) {
            bool ok = false;
            const uint value = parts[i].toUInt(&ok);
            valid = ok && !parts[i].isEmpty() && value <= 65535;
            n[i] = quint16(value);
        }
        if (valid)
            return FileVersion{n[0], n[1], n[2], n[3]};
    }
    return std::nullopt;
}
