// Frame cost of the layout canvas, beside a bare QGraphicsView of plain rectangles of the same
// count in the same run.
//
// 1. Drag: one mouse move of a window drag plus the repaint it causes, timed from the move
//    event until the viewport has painted the frame (and, on the OpenGL viewport, until the GL
//    work has finished). Walls of 1920x1080 screens fitted into the view as the pages do.
//    Columns: wall time median, p95 and maximum in ms, GUI-thread CPU time median and maximum
//    in ms of the moves after the first, frames painted per move, share of the viewport
//    repainted per frame; the GUI-thread CPU time of the first move (where the canvas puts
//    its budget marks on the tiles) and of a repaint of the whole viewport with nothing
//    changed. The timed drag comes after a short drag of the same window, whose first move
//    also pays what is done once after the wall was built (the layer tally's first pairing,
//    the sorted item names); that move is printed under the goals.
// 2. Continuous drag: the pointer moves every 8 ms (a 125 Hz mouse) for a few seconds; frames
//    painted per second, the longest and the 99th-percentile gap between two frames, frames
//    that came more than 17 ms after the one before, and the GUI thread's busy share. The
//    canvas paints at most once per frame interval (16 ms), the bare view at every move. On a
//    loaded machine a preempted GUI thread stretches the gaps of both views; the busy share
//    and the CPU columns of table 1 do not depend on the load that way (run under
//    `chrt -f 10` to keep other processes from preempting it).
// 3. Live pictures: eight window items whose renderers receive 25 pictures per second each on
//    an 8 x 8 wall with 256 windows: GUI-thread busy share and repaints per second.
// 4. With --parts: the parts of a move event (snapping, the budget check after the dragged
//    window moved, the budget rule counted with a collision query per tile, a scene render
//    into a QImage, a bare setPos), in us.
//
//   bench_CanvasDrag [--viewport raster|gl] [--moves N] [--walls 8x8/1000,...] [--flow-seconds S]
//                    [--live-seconds S] [--parts]
// A section given 0 seconds is left out. The machine's load average is printed first and last.
//
// The OpenGL viewport needs an X server with GLX, for example
//   xvfb-run -s "-screen 0 1920x1200x24" bench_CanvasDrag --viewport gl
// Mesa's software renderer stands in for a GPU there; judge by the raster figures.

#include "UICanvasItemManager.h"
#include "UICanvasPortSource.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include "GraphicsItemRenderer.h"
#include "NDNodeBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool g_gl = false;

// Exposes the window's move hook so the snapping can be timed without the rest of the event.
class BenchWindow : public UICanvasWindowItem
{
public:
    using UICanvasWindowItem::mouseMoveMoveOperator;
};

// A renderer fed by the benchmark instead of a player.
class BenchRenderer : public Media::GraphicsItemRenderer
{
public:
    using Media::GraphicsItemRenderer::receiveFrame;
    QSize shownSize() const { return displaySize(); }
};

// Counts the frames a view paints and the pixels they cover; keeps the times of the frames
// while `stamps` is given.
struct FrameCounter {
    int frames = 0;
    qint64 pixels = 0;
    std::vector<qint64> *stamps = nullptr;
    QElapsedTimer clock;
    void count(const QPaintEvent *event)
    {
        ++frames;
        for (const QRect &rect : event->region())
            pixels += qint64(rect.width()) * rect.height();
        if (stamps)
            stamps->push_back(clock.nsecsElapsed());
    }
};

class CountingCanvas : public UICanvasView
{
public:
    FrameCounter counter;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        counter.count(event);
        UICanvasView::paintEvent(event);
    }
};

class CountingBareView : public QGraphicsView
{
public:
    FrameCounter counter;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        counter.count(event);
        QGraphicsView::paintEvent(event);
    }
};

// A plain picture item for the bare view's live case.
class BareImageItem : public QGraphicsItem
{
public:
    explicit BareImageItem(const QRectF &rect)
        : m_rect(rect)
    {
    }
    void setImage(const QImage &image)
    {
        m_image = image;
        update();
    }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->drawImage(m_rect, m_image);
    }

private:
    QRectF m_rect;
    QImage m_image;
};

struct Stats {
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
};

Stats stats(std::vector<double> samples)
{
    Stats result;
    if (samples.empty())
        return result;
    std::sort(samples.begin(), samples.end());
    result.median = samples[samples.size() / 2];
    result.p95 = samples[std::min(samples.size() - 1, size_t(samples.size() * 0.95))];
    result.p99 = samples[std::min(samples.size() - 1, size_t(samples.size() * 0.99))];
    result.max = samples.back();
    return result;
}

