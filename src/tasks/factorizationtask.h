// FactorizationTask: one factorization: the factors FindFactors gives, checked, then taken one
// by one, with the progress reported before each and the window system's turn after it. The
// factors taken are its own; their text is its result. One per run, so that a factorization
// started during another's turn leaves the other's factors alone.
#pragma once

#include "tasks/engine.h"

#include <QList>
#include <QObject>
#include <QString>

class FactorizationTask : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FactorizationTask)

public:
    explicit FactorizationTask(const PrimeEngine &engine, QObject *parent = nullptr);

    // False, with nothing taken, when FindFactors gave something other than value's prime
    // factors; otherwise every factor is taken and finished() emitted.
    bool run(qint64 value);

    // The factors taken so far, in FindFactors' order.
    const QList<qint32> &factors() const { return m_factors; }
    // Those factors joined by " x ".
    QString factorText() const;

signals:
    // The factor at this index is next; the progress it makes can be shown now.
    void factorReached(int index);
    void finished();

private:
    PrimeEngine m_engine;
    QList<qint32> m_factors;
};
