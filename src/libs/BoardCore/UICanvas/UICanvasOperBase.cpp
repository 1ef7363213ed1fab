/*
 * Turns the mouse and key events of the canvas view into edits, with one operator object per
 * gesture. The default operator picks a pen, rubber band or move operator on a press, installs it
 * with setCurrentOperator() and hands it the same press; the release installs a fresh default
 * operator. Edits go through the current canvas manager, which may be null, and then the gesture
 * still ends normally. Once setCurrentOperator() has been called, the replaced operator's members
 * are no longer touched, only locals, and new code has to keep to that.
 */
#include "UICanvasOperBase.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasPathItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>

// ---- base

UICanvasOperBase::UICanvasOperBase(UICanvasView *view)
    : m_pView(view)
{
}

UICanvasOperBase::~UICanvasOperBase() = default;

bool UICanvasOperBase::disposePressEvent(QMouseEvent *)
{
    return false;
}

bool UICanvasOperBase::disposeMoveEvent(QMouseEvent *)
{
    return false;
}

// An operator without a release handler of its own falls back to the default operator here, so a
// gesture cannot outlast its button.
bool UICanvasOperBase::disposeReleaseEvent(QMouseEvent *)
{
    m_pView->setCurrentOperator(new UICanvasDefaultOper(m_pView));
    return false;
}

bool UICanvasOperBase::disposeKeyPressEvent(QKeyEvent *)
{
    return false;
}

// ---- default

UICanvasDefaultOper::UICanvasDefaultOper(UICanvasView *view)
    : UICanvasOperBase(view)
{
}

// Returns true only when no tool takes the press and no locked window is hit. The order of the
// tests matters: pen mode wins over everything below the cursor, then a locked window blocks the
// rubber band, and only then does the selection count.
bool UICanvasDefaultOper::disposePressEvent(QMouseEvent *event)
{
    const QList<QGraphicsItem *> selected = m_pView->scene()->selectedItems();
    QList<QGraphicsItem *> under;
    const QList<QGraphicsItem *> hit = m_pView->items(event->pos());
    for (QGraphicsItem *item : hit) {
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            under.append(item);
    }

    UICanvasView *view = m_pView;
    if (view->getCurrentMode() == UICanvasView::PenMode) {
        auto *pen = new UICanvasPenOper(view);
        view->setCurrentOperator(pen);
        return pen->disposePressEvent(event);
    }
    if (isOverLockedWindow(hit)) {
        // A locked window cannot be selected, but the press is on it, not on the empty
        // canvas: it draws no rectangle for a new window over it.
        view->cleanAllSelected();
        return false;
    }
    // A group move needs at least two selected items and a press on something selectable. With one
    // item selected, a press on it returns true; with two selected, a press on empty canvas in the
    // default mode starts the rubber band.
    if (selected.size() < 2 || under.isEmpty()) {
        if (view->getCurrentMode() == UICanvasView::DefaultMode && under.isEmpty()) {
            auto *band = new UICanvasRectSelectOper(view);
            view->setCurrentOperator(band);
            return band->disposePressEvent(event);
        }
        return true;
    }
    // Any selected item below the cursor starts the move, even if an unselected one lies above it.
    for (QGraphicsItem *item : qAsConst(under)) {
        if (item->isSelected()) {
            auto *mover = new UICanvasMoveSelectedItem(view);
            view->setCurrentOperator(mover);
            return mover->disposePressEvent(event);
        }
    }
    return true;
}

bool UICanvasDefaultOper::isOverLockedWindow(const QList<QGraphicsItem *> &hit)
{
    // The topmost window under the press, unless something selectable lies above it.
    for (QGraphicsItem *item : hit) {
        // Hits come topmost first, so the first item that is selectable or a window decides. A
        // selectable window ends here, which leaves only unselectable ones for the type test;
        // other unselectable items are looked through.
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            return false;
        if (item->type() == UICanvasWindowItem::Type)
            return true;
    }
    return false;
}

bool UICanvasDefaultOper::disposeMoveEvent(QMouseEvent *)
{
    return false;
}

bool UICanvasDefaultOper::disposeReleaseEvent(QMouseEvent *)
{
    return false;
}

// Adds delta to one attribute of each selected item and sends all new values in a single call: xPt
// values 100 and 40 with delta -2 become 98 and 38. Items whose node lacks the attribute are left
// out, and if none has it the manager is not called.
void UICanvasDefaultOper::moveSelection(const QString &attributeName, double delta)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    QList<NDAttributeBase *> attributes;
    QVector<QVariant> values;
    const QList<UICanvasItemBase *> items = m_pView->getCurrentSelectedItems();
    for (UICanvasItemBase *item : items) {
        NDAttributeBase *attribute = item->getCurrentNode()->getAttribute(attributeName);
        if (!attribute)
            continue;
        attributes.append(attribute);
        values.append(QVariant(double(attribute->getValue().toDouble() + delta)));
    }
    if (attributes.isEmpty())
        return;
    manager->changedAttributeValues(attributes, values, true);
}