double elapsedUs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1000.0;
}

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Lets the event loop run for `ms` without timing it.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void finishGl(QGraphicsView *view)
{
    auto *gl = qobject_cast<QOpenGLWidget *>(view->viewport());
    if (!gl)
        return;
    gl->makeCurrent();
    if (QOpenGLContext *context = QOpenGLContext::currentContext())
        context->functions()->glFinish();
    gl->doneCurrent();
}

void useGlViewport(QGraphicsView *view)
{
    if (g_gl)
        view->setViewport(new QOpenGLWidget);
}

struct Frame {
    double wallUs = 0;
    double cpuUs = 0;
    int frames = 0;
};

// Runs `change`, then the event loop until the view has painted what it caused.
Frame timedFrame(QGraphicsView *view, FrameCounter &counter, const std::function<void()> &change)
{
    const int before = counter.frames;
    QElapsedTimer timer;
    timer.start();
    const qint64 cpu = threadCpuNs();
    change();
    while (counter.frames == before && timer.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Whatever else the change has queued belongs to the same frame.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    finishGl(view);
    return {timer.nsecsElapsed() / 1000.0, (threadCpuNs() - cpu) / 1000.0, counter.frames - before};
}

// Input and output ports: four per card; inputs cycle through HDMI, 4K and 4K60 cards.
NET_SDK::_CARD_PORT_INFO port(int index, bool input)
{
    NET_SDK::_CARD_PORT_INFO info;
    info.index = index;
    info.card = index / 4;
    info.direction = input;
    static const int types[] = {1, 17, 24};
    info.type = input ? types[(index / 4) % 3] : 1;
    info.signal = true;
    return info;
}

// The budget rule counted the plain way, for comparison: a sorted collision query per tile
// and record look-ups per tile and per window. Returns the number of limited tiles.
int plainBudget(QGraphicsScene *scene)
{
    QHash<int, int> units;
    QList<QPair<UICanvasScreenItem *, int>> tiles;
    for (QGraphicsItem *item : scene->items()) {
        if (item->type() != UICanvasScreenItem::Type)
            continue;
        auto *tile = static_cast<UICanvasScreenItem *>(item);
        const NET_SDK::_CARD_PORT_INFO output = UICanvasPortSource::outputPort(tile->getScreenMapInfo().outch);
        if (!NET_SDK::isCardPresent(output.type))
            continue;
        tiles.append({tile, output.card});
        int &count = units[output.card];
        if (!tile->pixmap().isNull())
            ++count;
        for (QGraphicsItem *other : scene->collidingItems(tile, Qt::IntersectsItemShape)) {
            if (other->type() != UICanvasWindowItem::Type)
                continue;
            const NET_SDK::_WINDOW_INFO info = static_cast<UICanvasWindowItem *>(other)->getWindowInfo();
            const int type = UICanvasPortSource::inputPort(info.source).type;
            if (info.windowIndex >= 0 && NET_SDK::isCardPresent(type))
                count += NET_SDK::layerUnits(type);
        }
    }
    int limited = 0;
    for (const auto &tile : tiles)
        limited += units.value(tile.second) > UICanvasItemBase::kLayerBudget ? 1 : 0;
    return limited;
}

void send(QWidget *viewport, QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

struct Wall {
    int columns = 8;
    int rows = 8;
    int windows = 256;
    int width() const { return columns * 1920; }
    int height() const { return rows * 1080; }
    // Fits the wall into the viewport, as the pages do.
    double zoom() const { return std::min(1800.0 / width(), 1000.0 / height()); }
    QString name() const { return QStringLiteral("%1x%2").arg(columns).arg(rows); }
};

struct WindowPlace {
    QRect rect;
    int source = 0;
};

// The same random windows for the canvas and the bare view.
std::vector<WindowPlace> windowPlaces(const Wall &wall)
{
    std::vector<WindowPlace> places;
    QRandomGenerator random(wall.columns * 7919 + wall.rows * 31 + wall.windows);
    for (int i = 0; i < wall.windows; ++i) {
        const int w = 480 + random.bounded(1920);
        const int h = 270 + random.bounded(1080);
        const int x = random.bounded(std::max(1, wall.width() - w));
        const int y = random.bounded(std::max(1, wall.height() - h));
        places.push_back({QRect(x, y, w, h), i % 64});
    }
    return places;
}

// The pointer wanders over the wall; every position is far from the press point.
std::vector<QPointF> dragPath(const Wall &wall, int moves)
{
    std::vector<QPointF> path;
    for (int i = 0; i < moves; ++i) {
        const double t = double(i) / moves;
        path.push_back(QPointF(600 + t * (wall.width() - 2600), 500 + 0.5 * t * std::max(0, wall.height() - 1700)
                                                                    + 300 * std::sin(t * 12)));
    }
    return path;
}

// Builds the wall on the canvas; returns the dragged window (on top, selected).
BenchWindow *buildCanvas(CountingCanvas *view, const Wall &wall)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    manager->cleanAll();
    view->setSceneSize(wall.width(), wall.height());
    view->setZoom(wall.zoom(), wall.zoom());
    for (int row = 0; row < wall.rows; ++row) {
        for (int column = 0; column < wall.columns; ++column) {
            const int cell = row * wall.columns + column;
            auto item = manager->createCanvasItem(UICanvasItemManager::ScreenNode, QString(), true);
            auto *tile = static_cast<UICanvasScreenItem *>(item.data());
            tile->setScreenMapInfo({cell, 0, cell, column * 1920, row * 1080, 1920, 1080, 1.0});
            tile->setPos(column * 1920, row * 1080);
            tile->setSize(1920, 1080);
        }
    }
    const std::vector<WindowPlace> places = windowPlaces(wall);
    for (size_t i = 0; i < places.size(); ++i) {
        auto item = manager->createCanvasItem(UICanvasItemManager::WindowNode, QString(), true);
        auto *window = static_cast<UICanvasWindowItem *>(item.data());
        NET_SDK::_WINDOW_INFO info;
        info.windowIndex = int(i);
        info.screenGroup = 0;
        info.source = places[i].source;
        info.x = places[i].rect.x();
        info.y = places[i].rect.y();
        info.w = places[i].rect.width();
        info.h = places[i].rect.height();
        window->setWindowInfo(info);
        window->setPos(places[i].rect.topLeft());
        window->setSize(places[i].rect.size());
        window->setZValue(int(i) + 1);
    }
    auto *dragged = new BenchWindow;
    QSharedPointer<UICanvasItemBase> draggedItem(dragged);
    dragged->getCurrentNode()->setNodeType(UICanvasItemManager::WindowNode);
    manager->addCanvasItem(draggedItem);
    NET_SDK::_WINDOW_INFO info;
    info.windowIndex = wall.windows;
    info.source = 5;
    dragged->setWindowInfo(info);
    dragged->setPos(100, 100);
    dragged->setSize(1920, 1080);
    dragged->setZValue(wall.windows + 10);
    view->cleanAllSelected();
    dragged->setSelected(true);
    return dragged;
}

// The same wall as plain rectangles: tiles with a white outline, windows filled.
QGraphicsRectItem *buildBare(QGraphicsView *view, QGraphicsScene *scene, const Wall &wall)
{
    scene->clear();
    scene->setSceneRect(0, 0, wall.width(), wall.height());
    scene->setBackgroundBrush(QColor(7, 77, 139));
    view->resetTransform();
    view->scale(wall.zoom(), wall.zoom());
    for (int row = 0; row < wall.rows; ++row) {
        for (int column = 0; column < wall.columns; ++column)
            scene->addRect(column * 1920, row * 1080, 1920, 1080, QPen(Qt::white));
    }
    const std::vector<WindowPlace> places = windowPlaces(wall);
    QRandomGenerator random(17);
    for (size_t i = 0; i < places.size(); ++i) {
        const QColor colour = QColor::fromHsl(1 + random.bounded(359), 1 + random.bounded(249), 40 + random.bounded(160));
        QGraphicsRectItem *item = scene->addRect(QRectF(QPointF(), places[i].rect.size()), Qt::NoPen, colour);
        item->setPos(places[i].rect.topLeft());
        item->setZValue(int(i) + 1);
    }
    QGraphicsRectItem *dragged = scene->addRect(0, 0, 1920, 1080, Qt::NoPen, QColor(200, 120, 40));
    dragged->setPos(100, 100);
    dragged->setZValue(wall.windows + 10);
    return dragged;
}

struct DragResult {
    Stats wall; // the moves after the first
    Stats cpu;
    double framesPerMove = 0;
    double repaintedShare = 0;
    double firstCpu = 0; // the first move of the drag
    double firstDragCpu = 0; // the first move of the short drag before it, on the canvas
    double wholeCpu = 0; // a repaint of the whole viewport, nothing changed
};

// Stats of the moves after the first; the first move is kept apart.
DragResult summarise(const std::vector<Frame> &frames, const FrameCounter &counter, qint64 pixelsBefore, QGraphicsView *view)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    int painted = 0;
    for (const Frame &frame : frames) {
        if (&frame != &frames.front()) {
            wall.push_back(frame.wallUs / 1000.0);
            cpu.push_back(frame.cpuUs / 1000.0);
        }
        painted += frame.frames;
    }
    DragResult result;
    result.firstCpu = frames.empty() ? 0 : frames.front().cpuUs / 1000.0;
    result.wall = stats(wall);
    result.cpu = stats(cpu);
    result.framesPerMove = frames.empty() ? 0 : double(painted) / frames.size();
    const double viewportPixels = double(view->viewport()->width()) * view->viewport()->height();
    result.repaintedShare = painted ? double(counter.pixels - pixelsBefore) / painted / viewportPixels : 0;
    return result;
}

