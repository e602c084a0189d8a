// Resource paths of Orvanta's command images, and toolbar icons built from them.
#include "resources/orvanta_resources.h"

namespace orvanta::resources {

QString commandImagePath(Command command, bool enabled)
{
    return QStringLiteral(":/images/%1/%2.png")
        .arg(enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"))
        .arg(static_cast<int>(command), 2, 10, QLatin1Char('0'));
}

QIcon commandIcon(Command command)
{
    QIcon icon;
    icon.addFile(commandImagePath(command, true), QSize(16, 16), QIcon::Normal);
    icon.addFile(commandImagePath(command, false), QSize(16, 16), QIcon::Disabled);
    return icon;
}

} // namespace orvanta::resources