// Returns false for every key, handled or not. Delete and the arrows are served before the Ctrl
// test, so they work with any modifier held.
bool UICanvasDefaultOper::disposeKeyPressEvent(QKeyEvent *event)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return false;
    switch (event->key()) {
    case Qt::Key_Delete: {
        // Deletion works on node names, so these are collected from the selection first; an empty
        // selection ends before the manager is asked.
        QStringList names;
        const QList<UICanvasItemBase *> items = m_pView->getCurrentSelectedItems();
        for (UICanvasItemBase *item : items)
            names.append(item->getCurrentNode()->getNodeName());
        if (names.isEmpty())
            return false;
        // A true result means that the manager has taken the key over, and nothing is deleted
        // here.
        if (manager->interceptKeyEdit(UICanvasItemManager::KeyDelete, names))
            return false;
        manager->deleteCanvasItemByCmd(names);
        return false;
    }
    case Qt::Key_Left:
        moveSelection(QStringLiteral("xPt"), -2);
        return false;
    case Qt::Key_Right:
        moveSelection(QStringLiteral("xPt"), 2);
        return false;
    // Scene y grows downwards, so up is the negative step.
    case Qt::Key_Up:
        moveSelection(QStringLiteral("yPt"), -2);
        return false;
    case Qt::Key_Down:
        moveSelection(QStringLiteral("yPt"), 2);
        return false;
    default:
        break;
    }
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    // Copying changes nothing on the canvas and is not offered to interceptKeyEdit(); pasting is,
    // with an empty name list.
    if (event->key() == Qt::Key_C) {
        manager->copySelectNodes();
    } else if (event->key() == Qt::Key_V) {
        if (!manager->interceptKeyEdit(UICanvasItemManager::KeyPaste, QStringList()))
            manager->pasteCmd();
    }
    return false;
}

// ---- pen

UICanvasPenOper::UICanvasPenOper(UICanvasView *view)
    : UICanvasOperBase(view)
{
    // The path item is created with the operator, before the first point arrives. Without a
    // manager, or if the new item is no path item, m_pPathItem stays null and the gesture runs to
    // its release without drawing.
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    const QSharedPointer<UICanvasItemBase> item = manager->createCanvasItemByCmd(UICanvasItemManager::PathNode);
    // Only a raw pointer outlives the constructor, so drawing relies on another owner keeping the
    // item until the release.
    m_pPathItem = qobject_cast<UICanvasPathItem *>(item.data());
    if (!m_pPathItem)
        return;
    // With the item at the origin, the scene points from press and move can be passed to it
    // unconverted.
    m_pPathItem->setPos(0, 0);
    m_pPathItem->setSelected(false);
}

bool UICanvasPenOper::disposePressEvent(QMouseEvent *event)
{
    if (m_pPathItem)
        m_pPathItem->setStartPos(m_pView->mapToScene(event->pos()));
    return false;
}

bool UICanvasPenOper::disposeMoveEvent(QMouseEvent *event)
{
    if (m_pPathItem)
        m_pPathItem->addPoint(m_pView->mapToScene(event->pos()));
    return false;
}

bool UICanvasPenOper::disposeReleaseEvent(QMouseEvent *)
{
    if (m_pPathItem) {
        // The path is finished first; then it becomes the only selected item.
        m_pPathItem->endDrawPos();
        m_pView->cleanAllSelected();
        m_pPathItem->setSelected(true);
    }
    m_pView->setCurrentOperator(new UICanvasDefaultOper(m_pView));
    return false;
}

// ---- rubber band

UICanvasRectSelectOper::UICanvasRectSelectOper(UICanvasView *view)
    : UICanvasOperBase(view)
{
}

bool UICanvasRectSelectOper::disposePressEvent(QMouseEvent *event)
{
    m_pView->setSelectedRectVisible(true);
    // An empty rectangle replaces the band of an earlier gesture until the first move.
    m_pView->setSelectedRect(QRect());
    m_pView->cleanAllSelected();
    m_pressPoint = event->pos();
    // The start is kept in both systems: view coordinates for the band on screen, scene
    // coordinates for the result, whose corner then stays put if the view scrolls during the drag.
    m_pressScenePoint = m_pView->mapToScene(m_pressPoint);
    return false;
}

