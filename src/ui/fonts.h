// The fonts the windows were designed with, or the closest ones this system has.
#pragma once

#include <QFont>

// Tahoma, or a close sans-serif, at a pixel size.
QFont tahomaFont(int pixelSize);
// MS Sans Serif, or a close sans-serif, at a pixel size.
QFont msSansSerifFont(int pixelSize);
