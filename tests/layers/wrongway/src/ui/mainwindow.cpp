// Includes that keep to the layers, beside the wrong one.
#include "history/historymodel.h"
#include "ui/mainwindow.h"
#include "version.h"
