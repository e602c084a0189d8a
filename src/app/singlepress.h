// SinglePressFilter: a held key runs its command once. The keyboard's repeats of the keys that
// press buttons, close boxes and take menu accelerators are dropped, whatever Qt made of them,
// in every window of the program; the repeats that move or type still go through.
#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;

class SinglePressFilter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SinglePressFilter)
public:
    explicit SinglePressFilter(QObject *parent = nullptr);

    // Whether a press of this key, arriving at that receiver, is a command's press (Return,
    // keypad Enter, Space, Escape, function keys, accelerators, keys in a menu) whose repeats
    // are dropped.
    static bool isCommandKey(const QKeyEvent &event, const QObject *receiver);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the press is a repeat of a key still held down.
    bool isRepeatPress(const QKeyEvent &event);

    struct Down
    {
        // The server's time of the last press of the key (the first or a repeat), and what it
        // was: a press delivered twice (the shortcut check, then the key itself) is judged once.
        quint64 lastPress = 0;
        bool lastWasRepeat = false;
    };
    QHash<quint32, Down> m_down;
    // Where the server repeats by releasing and pressing again, both carry the same time.
    QHash<quint32, quint64> m_lastRelease;
};

namespace orvanta::keyboard {

// Asks the X server to repeat a held key with presses alone, so that its one release comes
// when the user lets go. False where there is no X server or it cannot.
bool requestDetectableRepeat();

} // namespace orvanta::keyboard
