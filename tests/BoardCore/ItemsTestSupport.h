/*
 * Gives the canvas item tests ways to look at a scene and to act on it. Pictures of the scene are
 * rendered into an image whose pixels are then compared or counted within a tolerance. Drags are
 * built from rows of model data and sent straight to the scene as events, without a view, and
 * context menus are read by a timer while they are open. buildWall fills a manager with a fixed
 * set of items, so its coordinates and the order of its steps matter to tests that check
 * positions.
 */
#pragma once

#include "CanvasTestSupport.h"

#include "UICanvasEllipseItem.h"
#include "UICanvasItemManager.h"
#include "UICanvasPathItem.h"
#include "UICanvasRectItem.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasWindowItem.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QApplication>
#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>
#include <memory>

// Helpers of the canvas item suites: scene pictures, item-model drags and context menus.
namespace ItemsTest {

// The scene area `source` rendered into an image of `scale` times its size.
inline QImage render(QGraphicsScene *scene, const QRectF &source, double scale = 1.0)
{
    // The size is rounded to whole pixels: an area of 480 x 270 at scale 0.5 gives 240 x 135.
    QImage image(QSize(qRound(source.width() * scale), qRound(source.height() * scale)), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill gives every spot the scene leaves unpainted
    // a known colour.
    image.fill(Qt::black);
    QPainter painter(&image);
    scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), source);
    // The painter must let go of the image before it is handed out.
    painter.end();
    return image;
}

// The whole scene rectangle at 1:1, so image pixels are scene units.
inline QImage renderScene(QGraphicsScene *scene)
{
    // Pixel (0, 0) is the top left corner of the scene rectangle, so pixel and scene coordinates
    // are equal only when that rectangle starts at the origin.
    return render(scene, scene->sceneRect());
}

// Each channel is compared on its own and alpha is ignored. With the default tolerance (100, 100,
// 100) matches (103, 97, 100) but not (104, 100, 100).
inline bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline QColor pixel(const QImage &image, int x, int y)
{
    // The point must lie inside the image; the counting helpers clip their area first for this
    // reason. The colour comes back opaque, because this QColor constructor drops alpha.
    return QColor(image.pixel(x, y));
}

// Number of pixels of the colour within `area`.
inline int countColour(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 8)
{
    int count = 0;
    // An area wholly outside the image becomes an empty rectangle whose bottom is above its top,
    // so the loops don't run and the count is 0. The loops include bottom() and right(), which in
    // QRect are the last pixels inside.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (near(pixel(image, x, y), colour, tolerance))
                ++count;
        }
    }
    return count;
}

// Pixels that are clearly green (also a green line blended over a white frame).
inline int countGreenish(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor c = pixel(image, x, y);
            // Pure green blended half over white is about (127, 255, 127) and counts, as green
            // leads by 128. White has no lead, and a dark green of (0, 128, 0) is not bright
            // enough.
            if (c.green() > 150 && c.green() - c.red() > 60 && c.green() - c.blue() > 60)
                ++count;
        }
    }
    return count;
}

// The data of one list item, keyed by item role.
struct Row {
    QMap<int, QVariant> roles;
};

inline Row row(const QVariant &index, const QString &kind)
{
    Row r;
    // 256 is Qt::UserRole, the first role Qt leaves to applications; the next two follow it.
    r.roles.insert(256, index);
    r.roles.insert(257, kind);
    return r;
}

inline Row row(const QVariant &index, const QString &kind, const QVariant &extra)
{
    Row r = row(index, kind);
    r.roles.insert(258, extra);
    return r;
}

// The drag payload that a list of these rows makes in the standard item model.
inline std::unique_ptr<QMimeData> payload(const QList<Row> &rows)
{
    // The model can be local because mimeData writes the items' data into the payload. For an
    // empty list Qt returns no payload, so the result is then null.
    QStandardItemModel model;
    QModelIndexList indexes;
    for (int i = 0; i < rows.size(); ++i) {
        auto *item = new QStandardItem;
        for (auto it = rows.at(i).roles.constBegin(); it != rows.at(i).roles.constEnd(); ++it)
            item->setData(it.value(), it.key());
        // The model takes ownership of the item here, and only now does row i exist for the index
        // below.
        model.appendRow(item);
        indexes.append(model.index(i, 0));
    }
    return std::unique_ptr<QMimeData>(model.mimeData(indexes));
}