// Time between timed frames, so each frame starts with the display's frame slot open.
constexpr int kFrameGapMs = 20;

DragResult dragCanvas(CountingCanvas *view, const Wall &wall, int moves)
{
    BenchWindow *dragged = buildCanvas(view, wall);
    idle(50);
    QWidget *viewport = view->viewport();
    const std::vector<QPointF> path = dragPath(wall, moves);
    // The short drag: the window ends 400 units right and down, still under the press point.
    const QPoint press = view->mapFromScene(QPointF(1000, 600));
    send(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    idle(kFrameGapMs);
    const QPoint shifted = view->mapFromScene(QPointF(1400, 1000));
    const double firstDragCpu =
        timedFrame(view, view->counter,
                   [&] { send(viewport, QEvent::MouseMove, shifted, Qt::NoButton, Qt::LeftButton); })
            .cpuUs
        / 1000.0;
    idle(kFrameGapMs);
    send(viewport, QEvent::MouseButtonRelease, shifted, Qt::LeftButton, Qt::NoButton);
    idle(kFrameGapMs);
    send(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    idle(kFrameGapMs);
    std::vector<Frame> frames;
    const qint64 pixels = view->counter.pixels;
    const int framesBefore = view->counter.frames;
    for (const QPointF &p : path) {
        const QPoint at = view->mapFromScene(p);
        frames.push_back(timedFrame(view, view->counter, [&] { send(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }));
        idle(kFrameGapMs);
    }
    Q_UNUSED(framesBefore)
    DragResult result = summarise(frames, view->counter, pixels, view);
    result.firstDragCpu = firstDragCpu;
    // Pictures of items not painted since they changed are drawn by a first repaint.
    timedFrame(view, view->counter, [&] { viewport->update(); });
    idle(kFrameGapMs);
    result.wholeCpu = timedFrame(view, view->counter, [&] { viewport->update(); }).cpuUs / 1000.0;
    idle(kFrameGapMs);
    send(viewport, QEvent::MouseButtonRelease, view->mapFromScene(path.back()), Qt::LeftButton, Qt::NoButton);
    Q_UNUSED(dragged)
    idle(kFrameGapMs);
    UICanvasItemManager::getCurrentCanvasManager()->cleanAll();
    return result;
}

DragResult dragBare(CountingBareView *view, QGraphicsScene *scene, const Wall &wall, int moves)
{
    QGraphicsRectItem *dragged = buildBare(view, scene, wall);
    idle(50);
    const std::vector<QPointF> path = dragPath(wall, moves);
    std::vector<Frame> frames;
    const qint64 pixels = view->counter.pixels;
    for (const QPointF &p : path) {
        frames.push_back(timedFrame(view, view->counter, [&] { dragged->setPos(p - QPointF(900, 500)); }));
        idle(kFrameGapMs);
    }
    DragResult result = summarise(frames, view->counter, pixels, view);
    result.wholeCpu = timedFrame(view, view->counter, [&] { view->viewport()->update(); }).cpuUs / 1000.0;
    idle(kFrameGapMs);
    scene->clear();
    return result;
}

struct FlowResult
{
    double framesPerSecond = 0;
    Stats gap;    // ms between two frames
    int late = 0; // gaps over 17 ms
    double busy = 0;
};

// Moves every 8 ms for `seconds` through `move(point)`; the frames the view paints meanwhile.
FlowResult runFlow(FrameCounter &counter, const Wall &wall, int seconds,
                   const std::function<void(const QPointF &)> &move)
{
    constexpr int kMoveMs = 8;
    const std::vector<QPointF> path = dragPath(wall, seconds * 1000 / kMoveMs);
    size_t next = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kMoveMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next < path.size())
            move(path[next++]);
    });
    move(path[next++]);
    idle(100);
    std::vector<qint64> stamps;
    counter.clock.start();
    counter.stamps = &stamps;
    const qint64 cpu = threadCpuNs();
    timer.start();
    while (next < path.size())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer.stop();
    const double wallNs = counter.clock.nsecsElapsed();
    const double cpuNs = threadCpuNs() - cpu;
    idle(50);
    counter.stamps = nullptr;
    FlowResult result;
    std::vector<double> gaps;
    for (size_t i = 1; i < stamps.size(); ++i) {
        gaps.push_back((stamps[i] - stamps[i - 1]) / 1e6);
        result.late += gaps.back() > 17.0 ? 1 : 0;
    }
    result.gap = stats(gaps);
    result.framesPerSecond = stamps.size() > 1 ? (stamps.size() - 1) / ((stamps.back() - stamps.front()) / 1e9) : 0;
    result.busy = cpuNs / wallNs;
    return result;
}

