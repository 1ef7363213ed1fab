/*
 * Collects renderers that have something new to show and has them all repaint on one shared timer
 * tick. schedule() puts a renderer on the pending list and starts or speeds up the timer; tick()
 * empties the list, and stops the timer once it finds nobody waiting. The single instance is
 * created on first use as a child of the application object; without an application, schedule()
 * repaints directly.
 */
#include "RepaintScheduler.h"

#include "VideoRenderer.h"

#include <QCoreApplication>
#include <QPointer>

namespace Media {

namespace {
// Turns null when the application deletes the scheduler, so a late cancel() finds nothing to do.
QPointer<RepaintScheduler> s_instance;

// Milliseconds per tick, at least 1: 25 fps gives 40, and an unknown rate (0 or less) counts as 60
// fps and gives 17.
int intervalFor(double fps)
{
    if (fps <= 0.0)
        fps = 60.0;
    return qMax(1, qRound(1000.0 / fps));
}
} // namespace

RepaintScheduler::RepaintScheduler(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RepaintScheduler::tick);
}

RepaintScheduler *RepaintScheduler::instance(bool create)
{
    if (!s_instance && create && QCoreApplication::instance())
        s_instance = new RepaintScheduler(QCoreApplication::instance());
    return s_instance.data();
}

void RepaintScheduler::schedule(VideoRenderer *renderer, double fps)
{
    RepaintScheduler *scheduler = instance(true);
    if (!scheduler) {
        renderer->requestRepaint();
        return;
    }
    if (!scheduler->m_pending.contains(renderer))
        scheduler->m_pending.append(renderer);
    // While the timer runs its interval only shrinks; a slower rate takes hold after an idle tick
    // has stopped it.
    const int interval = intervalFor(fps);
    if (!scheduler->m_timer.isActive())
        scheduler->m_timer.start(interval);
    else if (interval < scheduler->m_timer.interval())
        scheduler->m_timer.setInterval(interval);
}

void RepaintScheduler::cancel(VideoRenderer *renderer)
{
    if (RepaintScheduler *scheduler = instance(false))
        scheduler->m_pending.removeAll(renderer);
}

void RepaintScheduler::tick()
{
    if (m_pending.isEmpty()) {
        m_timer.stop();
        return;
    }
    // The list is swapped out first, so a renderer scheduled during the loop waits for the next
    // tick and the list being walked stays unchanged.
    const QVector<VideoRenderer *> pending = std::exchange(m_pending, {});
    for (VideoRenderer *renderer : pending)
        renderer->requestRepaint();
}

} // namespace Media
