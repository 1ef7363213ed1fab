#include "UICanvasVirtualScreenItem.h"

#include "UICanvasItemManager.h"
#include "UICanvasScene.h"

#include "NDAttributeTypes.h"

#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPainter>

namespace {

UICanvasItemManager *manager()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

template<typename T>
T *makeSetting(QObject *owner, const QString &display, const QString &name, const QVariant &value)
{
    auto *attribute = new T(nullptr);
    attribute->setParent(owner);
    attribute->setDisplayName(display);
    attribute->setName(name);
    attribute->setValue(value, false);
    return attribute;
}

} // namespace

UICanvasVirtualScreenItem::UICanvasVirtualScreenItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    initAttribute();
    setItemResizeable(false);
    setItemMoveable(false);
}

UICanvasVirtualScreenItem::~UICanvasVirtualScreenItem() = default;

void UICanvasVirtualScreenItem::initAttribute()
{
    // Paint settings of the item itself, outside its node (same as the screen tile's).
    m_pRoundedAttr = makeSetting<NDBoolAttribute>(this, tr("Is Rounded: "), QStringLiteral("bRounded"), QVariant(false));
    m_pFillFlagAttr = makeSetting<NDBoolAttribute>(this, tr("Is Fill Color: "), QStringLiteral("bFillColor"), QVariant(false));
    m_pFillColorAttr = makeSetting<NDColorAttribute>(this, tr("Fill Color: "), QStringLiteral("fillColor"),
                                                     QVariant(QColor(43, 43, 48, 204)));
    m_pFillColorAttr->setEnable(false);
    m_pOutlineAttr = makeSetting<NDBoolAttribute>(this, tr("Show OutLine: "), QStringLiteral("bOutline"), QVariant(true));
    m_pOutlineWidthAttr = makeSetting<NDIntAttribute>(this, tr("OutLine Width: "), QStringLiteral("outlineWidth"), QVariant(2));
    m_pOutlineWidthAttr->setValueRange(1, 20);
    m_pOutlineColorAttr = makeSetting<NDColorAttribute>(this, tr("OutLine Color: "), QStringLiteral("outlineColor"),
                                                        QVariant(QColor(Qt::white)));

    connect(m_pRoundedAttr, &NDAttributeBase::valueChanged, this, &UICanvasVirtualScreenItem::onRoundValueChanged);
    for (NDAttributeBase *attribute : {static_cast<NDAttributeBase *>(m_pFillFlagAttr),
                                       static_cast<NDAttributeBase *>(m_pFillColorAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineWidthAttr),
                                       static_cast<NDAttributeBase *>(m_pOutlineColorAttr)}) {
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasVirtualScreenItem::onValueChanged);
    }

    m_pXAttr->setSingleStep(2);
    m_pWidthAttr->setSingleStep(2);
    connect(m_pXAttr, &NDAttributeBase::valueChanged, this, [this](QVariant value) { makeEven(m_pXAttr, value); });
    connect(m_pWidthAttr, &NDAttributeBase::valueChanged, this, [this](QVariant value) { makeEven(m_pWidthAttr, value); });
}

void UICanvasVirtualScreenItem::makeEven(NDAttributeBase *attribute, const QVariant &value)
{
    const int v = value.toInt();
    if (v % 2 == 0)
        return;
    // Part of the edit that brought the odd value: no undo step of its own.
    attribute->setValue(QVariant(int(v - 1)), false);
    if (UICanvasItemManager *m = manager())
        emit m->itemSelectedChanged();
}

void UICanvasVirtualScreenItem::onRoundValueChanged(QVariant value)
{
    const bool rounded = value.toBool();
    setItemResizeable(true);
    setItemResizeRatio(rounded, 1.0);
    if (rounded) {
        prepareGeometryChange();
        m_size.setHeight(m_size.width());
    }
    update();
}

void UICanvasVirtualScreenItem::onValueChanged()
{
    update();
}

void UICanvasVirtualScreenItem::setSize(int width, int height)
{
    prepareGeometryChange();
    m_size = QSize(width, height);
    update();
}

void UICanvasVirtualScreenItem::setIndex(int index)
{
    m_nIndex = index;
    update();
}

int UICanvasVirtualScreenItem::getIndex() const
{
    return m_nIndex;
}

void UICanvasVirtualScreenItem::setTextVisible(bool visible)
{
    m_bTextVisible = visible;
    update();
}

void UICanvasVirtualScreenItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = getCustomRect();
    double z = painter->transform().m11();
    if (qFuzzyIsNull(z))
        z = 1.0;
    const double s = 1.0 / z;

    painter->save();
    if (m_pOutlineAttr->getValue().toBool())
        painter->setPen(QPen(QBrush(m_pOutlineColorAttr->getValue().value<QColor>()),
                             int(s * m_pOutlineWidthAttr->getValue().toInt())));
    else
        painter->setPen(Qt::NoPen);
    if (m_pFillFlagAttr->getValue().toBool())
        painter->setBrush(QBrush(m_pFillColorAttr->getValue().value<QColor>()));
    else
        painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);

    if (m_bTextVisible) {
        painter->save();
        QPen pen = painter->pen();
        pen.setStyle(Qt::SolidLine);
        pen.setColor(Qt::white);
        painter->setPen(pen);
        QFont font = painter->font();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() / z);
        painter->setFont(font);
        painter->drawText(r.adjusted(m_nHandleSize, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(m_nIndex + 1));
        painter->restore();
    }
    painter->restore();
}

bool UICanvasVirtualScreenItem::mousePressOperator(const QPointF &scenePos, const QPointF &pos)
{
    return UICanvasItemBase::mousePressOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveMoveOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveResizeOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseMoveOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseResizeOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
    // Swallowed: a double click on a view of the layout does nothing.
}

void UICanvasVirtualScreenItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    QMap<int, QVariant> roles;
    if (UICanvasScene::readDragRow(event->mimeData(), roles)) {
        const QString kind = roles.value(257).toString();
        if (kind == QLatin1String("input") || kind == QLatin1String("output") || kind == QLatin1String("ipc")) {
            event->accept();
            m_bDragHighlight = true;
            update();
            return;
        }
    }
    QGraphicsObject::dragEnterEvent(event);
    event->ignore();
}

void UICanvasVirtualScreenItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
    m_bDragHighlight = false;
    update();
}

void UICanvasVirtualScreenItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    m_bDragHighlight = false;
    const QMimeData *mime = event->mimeData();
    if (mime && mime->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"))) {
        QMap<int, QVariant> roles;
        if (UICanvasScene::readDragRow(mime, roles) && roles.value(257).toString() == QLatin1String("input")) {
            if (UICanvasItemManager *m = manager())
                emit m->droppedVirtualScreen(this, roles.value(256).toInt(), roles.value(258).toInt());
        } else {
            event->setDropAction(Qt::IgnoreAction);
        }
        event->accept();
    }
    update();
}