// What a simulated drag led to. enterAccepted is taken from the move event, not from the enter
// event, and the action keeps its default until a drop is sent.
struct DropResult {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

inline void sendDrag(QGraphicsScene *scene, QWidget *source, QEvent::Type type, const QPointF &at,
                     const QMimeData *mime, DropResult &result)
{
    QGraphicsSceneDragDropEvent event(type);
    event.setScenePos(at);
    // There is no view to map through, so the screen position is just the scene position rounded.
    event.setScreenPos(at.toPoint());
    event.setMimeData(mime);
    event.setSource(source);
    event.setButtons(Qt::LeftButton);
    event.setPossibleActions(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    event.setProposedAction(Qt::CopyAction);
    // The drop starts out as a copy, so an action of CopyAction alone doesn't show that anything
    // took it; dropAccepted has to be read with it.
    event.setDropAction(Qt::CopyAction);
    // Cleared beforehand so that an accepted event shows a decision made during delivery.
    event.setAccepted(false);
    QApplication::sendEvent(scene, &event);
    // Qt's scene accepts a drag-enter by itself and asks the item under the point only on a move,
    // so the move gives the useful answer.
    if (type == QEvent::GraphicsSceneDragMove)
        result.enterAccepted = event.isAccepted();
    if (type == QEvent::GraphicsSceneDrop) {
        result.dropAccepted = event.isAccepted();
        result.action = event.dropAction();
    }
}

// Drags the payload over the scene point and drops it there.
inline DropResult drop(QGraphicsScene *scene, QWidget *source, const QPointF &at, const QMimeData *mime)
{
    DropResult result;
    // The order matters: the enter resets the scene's drag state, the move picks the item under
    // the point, and the drop goes to that item.
    sendDrag(scene, source, QEvent::GraphicsSceneDragEnter, at, mime, result);
    sendDrag(scene, source, QEvent::GraphicsSceneDragMove, at, mime, result);
    sendDrag(scene, source, QEvent::GraphicsSceneDrop, at, mime, result);
    return result;
}

// Drags the payload over the scene point and leaves without dropping.
inline bool hover(QGraphicsScene *scene, QWidget *source, const QPointF &at, const QMimeData *mime)
{
    // No leave event is sent here, so the scene still regards the drag as being over the item
    // until leave() is called.
    DropResult result;
    sendDrag(scene, source, QEvent::GraphicsSceneDragEnter, at, mime, result);
    sendDrag(scene, source, QEvent::GraphicsSceneDragMove, at, mime, result);
    return result.enterAccepted;
}

inline void leave(QGraphicsScene *scene, QWidget *source, const QPointF &at, const QMimeData *mime)
{
    // Only needed to satisfy sendDrag, which doesn't fill it for a leave event.
    DropResult result;
    sendDrag(scene, source, QEvent::GraphicsSceneDragLeave, at, mime, result);
}

// A copy of an action's state, so that it can be checked after the menu is gone.
struct MenuEntry {
    QString text;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
};

// Opens the context menu of the item at the scene point, reads its visible entries and
// triggers the one named `choose` (none when empty) before the menu closes.
inline QList<MenuEntry> contextMenu(QGraphicsScene *scene, const QPointF &at, const QString &choose = QString())
{
    QList<MenuEntry> entries;
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    // A menu run with exec() blocks sendEvent below in its own event loop. The timer still fires
    // inside that loop, which is how the menu gets read and closed.
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Ticks before the menu appears do nothing, and after the first menu has been read later
        // ones are ignored.
        if (!menu || seen)
            return;
        seen = true;
        QAction *chosen = nullptr;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (!action->isVisible())
                continue;
            entries.append({action->text(), action->isEnabled(), action->isCheckable(), action->isChecked()});
            if (action->text() == choose)
                chosen = action;
        }
        // The menu is closed before the action is triggered, so whatever the action opens doesn't
        // compete with an open popup. A disabled entry is listed but not triggered.
        menu->close();
        if (chosen && chosen->isEnabled())
            chosen->trigger();
    });
    // Has to run before the event is sent, since sendEvent may not return until the menu closes.
    poll.start();
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScenePos(at);
    event.setScreenPos(at.toPoint());
    event.setReason(QGraphicsSceneContextMenuEvent::Mouse);
    QApplication::sendEvent(scene, &event);
    poll.stop();
    // Empty if no menu was seen while the event was handled.
    return entries;
}

template<typename T>
T *make(UICanvasItemManager *manager, UICanvasItemManager::CanvasItemType type)
{
    // The cast is unchecked, so T must be the class the manager creates for this type.
    auto *item = static_cast<T *>(manager->createCanvasItem(type, QString(), true).data());
    // Items start out unselected, so that a test decides for itself what is selected.
    item->setSelected(false);
    return item;
}

