// A file-saving layer that reaches up into the window: the check must refuse it.
#include "io/atomicsave.h"
#include "ui/mainwindow.h"
