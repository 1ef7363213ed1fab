// Frame cost of the layout canvas, beside a bare QGraphicsView of plain rectangles of the same
// count in the same run.
//
// 1. Drag: one mouse move of a window drag plus the repaint it causes, timed from the move
//    event until the viewport has painted the frame (and, on the OpenGL viewport, until the GL
//    work has finished). Walls of 1920x1080 screens fitted into the view as the pages do.
//    Columns: wall time median and p95 in ms, GUI-thread CPU time median in ms, frames painted
//    per move, share of the viewport repainted per frame.
// 2. Live pictures: eight window items whose renderers receive 25 pictures per second each on
//    an 8 x 8 wall with 256 windows: GUI-thread busy share and repaints per second.
// 3. With --parts: the parts of a move event (snapping, budget check, the budget rule counted
//    with a collision query per tile, a scene render into a QImage, a bare setPos), in us.
//
//   bench_CanvasDrag [--viewport raster|gl] [--moves N] [--live-seconds S] [--parts]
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

// Counts the frames a view paints and the pixels they cover.
struct FrameCounter {
    int frames = 0;
    qint64 pixels = 0;
    void count(const QPaintEvent *event)
    {
        ++frames;
        for (const QRect &rect : event->region())
            pixels += qint64(rect.width()) * rect.height();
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
};

Stats stats(std::vector<double> samples)
{
    Stats result;
    if (samples.empty())
        return result;
    std::sort(samples.begin(), samples.end());
    result.median = samples[samples.size() / 2];
    result.p95 = samples[std::min(samples.size() - 1, size_t(samples.size() * 0.95))];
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
    Stats wall;
    Stats cpu;
    double framesPerMove = 0;
    double repaintedShare = 0;
};

DragResult summarise(const std::vector<Frame> &frames, const FrameCounter &counter, qint64 pixelsBefore, QGraphicsView *view)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    int painted = 0;
    for (const Frame &frame : frames) {
        wall.push_back(frame.wallUs / 1000.0);
        cpu.push_back(frame.cpuUs / 1000.0);
        painted += frame.frames;
    }
    DragResult result;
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
    send(viewport, QEvent::MouseButtonPress, view->mapFromScene(QPointF(1000, 600)), Qt::LeftButton, Qt::LeftButton);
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
    for (size_t i = 0; i < path.size(); ++i)
        budgetUs.push_back(elapsedUs([&] { UICanvasItemBase::checkLayerBudget(view->scene()); }));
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

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
}

} // namespace

int main(int argc, char **argv)
{
    int moves = 120;
    int liveSeconds = 10;
    bool parts = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--viewport" && i + 1 < argc)
            g_gl = QByteArray(argv[++i]) == "gl";
        else if (arg == "--moves" && i + 1 < argc)
            moves = std::max(20, atoi(argv[++i]));
        else if (arg == "--live-seconds" && i + 1 < argc)
            liveSeconds = std::max(1, atoi(argv[++i]));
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
    std::printf("\n1. window drag: move event + the repaint it causes, %d moves per case (wall fitted into the view)\n", moves);
    std::printf("   ms: wall-time median / p95, GUI-thread CPU median; frames per move; share of the viewport repainted\n");
    std::printf("%7s %5s | %-38s | %-38s | %s\n", "wall", "wins", "canvas", "bare QGraphicsView, plain rects", "ratio");
    std::printf("%7s %5s | %7s %7s %7s %5s %7s | %7s %7s %7s %5s %7s | %s\n", "", "", "median", "p95", "cpu", "fr",
                "area", "median", "p95", "cpu", "fr", "area", "canvas/bare");

    const QList<Wall> walls{{5, 2, 125}, {8, 8, 64}, {8, 8, 256}, {8, 8, 1000}, {12, 12, 256}};
    QHash<QString, DragResult> canvasResults;
    for (const Wall &wall : walls) {
        const DragResult c = dragCanvas(&canvas, wall, moves);
        const DragResult b = dragBare(&bare, &bareScene, wall, moves);
        canvasResults.insert(QStringLiteral("%1/%2").arg(wall.name()).arg(wall.windows), c);
        std::printf("%7s %5d | %7.2f %7.2f %7.2f %5.2f %6.0f%% | %7.2f %7.2f %7.2f %5.2f %6.0f%% | %5.1f\n",
                    qPrintable(wall.name()), wall.windows, c.wall.median, c.wall.p95, c.cpu.median, c.framesPerMove,
                    100 * c.repaintedShare, b.wall.median, b.wall.p95, b.cpu.median, b.framesPerMove,
                    100 * b.repaintedShare, b.wall.median > 0 ? c.wall.median / b.wall.median : 0.0);
        std::fflush(stdout);
    }

    std::printf("\n2. live pictures: 8 renderers x 25 pictures/s on an 8x8 wall with 256 windows, %d s\n", liveSeconds);
    std::printf("%-34s %10s %12s %12s\n", "", "GUI busy", "repaints/s", "pictures/s");
    const Wall liveWall{8, 8, 256};
    const LiveResult lc = liveCanvas(&canvas, liveWall, liveSeconds);
    std::printf("%-34s %9.1f%% %12.1f %12.1f\n", "canvas", 100 * lc.busy, lc.repaintsPerSecond, lc.picturesPerSecond);
    const LiveResult lb = liveBare(&bare, &bareScene, liveWall, liveSeconds);
    std::printf("%-34s %9.1f%% %12.1f %12.1f\n", "bare QGraphicsView, plain rects", 100 * lb.busy, lb.repaintsPerSecond,
                lb.picturesPerSecond);
    std::fflush(stdout);

    const DragResult g256 = canvasResults.value(QStringLiteral("8x8/256"));
    const DragResult g64 = canvasResults.value(QStringLiteral("8x8/64"));
    const DragResult g1000 = canvasResults.value(QStringLiteral("8x8/1000"));
    std::printf("\ngoals (%s viewport%s):\n", viewportName, g_gl ? "; informative, the goals are judged on raster" : "");
    std::printf("  8x8, 256 windows, move + repaint < 8 ms:         %6.2f ms  %s\n", g256.wall.median, verdict(g256.wall.median < 8));
    std::printf("  8x8, 1000 windows, move + repaint < 16 ms:       %6.2f ms  %s\n", g1000.wall.median, verdict(g1000.wall.median < 16));
    std::printf("  live, GUI thread busy < 50 %%:                     %6.1f %%  %s\n", 100 * lc.busy, verdict(lc.busy < 0.5));
    std::printf("  live, at most one repaint per picture interval:  %6.1f/s (interval 40 ms: <= 25/s)  %s\n",
                lc.repaintsPerSecond, verdict(lc.repaintsPerSecond <= 25.5));
    const double growth = g64.cpu.median > 0 ? (g1000.cpu.median / g64.cpu.median) : 0;
    std::printf("  growth 64 -> 1000 windows (x15.6) no worse than linear: CPU x%.1f  %s\n", growth,
                verdict(growth <= 1000.0 / 64.0));

    if (parts) {
        std::printf("\n3. parts of one move event, microseconds (median p95)\n");
        std::printf("%9s %6s | %19s | %19s | %19s | %19s | %19s | %15s\n", "wall", "wins", "move event", "snapping",
                    "budget check", "plain per-tile check", "render (QImage)", "bare setPos");
        for (int side : {4, 8, 12}) {
            for (int windows : {0, 64, 256, 1000})
                runParts(&canvas, Wall{side, side, windows}, moves);
        }
    }
    return 0;
}
