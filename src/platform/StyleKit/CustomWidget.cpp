/*
 * Paints the look named in the widget's dynamic property and then lets a subclass draw on top. The
 * look is searched anew at each paint, so nothing is cached and a changed property only needs a
 * repaint. event() asks for that repaint when the property, the hover state or the enabled state
 * changes.
 */
#include "CustomWidget.h"

#include "CustomStyleConfig.h"
#include "CustomStyleLook.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>

CustomWidget::CustomWidget(QWidget *parent)
    : QWidget(parent)
{
    // Makes Qt send the hover events that event() listens for.
    setAttribute(Qt::WA_Hover, true);
}

CustomWidget::~CustomWidget() = default;

void CustomWidget::customPaint(QPainter *painter)
{
    Q_UNUSED(painter)
}

bool CustomWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::EnabledChange:
        // Looks with a hover colour repaint when the mouse comes and goes.
        if (CustomStyleLook::find(CustomStyleConfig::currentStyle(this)).hasHover())
            update();
        break;
    case QEvent::DynamicPropertyChange:
        // Setting the property is enough to repaint, even when setCurrentStyle is called without
        // refresh.
        if (static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == CustomStyleConfig::styleProperty())
            update();
        break;
    default:
        break;
    }
    // Every event still goes on to QWidget, since the cases above only schedule a repaint.
    return QWidget::event(event);
}

void CustomWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const CustomStyleLook look = CustomStyleLook::find(CustomStyleConfig::currentStyle(this));
    // A disabled widget keeps its normal colours under the mouse, which is why EnabledChange is
    // handled in event().
    const bool hovered = isEnabled() && underMouse();

    if (!look.isValid()) {
        // No look: behave like a styled plain widget, so style sheets can still dress it.
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    } else {
        // Saved so that the pen, brush and antialiasing set for the look don't reach
        // customPaint().
        painter.save();
        const QColor background = look.backgroundFor(hovered);
        const QRectF area = QRectF(rect());
        if (look.border == CustomStyleLook::FullBorder && look.borderWidth > 0) {
            // A pen is centred on its outline, so half of it would fall outside the widget. With
            // width 1 a 100 x 40 widget gets the rectangle 0.5, 0.5, 99 x 39, and the line stays
            // inside.
            const qreal half = look.borderWidth / 2.0;
            const QRectF inner = area.adjusted(half, half, -half, -half);
            painter.setRenderHint(QPainter::Antialiasing, look.radius > 0);
            painter.setPen(QPen(look.borderColor, look.borderWidth));
            painter.setBrush(background.isValid() ? QBrush(background) : QBrush(Qt::NoBrush));
            if (look.radius > 0)
                painter.drawRoundedRect(inner, look.radius, look.radius);
            else
                painter.drawRect(inner);
        } else {
            if (background.isValid() && background.alpha() > 0)
                painter.fillRect(rect(), background);
            if (look.border == CustomStyleLook::BottomBorder && look.borderWidth > 0)
                painter.fillRect(QRect(0, height() - look.borderWidth, width(), look.borderWidth), look.borderColor);
        }
        painter.restore();
    }

    const QColor text = look.textFor(hovered);
    // Without a look, or with one that gives no text colour, the palette decides.
    painter.setPen(text.isValid() ? text : palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    customPaint(&painter);
}
