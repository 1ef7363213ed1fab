// Cost of one mouse-move event of a window drag on the layout canvas (raster viewport), for
// walls of 4x4, 8x8 and 12x12 screens of 1920x1080 with 0 to 1000 windows. Besides the whole
// move event it times the parts apart (the window's snapping, the layer budget check, a
// repaint through scene->render into a QImage, and for comparison the budget rule counted with a
// collision query per tile) and, on the same scene, a bare
// QGraphicsRectItem::setPos per move. Prints median and p95 in microseconds.
//
//   bench_CanvasDrag [moves per case, default 200]

#include "UICanvasItemManager.h"
#include "UICanvasPortSource.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include "NDNodeBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Exposes the window's move hook so the snapping can be timed without the rest of the event.
class BenchWindow : public UICanvasWindowItem
{
public:
    using UICanvasWindowItem::mouseMoveMoveOperator;
    QPointF pressScenePos() const { return m_pressScenePos; }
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

void runCase(UICanvasView *view, int side, int windows, int moves)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    manager->cleanAll();
    const int wallW = side * 1920;
    const int wallH = side * 1080;
    view->setSceneSize(wallW, wallH);
    // Fit the wall into the viewport, as the pages do.
    const double zoom = std::min(1800.0 / wallW, 1000.0 / wallH);
    view->setZoom(zoom, zoom);

    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int cell = row * side + column;
            auto item = manager->createCanvasItem(UICanvasItemManager::ScreenNode, QString(), true);
            auto *tile = static_cast<UICanvasScreenItem *>(item.data());
            tile->setScreenMapInfo({cell, 0, cell, column * 1920, row * 1080, 1920, 1080, 1.0});
            tile->setPos(column * 1920, row * 1080);
            tile->setSize(1920, 1080);
        }
    }
    QRandomGenerator random(side * 7919 + windows);
    for (int i = 0; i < windows; ++i) {
        auto item = manager->createCanvasItem(UICanvasItemManager::WindowNode, QString(), true);
        auto *window = static_cast<UICanvasWindowItem *>(item.data());
        NET_SDK::_WINDOW_INFO info;
        info.windowIndex = i;
        info.screenGroup = 0;
        info.source = i % 64;
        window->setWindowInfo(info);
        const int w = 480 + random.bounded(1920);
        const int h = 270 + random.bounded(1080);
        window->setPos(random.bounded(std::max(1, wallW - w)), random.bounded(std::max(1, wallH - h)));
        window->setSize(w, h);
        window->setZValue(i + 1);
    }

    // The dragged window, on top of the others.
    auto *dragged = new BenchWindow;
    QSharedPointer<UICanvasItemBase> draggedItem(dragged);
    dragged->getCurrentNode()->setNodeType(UICanvasItemManager::WindowNode);
    manager->addCanvasItem(draggedItem);
    NET_SDK::_WINDOW_INFO info;
    info.windowIndex = windows;
    info.source = 5;
    dragged->setWindowInfo(info);
    dragged->setPos(100, 100);
    dragged->setSize(1920, 1080);
    dragged->setZValue(windows + 10);
    view->cleanAllSelected();
    dragged->setSelected(true);

    auto *bare = new QGraphicsRectItem(0, 0, 1920, 1080);
    view->scene()->addItem(bare);

    QWidget *viewport = view->viewport();
    const QPointF grab(1000, 600);
    send(viewport, QEvent::MouseButtonPress, view->mapFromScene(grab), Qt::LeftButton, Qt::LeftButton);

    // The pointer wanders over the wall; every position is far from the press point.
    std::vector<QPointF> path;
    for (int i = 0; i < moves; ++i) {
        const double t = double(i) / moves;
        path.push_back(QPointF(600 + t * (wallW - 2600), 500 + 0.5 * t * (wallH - 1700) + 300 * std::sin(t * 12)));
    }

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

    const Stats m = stats(moveUs), s = stats(snapUs), b = stats(budgetUs), pl = stats(plainUs), r = stats(renderUs),
                x = stats(bareUs);
    std::printf("%5dx%-3d %6d | %9.0f %9.0f | %9.0f %9.0f | %9.0f %9.0f | %9.0f %9.0f | %9.0f %9.0f | %7.1f %7.1f\n",
                side, side, windows, m.median, m.p95, s.median, s.p95, b.median, b.p95, pl.median, pl.p95, r.median,
                r.p95, x.median, x.p95);
    std::fflush(stdout);
    manager->cleanAll();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("TESSELLON_CANVAS_RASTER", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(20, atoi(argv[1])) : 200;

    UICanvasPortSource::setInputLookup([](int index) { return port(index, true); });
    UICanvasPortSource::setOutputLookup([](int index) { return port(index, false); });

    UICanvasView view;
    view.resize(1900, 1100);
    view.show();
    QApplication::processEvents();

    std::printf("window drag on the canvas, %d moves per case, microseconds (median p95)\n", moves);
    std::printf("%9s %6s | %19s | %19s | %19s | %19s | %19s | %15s\n", "wall", "wins", "move event", "snapping",
                "budget check", "plain per-tile check", "render (QImage)", "bare setPos");
    for (int side : {4, 8, 12}) {
        for (int windows : {0, 64, 256, 1000})
            runCase(&view, side, windows, moves);
    }
    return 0;
}
