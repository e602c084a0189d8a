// FactorizationTask: the checked factors taken one at a time, the window system served between.
#include "tasks/factorizationtask.h"

#include "tasks/factorization.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

FactorizationTask::FactorizationTask(const PrimeEngine &engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{
}

bool FactorizationTask::run(qint64 value)
{
    // A task run again starts empty, and a refused result leaves it so.
    m_factors.clear();
    const std::optional<QList<qint32>> factors = findFactors(m_engine, value);
    if (!factors)
        return false;
    for (qsizetype i = 0; i < factors->size(); ++i) {
        // Emitted before the append: at index 2 of 2, 2, 3, factors() still holds 2, 2.
        emit factorReached(int(i));
        m_factors.append(factors->at(i));
        // Handlers run here may start other work, but this task must outlive the loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    emit finished();
    return true;
}

// Factors -1, 2, 3 give "-1 x 2 x 3"; none give an empty text.
QString FactorizationTask::factorText() const
{
    QStringList texts;
    texts.reserve(m_factors.size());
    for (qint32 factor : m_factors)
        texts << QString::number(factor);
    return joinFactors(texts);
}
