/*
 * Draws one title-bar button and keeps it in step with an optional QAction. Setters store new
 * state and ask for a repaint; paintEvent then fills the background for the pressed or hovered
 * state and draws either a line glyph chosen by the kind or the action's icon. With an action set,
 * a click triggers it, and its changed signal leads back through syncFromAction, which copies tool
 * tip, enabled and visible state to the button.
 */
#include "FancyBarButton.h"

#include <QAction>
#include <QEvent>
#include <QPainter>

namespace QCanpool {

FancyBarButton::FancyBarButton(Kind kind, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_hover(255, 255, 255, 50)
    , m_press(0, 0, 0, 50)
    , m_text(Qt::white)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void FancyBarButton::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    update();
}

void FancyBarButton::setAction(QAction *action)
{
    m_action = action;
    if (!action)
        return;
    connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, this, [this] { syncFromAction(); });
    syncFromAction();
}

void FancyBarButton::syncFromAction()
{
    if (!m_action)
        return;
    setToolTip(m_action->toolTip());
    setEnabled(m_action->isEnabled());
    setVisible(m_action->isVisible());
    update();
}

void FancyBarButton::setColors(const QColor &hover, const QColor &press, const QColor &text)
{
    m_hover = hover;
    m_press = press;
    m_text = text;
    update();
}

QSize FancyBarButton::sizeHint() const
{
    return QSize(m_kind == Action ? 32 : 40, 30);
}

bool FancyBarButton::event(QEvent *event)
{
    // paintEvent reads underMouse(), so entering and leaving must cause a repaint; the event still
    // goes on to the base class.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void FancyBarButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const bool hovered = isEnabled() && underMouse();
    // Pressed wins over hovered. Close has its own two reds, so setColors does not change its
    // background.
    if (isDown())
        painter.fillRect(rect(), m_kind == Close ? QColor(170, 20, 30) : m_press);
    else if (hovered)
        painter.fillRect(rect(), m_kind == Close ? QColor(232, 17, 35) : m_hover);

    if (m_kind == Action) {
        if (m_action) {
            const QRect iconRect(QPoint(0, 0), QSize(16, 16));
            // In a 32 by 30 button the centre is (15, 14) and that of iconRect (7, 7), so the icon
            // starts at (8, 7).
            m_action->icon().paint(&painter, QRect(rect().center() - iconRect.center(), iconRect.size()));
        }
        return;
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor color = m_text;
    if (!isEnabled())
        color.setAlpha(color.alpha() / 2);
    painter.setPen(QPen(color, 1.2));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = QRectF(rect()).center();
    const qreal s = 5.0;
    switch (m_kind) {
    case Minimize:
        painter.drawLine(QPointF(c.x() - s, c.y() + 0.5), QPointF(c.x() + s, c.y() + 0.5));
        break;
    case Maximize:
        painter.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
        break;
    case Restore:
        // In a 40 by 30 button, centre (20, 15), the front square spans (15, 12) to (23, 20); the
        // polyline adds the part of a rear square that sticks out 2 pixels up and right.
        painter.drawRect(QRectF(c.x() - s, c.y() - s + 2, 2 * s - 2, 2 * s - 2));
        painter.drawPolyline(QPolygonF({QPointF(c.x() - s + 2, c.y() - s + 2), QPointF(c.x() - s + 2, c.y() - s),
                                        QPointF(c.x() + s, c.y() - s), QPointF(c.x() + s, c.y() + s - 2),
                                        QPointF(c.x() + s - 2, c.y() + s - 2)}));
        break;
    case Close:
        painter.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
        painter.drawLine(QPointF(c.x() + s, c.y() - s), QPointF(c.x() - s, c.y() + s));
        break;
    case Action:
        break;
    }
}

} // namespace QCanpool