FlowResult flowCanvas(CountingCanvas *view, const Wall &wall, int seconds)
{
    buildCanvas(view, wall);
    idle(50);
    QWidget *viewport = view->viewport();
    send(viewport, QEvent::MouseButtonPress, view->mapFromScene(QPointF(1000, 600)), Qt::LeftButton, Qt::LeftButton);
    QPointF last;
    const FlowResult result = runFlow(view->counter, wall, seconds, [&](const QPointF &p) {
        last = p;
        send(viewport, QEvent::MouseMove, view->mapFromScene(p), Qt::NoButton, Qt::LeftButton);
    });
    send(viewport, QEvent::MouseButtonRelease, view->mapFromScene(last), Qt::LeftButton, Qt::NoButton);
    idle(kFrameGapMs);
    UICanvasItemManager::getCurrentCanvasManager()->cleanAll();
    return result;
}

FlowResult flowBare(CountingBareView *view, QGraphicsScene *scene, const Wall &wall, int seconds)
{
    QGraphicsRectItem *dragged = buildBare(view, scene, wall);
    idle(50);
    const FlowResult result =
        runFlow(view->counter, wall, seconds, [&](const QPointF &p) { dragged->setPos(p - QPointF(900, 500)); });
    scene->clear();
    return result;
}

struct LiveResult {
    double busy = 0;
    double repaintsPerSecond = 0;
    double picturesPerSecond = 0;
};

