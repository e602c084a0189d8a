// Controls whose name for screen readers is read from one of their own properties when asked,
// rather than kept as an accessible name: changing it sends no event by itself.
#pragma once

#include <QAccessible>

class QWidget;

// widget's accessible interface gets role, and its name from the property (a QString).
void nameForReaders(QWidget *widget, const char *property, QAccessible::Role role);
