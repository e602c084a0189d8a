// CaretRest: the text cursor stops blinking once nobody has used the program for a while.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// After `rest` without a key, click, wheel or pointer move anywhere in the application, the
// text cursors stay shown instead of blinking, as GTK's do, so that an idle window sleeps; the
// next such event has them blink again at the desktop's rate.
class CaretRest : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CaretRest)
public:
    static constexpr std::chrono::milliseconds kRest{10000};

    explicit CaretRest(std::chrono::milliseconds rest = kRest, QObject *parent = nullptr);
    ~CaretRest() override;

    bool resting() const { return m_flashTime >= 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rest();
    void wake();

    QTimer m_timer;
    // The blink's period while resting, to give back; -1 while blinking.
    int m_flashTime = -1;
};
