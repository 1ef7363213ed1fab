/*
 * Draws an on/off switch and slides its knob with a timer. setSwitchStatus() changes colours and
 * state at once and emits on a real change; the knob then follows in onTimeout() until it reaches
 * its end. Position 0 is the left end and means on.
 */
#include "UICustomSwitchWidget.h"

#include <CustomStyleConfig.h>

#include <QMouseEvent>
#include <QPainter>

UICustomSwitchWidget::UICustomSwitchWidget(QWidget *parent)
    : CustomWidget(parent)
{
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("Transparent"), false);
    setCursor(Qt::PointingHandCursor);
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &UICustomSwitchWidget::onTimeout);

    m_state = true;
    m_currentBackground = m_onBackground;
    m_currentKnob = m_onKnob;
    m_knobPosition = 0;
    emit valueChanged(true, false);
}

QSize UICustomSwitchWidget::sizeHint() const
{
    return QSize(80, 30);
}

void UICustomSwitchWidget::setSwitchStatus(bool state, bool animation, bool cmd)
{
    m_currentBackground = state ? m_onBackground : m_offBackground;
    m_currentKnob = state ? m_onKnob : m_offKnob;
    if (state != m_state) {
        // Stored before the signal, so a slot that calls getSwitchStatus() gets the new state.
        m_state = state;
        emit valueChanged(state, cmd);
    }
    // The slide starts from the knob's present position, so a press during a slide turns it round
    // without a jump.
    if (animation)
        m_timer.start();
    update();
}

bool UICustomSwitchWidget::getSwitchStatus() const
{
    return m_state;
}

int UICustomSwitchWidget::endPosition() const
{
    // At 80 x 30 the gap is (30 - 2 - 22) / 2 = 3 and the end is 78 - 3 - 40 = 35, which takes 7
    // ticks of 5 pixels.
    const double gap = (height() - m_top - m_bottom - m_knobHeight) / 2.0;
    return int((width() - 1 - m_right) - gap - m_knobWidth);
}

void UICustomSwitchWidget::onTimeout()
{
    if (m_state) {
        m_knobPosition -= m_step;
        if (m_knobPosition <= 0) {
            m_knobPosition = 0;
            m_timer.stop();
        }
    } else {
        m_knobPosition += m_step;
        const int end = endPosition();
        // The distance need not be a multiple of the step: at width 82 the end is 37, and the tick
        // that reaches 40 is set back to 37.
        if (m_knobPosition >= end) {
            m_knobPosition = end;
            m_timer.stop();
        }
    }
    update();
}

void UICustomSwitchWidget::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    setSwitchStatus(!m_state, true, true);
}

void UICustomSwitchWidget::customPaint(QPainter *painter)
{
    const int w = width();
    const int h = height();
    const double gap = (h - m_top - m_bottom - m_knobHeight) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_currentBackground);
    painter->drawRoundedRect(QRect(m_left, m_top, w - m_left - m_right, h - m_top - m_bottom), 4, 4);
    painter->setBrush(m_currentKnob);
    // m_knobPosition is relative to the gap: at 80 x 30 the knob moves from x = 3 to x = 38.
    painter->drawRoundedRect(QRect(int(gap + m_knobPosition), int(gap + m_top), m_knobWidth, m_knobHeight), 4, 4);
    painter->restore();
}