bool UICanvasRectSelectOper::disposeMoveEvent(QMouseEvent *event)
{
    m_pView->setSelectedRect(QRect(m_pressPoint, event->pos()));
    // The band marks a card as soon as it reaches its budget (it would add a window).
    UICanvasItemBase::checkLayerBudget(m_pView->scene(), UICanvasItemBase::kLayerBudget - 1);
    return false;
}

bool UICanvasRectSelectOper::disposeReleaseEvent(QMouseEvent *event)
{
    m_pView->setSelectedRectVisible(false);
    // The marks set during the move are cleared whether or not a window is asked for.
    UICanvasItemBase::clearLayerMarks(m_pView->scene());
    const QPointF release = m_pView->mapToScene(event->pos());
    // The drag may go in any direction: from (300, 200) to (100, 50) gives the corner (100, 50)
    // and the size 200 x 150.
    const QRectF band(QPointF(qMin(release.x(), m_pressScenePoint.x()), qMin(release.y(), m_pressScenePoint.y())),
                      QSizeF(qAbs(release.x() - m_pressScenePoint.x()), qAbs(release.y() - m_pressScenePoint.y())));
    // Both sides must measure at least 64 scene units, so a plain click or a thin strip such as
    // 200 x 60 opens nothing.
    if (band.intersects(m_pView->sceneRect()) && band.width() >= 64 && band.height() >= 64) {
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            emit manager->preOpenWindow(band);
    }
    UICanvasView *view = m_pView;
    view->setCurrentOperator(new UICanvasDefaultOper(view));
    return false;
}

// ---- moving a selection

UICanvasMoveSelectedItem::UICanvasMoveSelectedItem(UICanvasView *view)
    : UICanvasOperBase(view)
{
}

// Fills lists that run parallel to m_items. An item without a position attribute gets a null
// entry, which keeps the indices equal. The lists are only appended to, so one operator serves one
// press.
bool UICanvasMoveSelectedItem::disposePressEvent(QMouseEvent *event)
{
    m_items = m_pView->scene()->selectedItems();
    m_lastPos = m_pView->mapToScene(event->pos());
    for (QGraphicsItem *graphicsItem : qAsConst(m_items)) {
        auto *item = dynamic_cast<UICanvasItemBase *>(graphicsItem);
        NDAttributeBase *x = item ? item->getCurrentNode()->getAttribute(QStringLiteral("xPt")) : nullptr;
        NDAttributeBase *y = item ? item->getCurrentNode()->getAttribute(QStringLiteral("yPt")) : nullptr;
        m_xAttributes.append(x);
        m_yAttributes.append(y);
        m_newX.append(x ? x->getValue() : QVariant());
        m_newY.append(y ? y->getValue() : QVariant());
    }
    // The copies keep the values from before the drag while the moves overwrite m_newX and m_newY.
    m_startX = m_newX;
    m_startY = m_newY;
    return false;
}

bool UICanvasMoveSelectedItem::disposeMoveEvent(QMouseEvent *event)
{
    const QPointF p = m_pView->mapToScene(event->pos());
    // The step is measured from the previous event, since the items have already moved by the
    // earlier steps.
    const QPointF delta = p - m_lastPos;
    m_lastPos = p;
    for (int i = 0; i < m_items.size(); ++i) {
        QGraphicsItem *item = m_items.at(i);
        item->setPos(item->pos() + delta);
        // Read back from the item, because its itemChange() may have adjusted the position that
        // was asked for.
        m_newX[i] = QVariant(double(item->pos().x()));
        m_newY[i] = QVariant(double(item->pos().y()));
    }
    return false;
}

// Builds matching lists of attributes, start values and end values, all x entries before all y
// entries. Without a manager the items stay where they were dragged and no attribute is written
// here.
bool UICanvasMoveSelectedItem::disposeReleaseEvent(QMouseEvent *)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (manager) {
        // Items without position attributes are left out of the step.
        QList<NDAttributeBase *> attributes;
        QVector<QVariant> start;
        QVector<QVariant> end;
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_xAttributes.at(i)) {
                attributes.append(m_xAttributes.at(i));
                start.append(m_startX.at(i));
                end.append(m_newX.at(i));
            }
        }
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_yAttributes.at(i)) {
                attributes.append(m_yAttributes.at(i));
                start.append(m_startY.at(i));
                end.append(m_newY.at(i));
            }
        }
        // The start values go in first, so that the second call leads from the positions before
        // the drag to the final ones.
        manager->changedAttributeValues(attributes, start, false);
        manager->changedAttributeValues(attributes, end, true);
    }
    UICanvasView *view = m_pView;
    view->setCurrentOperator(new UICanvasDefaultOper(view));
    return false;
}