// Drives `deliver(i)` for eight streams at 25 pictures per second each, with their phases
// spread, for `seconds`; measures the GUI thread's CPU share and the frames painted.
LiveResult runLive(FrameCounter &counter, int seconds, const std::function<void(int)> &deliver)
{
    std::vector<std::unique_ptr<QTimer>> timers;
    int pictures = 0;
    for (int i = 0; i < 8; ++i) {
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(40);
        QObject::connect(timer.get(), &QTimer::timeout, [i, &pictures, &deliver] {
            deliver(i);
            ++pictures;
        });
        timers.push_back(std::move(timer));
    }
    for (int i = 0; i < 8; ++i)
        QTimer::singleShot(i * 5, timers[size_t(i)].get(), [timer = timers[size_t(i)].get()] { timer->start(); });
    idle(500);
    const int framesBefore = counter.frames;
    const int picturesBefore = pictures;
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu = threadCpuNs();
    idle(seconds * 1000);
    const double wallNs = clock.nsecsElapsed();
    const double cpuNs = threadCpuNs() - cpu;
    LiveResult result;
    result.busy = cpuNs / wallNs;
    result.repaintsPerSecond = (counter.frames - framesBefore) / (wallNs / 1e9);
    result.picturesPerSecond = (pictures - picturesBefore) / (wallNs / 1e9);
    for (auto &timer : timers)
        timer->stop();
    return result;
}

QImage pictureFor(const QSize &size, int stream, int serial)
{
    QImage image(size.expandedTo(QSize(16, 16)), QImage::Format_RGB32);
    image.fill(QColor::fromHsv((stream * 45 + serial * 7) % 360, 200, 200));
    return image;
}

LiveResult liveCanvas(CountingCanvas *view, const Wall &wall, int seconds)
{
    buildCanvas(view, wall);
    view->cleanAllSelected();
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    std::vector<std::unique_ptr<BenchRenderer>> renderers;
    QVector<QSize> sizes;
    const QStringList names = manager->getAllNodeNames();
    QList<UICanvasWindowItem *> windows;
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("WindowNode")))
            windows.append(static_cast<UICanvasWindowItem *>(manager->getCanvasItem(name).data()));
    }
    for (int i = 0; i < 8; ++i) {
        renderers.push_back(std::make_unique<BenchRenderer>());
        UICanvasWindowItem *window = windows.at((i * 37) % windows.size());
        window->setVideoRenderer(renderers.back().get());
    }
    idle(100);
    std::vector<int> serials(8, 0);
    const LiveResult result = runLive(view->counter, seconds, [&](int i) {
        BenchRenderer *renderer = renderers[size_t(i)].get();
        renderer->receiveFrame(Media::VideoFrame(pictureFor(renderer->shownSize(), i, serials[size_t(i)]++), QSize(1920, 1080), 0));
    });
    for (UICanvasWindowItem *window : qAsConst(windows))
        window->setVideoRenderer(nullptr);
    renderers.clear();
    manager->cleanAll();
    return result;
}

