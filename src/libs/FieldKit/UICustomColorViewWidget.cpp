/*
 * Shows one colour and either reports presses or acts as a drag source, depending on
 * m_dragEnabled. As a drop target it takes the colour from the mime data, stores it and then
 * signals. A drop needs setAcceptDrops(true) from the owner, because the constructor switches it
 * off.
 */
#include "UICustomColorViewWidget.h"

#include <CustomStyleConfig.h>

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

UICustomColorViewWidget::UICustomColorViewWidget(QWidget *parent)
    : CustomWidget(parent)
    , m_selectedColor(CustomStyleConfig::getInstance()->getHighLightColor())
{
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("Transparent"), false);
    setAcceptDrops(false);
}

QSize UICustomColorViewWidget::sizeHint() const
{
    return QSize(80, 30);
}

void UICustomColorViewWidget::customPaint(QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (m_selected)
        painter->setPen(QPen(m_selectedColor, 2));
    else
        painter->setPen(Qt::NoPen);
    painter->setBrush(m_currentColor);
    // The inset of 2 leaves room for the 2-pixel selection frame, whose stroke is centred on the
    // edge.
    painter->drawRoundedRect(QRect(2, 2, width() - 4, height() - 4), 4, 4);
    painter->restore();
}

void UICustomColorViewWidget::setCurrentColor(const QColor &color)
{
    m_currentColor = color;
    update();
}

QColor UICustomColorViewWidget::getCurrentColor() const
{
    return m_currentColor;
}

void UICustomColorViewWidget::setDragVisible(bool visible)
{
    m_dragEnabled = visible;
}

void UICustomColorViewWidget::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

bool UICustomColorViewWidget::getSelected() const
{
    return m_selected;
}

void UICustomColorViewWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_dragEnabled) {
        // Accepting stops the press from passing to the parent widget.
        event->accept();
        emit mousePressed();
        return;
    }
    auto *mime = new QMimeData;
    mime->setColorData(m_currentColor);
    auto *drag = new QDrag(this);
    // The drag takes ownership of the mime data; exec returns when the drag has ended.
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void UICustomColorViewWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Without this acceptance Qt would not deliver the drop. The signal below goes out for other
    // data too.
    if (event->mimeData()->hasColor())
        event->acceptProposedAction();
    emit dragEnterSignals();
}

void UICustomColorViewWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event)
    emit dragReleaseSignals();
}

void UICustomColorViewWidget::dragMoveEvent(QDragMoveEvent *event)
{
    Q_UNUSED(event)
}

void UICustomColorViewWidget::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasColor()) {
        event->ignore();
        return;
    }
    const QVariant data = event->mimeData()->colorData();
    QColor color;
    if (data.canConvert<QColor>())
        color = data.value<QColor>();
    m_currentColor = color;
    event->acceptProposedAction();
    update();
    // Sent after the colour is stored, so a listener can read or save it at once.
    emit dropSignal();
}
