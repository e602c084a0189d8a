// Where windows appear.
#pragma once

class QWidget;

// Centres the window, frame included, on the work area of the monitor that holds it; one
// larger than the area goes to the area's top or left edge instead.
void centreOnItsScreen(QWidget *window);
