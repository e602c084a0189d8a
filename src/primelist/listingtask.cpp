// ListingTask: the listing loop between the engine, the task's model and its signals.
#include "primelist/listingtask.h"

#include "primelist/primerange.h"
#include "tasks/primelisting.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <utility>

// What the listing loop sees of the task.
struct ListingTask::Loop
{
    ListingTask &task;

    void showPercent(int64_t percent) { emit task.percentReached(percent); }
    void append(const int32_t *values, int count) { task.m_model->append(values, count); }
    void appendCounted(int64_t last, int64_t count) { task.m_model->appendCounted(qint32(last), count); }
    void appendRanked(int64_t last, int64_t count) { task.m_model->appendRanked(qint32(last), count); }
    void turn(int64_t position)
    {
        task.m_position = position;
        emit task.progressed(position);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    int64_t position() const { return task.m_position; }
};

ListingTask::ListingTask(const PrimeEngine &engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{
}

ListingTask::~ListingTask() = default;

void ListingTask::run(int32_t n)
{
    m_stop = 0;
    m_position = 0;
    m_running = true;
    const auto ended = qScopeGuard([this] { m_running = false; });
    // Whoever shows the last model takes the new one before the last one goes.
    std::unique_ptr<PrimeRange> last = std::exchange(m_model, std::make_unique<PrimeRange>(m_engine));
    emit started(m_model.get());
    last.reset();
    Loop loop{*this};
    orvanta::listing::run(n, m_engine, m_stop, loop);
    m_running = false;
    emit finished();
}

void ListingTask::stop()
{
    m_stop = 1;
    m_position = 0;
}

qsizetype ListingTask::count() const
{
    return m_model && !wasStopped() ? m_model->count() : 0;
}

ValueSource *ListingTask::model() const
{
    return m_model.get();
}
