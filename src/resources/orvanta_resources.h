// Resource paths of Orvanta's command images, and toolbar icons built from them.
#pragma once

#include <QIcon>
#include <QString>

namespace orvanta::resources {

// Index NN of :/images/{enabled,disabled}/NN.png.
enum class Command {
    About = 0,
    Stop = 1,
    Calculator = 2,
    Close = 3,
    English = 4,
    French = 5,
    Portuguese = 6,
    Random = 7,
    Spanish = 8,
    Updates = 9,
};

// ":/images/enabled/NN.png" or ":/images/disabled/NN.png".
QString commandImagePath(Command command, bool enabled = true);

// An icon carrying the drawn disabled look for QIcon::Disabled, so Qt does not
// synthesise its own.
QIcon commandIcon(Command command);

} // namespace orvanta::resources
