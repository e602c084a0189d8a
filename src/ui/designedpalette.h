// The light colours the windows were designed with, kept whatever the desktop's theme is.
#pragma once

#include <QPalette>

class QWidget;

// Qt's own light palette, every role in every group.
QPalette designedPalette();

// Gives the window, its controls and the windows it owns (menus, boxes) the designed palette:
// colours a control fixes itself are then drawn on the backgrounds they were chosen for.
void useDesignedPalette(QWidget *window);
