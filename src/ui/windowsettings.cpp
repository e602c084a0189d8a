// Outer geometry and texts of a window for the settings passes.
#include "ui/windowsettings.h"

#include "ui/textbinding.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Both directions use these same sums, 16 across and 39 down, so a size read by outerGeometry and
// set again comes back unchanged unless a limit applies.
constexpr int kFrameWidth = 8 + 8;
constexpr int kFrameHeight = 31 + 8;

QRect workArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a 65536-pixel square stands in, so sizes are still bounded but hardly
    // limited.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
}

} // namespace

int outerGeometry(const QWidget *window, Geometry which)
{
    switch (which) {
    case Geometry::Height:
        return window->height() + kFrameHeight;
    case Geometry::Width:
        return window->width() + kFrameWidth;
    case Geometry::Left:
        // For a top-level window Qt's x() and y() already count the frame, so nothing is added
        // here or taken off in move().
        return window->x();
    case Geometry::Top:
        return window->y();
    }
    return 0;
}

QSize largestInnerSize(const QWidget *window)
{
    const QRect area = workArea(window);
    return QSize(qMax(0, area.width() - kFrameWidth), qMax(0, area.height() - kFrameHeight));
}

void setOuterGeometry(QWidget *window, Geometry which, int value)
{
    const QSize largest = largestInnerSize(window);
    switch (which) {
    // A least size beyond the area (a small screen, a large scale factor) gives way to it: the
    // form then scrolls, rather than the window reaching past the screen.
    case Geometry::Height: {
        // The minimum has to drop first: qBound needs its lower limit no greater than its upper,
        // and resize() would not go below the old minimum. A stored 639 then gives 600 inside; 0
        // gives -39, which is raised to the minimum.
        const int most = largest.height();
        if (window->minimumHeight() > most)
            window->setMinimumHeight(most);
        window->resize(window->width(), qBound(window->minimumHeight(), value - kFrameHeight, most));
        break;
    }
    case Geometry::Width: {
        const int most = largest.width();
        if (window->minimumWidth() > most)
            window->setMinimumWidth(most);
        window->resize(qBound(window->minimumWidth(), value - kFrameWidth, most), window->height());
        break;
    }
    case Geometry::Left:
        window->move(value, window->y());
        break;
    case Geometry::Top:
        window->move(window->x(), value);
        break;
    }
}

template <typename Interface>
QString WindowSettingsBase<Interface>::text(const TextTarget &target) const
{
    // A component that is not found reads as an empty text, and setText passes over it silently.
    const QObject *object = findTextTarget(m_window, target.component);
    return object ? targetText(object, target.property) : QString();
}

template <typename Interface>
void WindowSettingsBase<Interface>::setText(const TextTarget &target, const QString &text)
{
    if (QObject *object = findTextTarget(m_window, target.component))
        setTargetText(object, target.property, text);
}

// The template's bodies are visible only in this file, so each interface used elsewhere needs its
// instantiation here to link.
template class WindowSettingsBase<SettingsWindow>;
template class WindowSettingsBase<MainSettingsWindow>;
