// SinglePressFilter: a held key runs its command once. The keyboard's repeats of the keys that
// press buttons, close boxes and take menu accelerators are dropped, whatever Qt made of them,
// in every window of the program; the repeats that move or type still go through.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QObject>

class QKeyEvent;

// Tells the presses of a key that repeat a held key from new ones, from the server's key
// events in the order the server sent them.
class KeyRepeatJudge
{
public:
    // Whether this press repeats a press of the same key that has not been released.
    bool press(quint32 key, quint64 time);
    void release(quint32 key, quint64 time);

private:
    struct Key
    {
        bool held = false;
        quint64 lastPress = 0;
        // The last event was a release at that time: a press at the same time repeats the key
        // where the server repeats by releasing and pressing again.
        bool justReleased = false;
        quint64 lastRelease = 0;
    };
    QHash<quint32, Key> m_keys;
};

class SinglePressFilter : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_DISABLE_COPY(SinglePressFilter)
public:
    // Installs itself on the application and on its native events.
    explicit SinglePressFilter(QObject *parent = nullptr);
    ~SinglePressFilter() override;

    // Whether a press of this key, arriving at that receiver, is a command's press (Return,
    // keypad Enter, Space, Escape, function keys, accelerators, keys in a menu) whose repeats
    // are dropped.
    static bool isCommandKey(const QKeyEvent &event, const QObject *receiver);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the press is a repeat of a key still held down.
    bool isRepeatPress(const QKeyEvent &event) const;

    KeyRepeatJudge m_judge;
    struct Verdict
    {
        quint32 key;
        quint64 time;
        bool repeat;
    };
    // The judge's word on the latest presses the server sent; Qt hands each on later, and may
    // drop its release on the way (to a window a modal box blocks).
    QList<Verdict> m_verdicts;
};

namespace orvanta::keyboard {

// Asks the X server to repeat a held key with presses alone, so that its one release comes
// when the user lets go. False where there is no X server or it cannot.
bool requestDetectableRepeat();

} // namespace orvanta::keyboard
