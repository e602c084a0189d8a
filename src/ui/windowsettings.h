// A window as the settings passes see it: outer geometry and texts reached by name.
#pragma once

#include "settings/settingsfile.h"

class QSize;
class QWidget;

// Outer geometry is the window with its frame. The frame is taken to be a classic desktop
// frame (8 pixels each side and below, 31 above) whatever the window manager draws, so that
// a stored size means the same window on every start, shown or not, with or without frame.
int outerGeometry(const QWidget *window, Geometry which);
// A size that is zero, negative or larger than the screen's work area is brought within the
// window's minimum and that area, so that the window is always usable; a minimum larger than
// the area is lowered to it.
void setOuterGeometry(QWidget *window, Geometry which, int value);
// The largest window, without its frame, that the work area of the window's screen holds.
QSize largestInnerSize(const QWidget *window);

template <typename Interface>
class WindowSettingsBase : public Interface
{
public:
    WindowSettingsBase(QWidget *window, std::span<const TextTarget> targets) : m_window(window), m_targets(targets) {}
    std::span<const TextTarget> textTargets() const override { return m_targets; }
    int geometry(Geometry which) const override { return outerGeometry(m_window, which); }
    void setGeometry(Geometry which, int value) override { setOuterGeometry(m_window, which, value); }
    QString text(const TextTarget &target) const override;
    void setText(const TextTarget &target, const QString &text) override;

protected:
    QWidget *m_window;
    std::span<const TextTarget> m_targets;
};

using WindowSettings = WindowSettingsBase<SettingsWindow>;

// The main window with its message table and language code.
class MainWindowSettings : public WindowSettingsBase<MainSettingsWindow>
{
public:
    MainWindowSettings(QWidget *window, MessageTable &messages, int &activeLanguage)
        : WindowSettingsBase(window, mainWindowTextTargets()), m_messages(messages), m_activeLanguage(activeLanguage)
    {
    }
    MessageTable &messages() override { return m_messages; }
    const MessageTable &messages() const override { return m_messages; }
    int activeLanguage() const override { return m_activeLanguage; }
    void setActiveLanguage(int code) override { m_activeLanguage = code; }

private:
    MessageTable &m_messages;
    int &m_activeLanguage;
};