// An 8 x 8 wall of 480 x 270 screens (the canvas must be 3840 x 2160) with windows, a limited
// screen, a caption and drawing items; the second window is selected and being dragged, so
// that its buttons and guides show. Returns that window.
inline UICanvasWindowItem *buildWall(UICanvasItemManager *manager, CanvasTest::Ports &ports)
{
    // One output and one input for each of the 64 screens. Inputs 0, 3, 6 and so on are of the 4K
    // type, the rest plain HDMI.
    for (int port = 0; port < 64; ++port) {
        ports.addOutput(port, NET_SDK::HDMI);
        ports.addInput(port, port % 3 == 0 ? NET_SDK::HDMI_4K60 : NET_SDK::HDMI);
    }
    // Comes after the loop because addInput sets the signal to true. Input 2 is the source of the
    // third window below.
    ports.inputs[2].signal = false;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            auto *tile = make<UICanvasScreenItem>(manager, UICanvasItemManager::ScreenNode);
            // Cells count row by row: row 1, column 1 is cell 9 and sits at (480, 270).
            const int cell = row * 8 + column;
            tile->setScreenMapInfo({cell, 0, cell, column * 480, row * 270, 480, 270, 1.0});
            tile->setPos(column * 480, row * 270);
            tile->setSize(480, 270);
        }
    }
    // Needs the tiles to exist already, as the item is fetched by name.
    static_cast<UICanvasScreenItem *>(manager->getCanvasItem("ScreenNode_9").data())->setResourceLimited(true);
    // The second window fits the grid exactly, covering columns 2 and 3 of rows 1 and 2; the
    // others cut across screen edges. The third overlaps the second between x 960 and 1100 and y
    // 700 and 810.
    const QRect windows[] = {{100, 80, 700, 400}, {960, 270, 960, 540}, {300, 700, 800, 420}, {2400, 300, 1000, 700}};
    for (int i = 0; i < 4; ++i) {
        auto *window = make<UICanvasWindowItem>(manager, UICanvasItemManager::WindowNode);
        NET_SDK::_WINDOW_INFO info;
        info.windowIndex = i;
        info.source = i;
        info.cropIndex = i == 1 ? 0 : -1;
        info.x = windows[i].x();
        info.y = windows[i].y();
        info.w = windows[i].width();
        info.h = windows[i].height();
        window->setWindowInfo(info);
        // Position and size are given both in the record and on the item, and the two must agree.
        window->setPos(windows[i].topLeft());
        window->setSize(windows[i].size());
        // Windows get the levels 2 to 5 in order, so a later one lies over an earlier one and all
        // stay below the caption and drawings at 20.
        window->setZValue(i + 2);
    }
    auto *caption = make<UICanvasTextItem>(manager, UICanvasItemManager::TextNode);
    NET_SDK::_SCREEN_OSD_INFO osd;
    osd.content = QStringLiteral("欢迎光临 Tessellon");
    osd.transparent = false;
    osd.foreground = Qt::yellow;
    osd.background = QColor(150, 0, 0);
    osd.font = QApplication::font();
    osd.font.setPointSize(72);
    osd.font.setUnderline(true);
    // The caption's place is given only through this record; no setPos or setSize follows as for
    // the other items.
    osd.x = 1200;
    osd.y = 1800;
    osd.w = 1000;
    osd.h = 150;
    caption->setScreenOSDInfo(osd);
    caption->setZValue(20);
    auto *rect = make<UICanvasRectItem>(manager, UICanvasItemManager::RectNode);
    rect->setPos(2500, 1300);
    rect->setSize(300, 200);
    rect->getCurrentNode()->getAttribute("outlineWidth")->setValue(QVariant(8), false);
    rect->getCurrentNode()->getAttribute("outlineColor")->setValue(QVariant(QColor(Qt::cyan)), false);
    rect->setZValue(20);
    auto *ellipse = make<UICanvasEllipseItem>(manager, UICanvasItemManager::EllipseNode);
    ellipse->setPos(2900, 1300);
    ellipse->setSize(400, 240);
    ellipse->getCurrentNode()->getAttribute("bFillColor")->setValue(QVariant(true), false);
    ellipse->setZValue(20);
    auto *path = make<UICanvasPathItem>(manager, UICanvasItemManager::PathNode);
    // With the item at the origin, the points below can be written as scene coordinates.
    path->setPos(0, 0);
    path->setStartPos(QPointF(2500, 1700));
    path->addPoint(QPointF(2700, 1820));
    path->addPoint(QPointF(2900, 1660));
    path->addPoint(QPointF(3300, 1860));
    // Ends the drawing that setStartPos began, so all points must be added before it.
    path->endDrawPos();
    path->getCurrentNode()->getAttribute("outlineWidth")->setValue(QVariant(12), false);
    path->getCurrentNode()->getAttribute("outlineColor")->setValue(QVariant(QColor(Qt::green)), false);
    path->setZValue(20);

    // Done last, once every item has been created and deselected by make.
    manager->setSelectedNodes({QStringLiteral("WindowNode_1")});
    auto *dragged = static_cast<UICanvasWindowItem *>(manager->getCanvasItem("WindowNode_1").data());
    // Puts the window into the moving state without any mouse event, so it stays that way while a
    // test takes pictures.
    dragged->setItemOperator(UICanvasItemBase::OperatorMove);
    return dragged;
}

} // namespace ItemsTest


// Lets a Row be stored in a QVariant, for instance in a test data table. The macro has to stand
// outside the namespace.
Q_DECLARE_METATYPE(ItemsTest::Row)
