// Window placement.
#include "ui/placement.h"

#include <QScreen>
#include <QWidget>

void centreOnItsScreen(QWidget *window)
{
    if (QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}
