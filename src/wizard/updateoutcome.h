// What an update leaves the program to do once its wizard has closed.
#pragma once

enum class UpdateOutcome {
    GoOn,    // nothing was installed, or the user did not ask for the new version yet
    Restart, // the new version is installed and the user chose Restart: end, then start it
};
