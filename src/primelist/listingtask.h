// ListingTask: the listing of the primes from 1 to n, one run at a time, into a PrimeRange of
// its own. It owns the stop flag and the loop's position, reports the percentage to show, each
// turn of the window system and its end through signals, and gives the window system its
// turns itself: one thread, no window.
#pragma once

#include "tasks/engine.h"

#include <QObject>

#include <cstdint>
#include <memory>

class PrimeRange;
class ValueSource;

class ListingTask : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingTask)

public:
    explicit ListingTask(const PrimeEngine &engine, QObject *parent = nullptr);
    ~ListingTask() override;

    // Lists 1..n (nothing for n <= 0) into a new model, handing pending events over at every
    // turn; returns once the loop has ended and finished() has been emitted, or when a
    // receiver's failure leaves it (then without finished()).
    void run(int32_t n);
    // A running listing ends at its next pass, whose position starts again from 0, as Stop
    // leaves the bar. The flag stays until the next run clears it.
    void stop();

    bool isRunning() const { return m_running; }
    // The flag was set: the last run, or the one under way, lists nothing.
    bool wasStopped() const { return m_stop != 0; }
    // Where the loop has got to: the position the bar shows.
    int64_t position() const { return m_position; }
    // The primes found by the last run; none once it was stopped.
    qsizetype count() const;
    // The rows of the last run, null before the first.
    ValueSource *model() const;

signals:
    // A run begins, into this new, empty model; the last run's model goes after this.
    void started(ValueSource *model);
    // The percentage of n reached, before the passes it holds; asked again after each turn.
    void percentReached(qint64 percent);
    // A turn of the window system is about to be taken at this position; found primes are
    // in the model by then.
    void progressed(qint64 position);
    // The loop has ended, run out or stopped.
    void finished();

private:
    struct Loop;

    PrimeEngine m_engine;
    std::unique_ptr<PrimeRange> m_model;
    // Read by the loop before every chunk or number; only a turn of the window system changes it.
    int m_stop = 0;
    int64_t m_position = 0;
    bool m_running = false;
};
