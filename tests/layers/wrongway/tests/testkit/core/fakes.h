// Test support without widgets that reaches for a window: the check must refuse it.
#pragma once
#include "tasks/engine.h"
#include "ui/dialogs.h"
