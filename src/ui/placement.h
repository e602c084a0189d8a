// Where windows appear.
#pragma once

class QWidget;

// Centres the window, frame included, on the work area of the monitor that holds it.
void centreOnItsScreen(QWidget *window);