LiveResult liveBare(CountingBareView *view, QGraphicsScene *scene, const Wall &wall, int seconds)
{
    buildBare(view, scene, wall);
    const std::vector<WindowPlace> places = windowPlaces(wall);
    std::vector<BareImageItem *> items;
    for (int i = 0; i < 8; ++i) {
        const QRect place = places[size_t((i * 37) % places.size())].rect;
        auto *item = new BareImageItem(QRectF(place).adjusted(0, 20, -2, -12));
        item->setZValue((i * 37) % places.size() + 0.5);
        scene->addItem(item);
        items.push_back(item);
    }
    idle(100);
    std::vector<int> serials(8, 0);
    const double zoom = wall.zoom();
    const LiveResult result = runLive(view->counter, seconds, [&](int i) {
        const QSize size = (items[size_t(i)]->boundingRect().size() * zoom).toSize();
        items[size_t(i)]->setImage(pictureFor(size, i, serials[size_t(i)]++));
    });
    scene->clear();
    return result;
}

void runParts(CountingCanvas *view, const Wall &wall, int moves)
{
    BenchWindow *dragged = buildCanvas(view, wall);
    auto *bare = new QGraphicsRectItem(0, 0, 1920, 1080);
    view->scene()->addItem(bare);
    QWidget *viewport = view->viewport();
    send(viewport, QEvent::MouseButtonPress, view->mapFromScene(QPointF(1000, 600)), Qt::LeftButton, Qt::LeftButton);
    const std::vector<QPointF> path = dragPath(wall, moves);
    std::vector<double> moveUs, snapUs, budgetUs, plainUs, renderUs, bareUs;
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (const QPointF &p : path) {
        const QPoint at = view->mapFromScene(p);
        moveUs.push_back(elapsedUs([&] { send(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }));
    }
    for (const QPointF &p : path)
        snapUs.push_back(elapsedUs([&] { dragged->mouseMoveMoveOperator(p, dragged->mapFromScene(p)); }));
    // As in a drag: the window has moved since the last check.
    for (const QPointF &p : path) {
        dragged->setPos(p);
        budgetUs.push_back(elapsedUs([&] { UICanvasItemBase::checkLayerBudget(view->scene()); }));
    }
    volatile int sink = 0;
    const int plainRuns = std::max(10, moves / 4);
    for (int i = 0; i < plainRuns; ++i)
        plainUs.push_back(elapsedUs([&] { sink = sink + plainBudget(view->scene()); }));
    const int renders = std::max(10, moves / 10);
    for (int i = 0; i < renders; ++i) {
        dragged->setPos(path[size_t(i) % path.size()]);
        renderUs.push_back(elapsedUs([&] {
            QPainter painter(&frame);
            view->scene()->render(&painter, QRectF(frame.rect()), view->sceneRect());
        }));
    }
    for (const QPointF &p : path)
        bareUs.push_back(elapsedUs([&] { bare->setPos(p); }));
    send(viewport, QEvent::MouseButtonRelease, view->mapFromScene(path.back()), Qt::LeftButton, Qt::NoButton);
    delete bare;
    QCoreApplication::processEvents();

    const Stats m = stats(moveUs), s = stats(snapUs), b = stats(budgetUs), pl = stats(plainUs), r = stats(renderUs),
                x = stats(bareUs);
    std::printf("%9s %6d | %9.0f %9.0f | %9.0f %9.0f | %9.0f %9.0f | %9.0f %9.0f | %9.0f %9.0f | %7.1f %7.1f\n",
                qPrintable(wall.name()), wall.windows, m.median, m.p95, s.median, s.p95, b.median, b.p95, pl.median,
                pl.p95, r.median, r.p95, x.median, x.p95);
    std::fflush(stdout);
    UICanvasItemManager::getCurrentCanvasManager()->cleanAll();
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
}

} // namespace

