// Window placement.
#include "ui/placement.h"

#include <QScreen>
#include <QWidget>

void centreOnItsScreen(QWidget *window)
{
    if (QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        QRect frame = window->frameGeometry();
        frame.moveCenter(area.center());
        // A window still larger than the area keeps its title and menu bar on the screen.
        window->move(qMax(frame.left(), area.left()), qMax(frame.top(), area.top()));
    }
}
