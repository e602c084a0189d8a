// Starts the desktop's calculator program.
#pragma once

#include <QString>

// The first calculator found in the absolute folders of that search path (a PATH value), or
// the empty text. Relative entries, "." and empty ones among them, name the working folder,
// where anyone who can write there could plant a program of that name.
QString findCalculator(const QString &searchPath);

// Starts the first calculator found on PATH; reports nothing when there is none.
void launchCalculator();