int main(int argc, char **argv)
{
    int moves = 120;
    int liveSeconds = 10;
    int flowSeconds = 5;
    bool parts = false;
    QStringList wallList;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--viewport" && i + 1 < argc)
            g_gl = QByteArray(argv[++i]) == "gl";
        else if (arg == "--moves" && i + 1 < argc)
            moves = std::max(20, atoi(argv[++i]));
        else if (arg == "--flow-seconds" && i + 1 < argc)
            flowSeconds = std::max(0, atoi(argv[++i]));
        else if (arg == "--live-seconds" && i + 1 < argc)
            liveSeconds = std::max(0, atoi(argv[++i]));
        else if (arg == "--walls" && i + 1 < argc)
            wallList = QString::fromLatin1(argv[++i]).split(QLatin1Char(','));
        else if (arg == "--parts")
            parts = true;
        else if (arg.toInt() > 0)
            moves = std::max(20, arg.toInt());
    }
    if (!g_gl) {
        qputenv("TESSELLON_CANVAS_RASTER", "1");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qunsetenv("TESSELLON_CANVAS_RASTER");
    }
    QApplication app(argc, argv);

    UICanvasPortSource::setInputLookup([](int index) { return port(index, true); });
    UICanvasPortSource::setOutputLookup([](int index) { return port(index, false); });

    CountingCanvas canvas;
    canvas.resize(1900, 1100);
    canvas.show();
    CountingBareView bare;
    useGlViewport(&bare);
    QGraphicsScene bareScene;
    bare.setScene(&bareScene);
    bare.resize(1900, 1100);
    bare.show();
    idle(200);

    const char *viewportName = g_gl ? "OpenGL (QOpenGLWidget)" : "raster";
    std::printf("canvas frame cost, %s viewport, view %dx%d, platform %s\n", viewportName, canvas.viewport()->width(),
                canvas.viewport()->height(), qPrintable(QGuiApplication::platformName()));
    std::printf("machine load (1, 5, 15 min): %s\n", qPrintable(loadAverage()));
    std::printf("\n1. window drag: move event + the repaint it causes, %d moves per case (wall fitted into the view)\n", moves);
    std::printf(
        "   ms: wall-time median / p95 / max and GUI-thread CPU median / max of the moves after the first; frames per\n"
        "   move; share of the viewport repainted; GUI-thread CPU of the first move (on the canvas the budget marks\n"
        "   appear there; the drag comes after a short one) and of a repaint of the whole viewport\n");
    std::printf("%7s %5s | %-68s | %-62s | %s\n", "wall", "wins", "canvas", "bare QGraphicsView, plain rects", "ratio");
    std::printf("%7s %5s | %6s %6s %6s %6s %6s %4s %4s %6s %6s | %6s %6s %6s %6s %6s %4s %4s %6s | %s\n", "", "",
                "median", "p95", "max", "cpu", "cpumax", "fr", "area", "first", "whole", "median", "p95", "max", "cpu",
                "cpumax", "fr", "area", "whole", "canvas/bare");

    QList<Wall> walls{{5, 2, 125}, {8, 8, 64}, {8, 8, 256}, {8, 8, 1000}, {12, 12, 256}};
    if (!wallList.isEmpty()) {
        // "8x8/1000": columns x rows / windows.
        walls.clear();
        for (const QString &spec : qAsConst(wallList)) {
            const QStringList sides = spec.section(QLatin1Char('/'), 0, 0).split(QLatin1Char('x'));
            if (sides.size() == 2)
                walls.append({sides[0].toInt(), sides[1].toInt(), spec.section(QLatin1Char('/'), 1, 1).toInt()});
        }
    }
    QHash<QString, DragResult> canvasResults;
    QHash<QString, DragResult> bareResults;
    for (const Wall &wall : walls) {
        const DragResult c = dragCanvas(&canvas, wall, moves);
        const DragResult b = dragBare(&bare, &bareScene, wall, moves);
        canvasResults.insert(QStringLiteral("%1/%2").arg(wall.name()).arg(wall.windows), c);
        bareResults.insert(QStringLiteral("%1/%2").arg(wall.name()).arg(wall.windows), b);
        std::printf(
            "%7s %5d | %6.2f %6.2f %6.2f %6.2f %6.2f %4.2f %3.0f%% %6.2f %6.2f | %6.2f %6.2f %6.2f %6.2f %6.2f %4.2f "
            "%3.0f%% %6.2f | %5.1f\n",
            qPrintable(wall.name()), wall.windows, c.wall.median, c.wall.p95, c.wall.max, c.cpu.median, c.cpu.max,
            c.framesPerMove, 100 * c.repaintedShare, c.firstCpu, c.wholeCpu, b.wall.median, b.wall.p95, b.wall.max,
            b.cpu.median, b.cpu.max, b.framesPerMove, 100 * b.repaintedShare, b.wholeCpu,
            b.wall.median > 0 ? c.wall.median / b.wall.median : 0.0);
        std::fflush(stdout);
    }

    std::printf("\n2. continuous drag: a move every 8 ms (125 Hz pointer) for %d s; frames per second, gap between "
                "frames in ms\n",
                flowSeconds);
    std::printf("   (median / p99 / max), frames more than 17 ms after the previous one, GUI thread busy share\n");
    std::printf("%7s %5s | %-40s | %-40s\n", "wall", "wins", "canvas", "bare QGraphicsView, plain rects");
    std::printf("%7s %5s | %5s %6s %6s %6s %4s %6s | %5s %6s %6s %6s %4s %6s\n", "", "", "fps", "median", "p99", "max",
                ">17", "busy", "fps", "median", "p99", "max", ">17", "busy");
    QHash<int, FlowResult> flowResults;
    for (const Wall &wall : flowSeconds > 0 ? QList<Wall>{{8, 8, 256}, {8, 8, 1000}} : QList<Wall>()) {
        const FlowResult c = flowCanvas(&canvas, wall, flowSeconds);
        const FlowResult b = flowBare(&bare, &bareScene, wall, flowSeconds);
        flowResults.insert(wall.windows, c);
        std::printf("%7s %5d | %5.1f %6.2f %6.2f %6.2f %4d %5.0f%% | %5.1f %6.2f %6.2f %6.2f %4d %5.0f%%\n",
                    qPrintable(wall.name()), wall.windows, c.framesPerSecond, c.gap.median, c.gap.p99, c.gap.max,
                    c.late, 100 * c.busy, b.framesPerSecond, b.gap.median, b.gap.p99, b.gap.max, b.late, 100 * b.busy);
        std::fflush(stdout);
    }

    std::printf("\n3. live pictures: 8 renderers x 25 pictures/s on an 8x8 wall with 256 windows, %d s\n", liveSeconds);
    std::printf("%-34s %10s %12s %12s\n", "", "GUI busy", "repaints/s", "pictures/s");
    const Wall liveWall{8, 8, 256};
    LiveResult lc;
    if (liveSeconds > 0) {
        lc = liveCanvas(&canvas, liveWall, liveSeconds);
        std::printf("%-34s %9.1f%% %12.1f %12.1f\n", "canvas", 100 * lc.busy, lc.repaintsPerSecond,
                    lc.picturesPerSecond);
        const LiveResult lb = liveBare(&bare, &bareScene, liveWall, liveSeconds);
        std::printf("%-34s %9.1f%% %12.1f %12.1f\n", "bare QGraphicsView, plain rects", 100 * lb.busy,
                    lb.repaintsPerSecond, lb.picturesPerSecond);
    }
    std::fflush(stdout);

    const DragResult b1000 = bareResults.value(QStringLiteral("8x8/1000"));
    const DragResult g256 = canvasResults.value(QStringLiteral("8x8/256"));
    const DragResult g64 = canvasResults.value(QStringLiteral("8x8/64"));
    const DragResult g1000 = canvasResults.value(QStringLiteral("8x8/1000"));
    std::printf("\ngoals (%s viewport%s):\n", viewportName, g_gl ? "; informative, the goals are judged on raster" : "");
    std::printf("  8x8, 256 windows, move + repaint < 8 ms:         %6.2f ms  %s\n", g256.wall.median, verdict(g256.wall.median < 8));
    std::printf("  8x8, 1000 windows, move + repaint < 16 ms:       %6.2f ms  %s\n", g1000.wall.median, verdict(g1000.wall.median < 16));
    std::printf("  live, GUI thread busy < 50 %%:                     %6.1f %%  %s\n", 100 * lc.busy, verdict(lc.busy < 0.5));
    std::printf("  live, at most one repaint per picture interval:  %6.1f/s (interval 40 ms: <= 25/s)  %s\n",
                lc.repaintsPerSecond, verdict(lc.repaintsPerSecond <= 25.5));
    const FlowResult f1000 = flowResults.value(1000);
    std::printf("  8x8, 1000 windows, every move + repaint within a 60 Hz frame (CPU max < 16.7 ms): %6.2f ms  %s\n",
                g1000.cpu.max, verdict(g1000.cpu.max < 16.7));
    std::printf(
        "  8x8, 1000 windows, the first move of a drag (budget marks appear on every tile) within a 60 Hz frame:"
        " %6.2f ms  %s\n",
        g1000.firstCpu, verdict(g1000.firstCpu < 16.7));
    std::printf(
        "    (the first move of the first drag after the wall was built, with the tally's first pairing and the name\n"
        "     sort: %.2f ms; a repaint of the whole viewport: canvas %.2f ms, bare view %.2f ms)\n",
        g1000.firstDragCpu, g1000.wholeCpu, b1000.wholeCpu);
    std::printf(
        "  8x8, 1000 windows, continuous drag, no gap over 17 ms: %d late of %.0f frames/s, longest %.2f ms  %s\n",
        f1000.late, f1000.framesPerSecond, f1000.gap.max, verdict(f1000.late == 0));
    const double growth = g64.cpu.median > 0 ? (g1000.cpu.median / g64.cpu.median) : 0;
    std::printf("  growth 64 -> 1000 windows (x15.6) no worse than linear: CPU x%.1f  %s\n", growth,
                verdict(growth <= 1000.0 / 64.0));

    std::printf("machine load (1, 5, 15 min): %s\n", qPrintable(loadAverage()));

    if (parts) {
        std::printf("\n4. parts of one move event, microseconds (median p95)\n");
        std::printf("%9s %6s | %19s | %19s | %19s | %19s | %19s | %15s\n", "wall", "wins", "move event", "snapping",
                    "budget check, moved", "plain per-tile check", "render (QImage)", "bare setPos");
        for (int side : {4, 8, 12}) {
            for (int windows : {0, 64, 256, 1000})
                runParts(&canvas, Wall{side, side, windows}, moves);
        }
    }
    return 0;
}
