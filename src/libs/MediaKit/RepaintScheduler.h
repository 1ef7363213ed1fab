#pragma once

// Batches the repaints of all renderers on one timer, so many streams cost one repaint of a
// shared viewport per tick instead of one per picture per stream. Internal to MediaKit.

#include <QObject>
#include <QTimer>
#include <QVector>

namespace Media {

class VideoRenderer;

class RepaintScheduler : public QObject
{
    Q_OBJECT
public:
    // `fps` is the frame rate of the renderer's player; the timer ticks at the highest rate
    // among the renderers waiting.
    static void schedule(VideoRenderer *renderer, double fps);
    static void cancel(VideoRenderer *renderer);

private:
    explicit RepaintScheduler(QObject *parent);
    static RepaintScheduler *instance(bool create);
    void tick();

    QTimer m_timer;
    QVector<VideoRenderer *> m_pending;
};

} // namespace Media
