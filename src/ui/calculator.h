// Starts the desktop's calculator program.
#pragma once

// Starts the first calculator found on the search path; reports nothing when there is none.
void launchCalculator();
