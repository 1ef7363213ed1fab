#pragma once

#include "CanvasTestSupport.h"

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
    QImage image(QSize(qRound(source.width() * scale), qRound(source.height() * scale)), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), source);
    painter.end();
    return image;
}

// The whole scene rectangle at 1:1, so image pixels are scene units.
inline QImage renderScene(QGraphicsScene *scene)
{
    return render(scene, scene->sceneRect());
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline QColor pixel(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Number of pixels of the colour within `area`.
inline int countColour(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 8)
{
    int count = 0;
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
            if (c.green() > 150 && c.green() - c.red() > 60 && c.green() - c.blue() > 60)
                ++count;
        }
    }
    return count;
}

struct Row {
    QMap<int, QVariant> roles;
};

inline Row row(const QVariant &index, const QString &kind)
{
    Row r;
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
    QStandardItemModel model;
    QModelIndexList indexes;
    for (int i = 0; i < rows.size(); ++i) {
        auto *item = new QStandardItem;
        for (auto it = rows.at(i).roles.constBegin(); it != rows.at(i).roles.constEnd(); ++it)
            item->setData(it.value(), it.key());
        model.appendRow(item);
        indexes.append(model.index(i, 0));
    }
    return std::unique_ptr<QMimeData>(model.mimeData(indexes));
}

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
    event.setScreenPos(at.toPoint());
    event.setMimeData(mime);
    event.setSource(source);
    event.setButtons(Qt::LeftButton);
    event.setPossibleActions(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    event.setProposedAction(Qt::CopyAction);
    event.setDropAction(Qt::CopyAction);
    event.setAccepted(false);
    QApplication::sendEvent(scene, &event);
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
    sendDrag(scene, source, QEvent::GraphicsSceneDragEnter, at, mime, result);
    sendDrag(scene, source, QEvent::GraphicsSceneDragMove, at, mime, result);
    sendDrag(scene, source, QEvent::GraphicsSceneDrop, at, mime, result);
    return result;
}

// Drags the payload over the scene point and leaves without dropping.
inline bool hover(QGraphicsScene *scene, QWidget *source, const QPointF &at, const QMimeData *mime)
{
    DropResult result;
    sendDrag(scene, source, QEvent::GraphicsSceneDragEnter, at, mime, result);
    sendDrag(scene, source, QEvent::GraphicsSceneDragMove, at, mime, result);
    return result.enterAccepted;
}

inline void leave(QGraphicsScene *scene, QWidget *source, const QPointF &at, const QMimeData *mime)
{
    DropResult result;
    sendDrag(scene, source, QEvent::GraphicsSceneDragLeave, at, mime, result);
}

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
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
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
        menu->close();
        if (chosen && chosen->isEnabled())
            chosen->trigger();
    });
    poll.start();
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScenePos(at);
    event.setScreenPos(at.toPoint());
    event.setReason(QGraphicsSceneContextMenuEvent::Mouse);
    QApplication::sendEvent(scene, &event);
    poll.stop();
    return entries;
}

} // namespace ItemsTest

Q_DECLARE_METATYPE(ItemsTest::Row)
