/*
 * Picks a number with a painted bar or a spin box. The bar works in positions 0 to 100 and signals
 * them while it is pressed or dragged; the row scales them to its own range and stores the result
 * in the spin box. Values set from code take the opposite way, from range to position. Set the
 * range before the value, since a value outside it is ignored.
 */
#include "UICustomColorSlider.h"

#include "UICustomSpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

UICustomColorSliderItem::UICustomColorSliderItem(QWidget *parent)
    : CustomWidget(parent)
    , m_hueColors({QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0),
                   QColor(0, 255, 255), QColor(0, 0, 255), QColor(255, 0, 255)})
{
}

QSize UICustomColorSliderItem::sizeHint() const
{
    return QSize(200, 30);
}

QPolygon UICustomColorSliderItem::handle() const
{
    const int w = width();
    const int h = height();
    // The travel leaves 7 pixels free at both ends, as the bar does: at width 200, value 50 gives
    // 0.5 * 186 + 7 = 100. valueAt turns 100 back into 50.
    const int x = int(double(m_currentValue) / (m_maximum - m_minimum) * (w - 14) + 7);
    QPolygon triangle;
    triangle << QPoint(x, h - 11) << QPoint(x - m_handleWidth / 2, h - 1) << QPoint(x + m_handleWidth / 2, h - 1);
    return triangle;
}

void UICustomColorSliderItem::customPaint(QPainter *painter)
{
    const int w = width();
    const int h = height();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);

    // The frame keeps the brush the painter came with.
    painter->setPen(QPen(QColor(200, 200, 200), 1));
    painter->drawRoundedRect(QRect(3, m_margin, w - 6, h - 12), 4, 4);

    QLinearGradient bar(QPointF(7, 5), QPointF(w - 8, 5));
    if (m_hueMode) {
        for (int i = 0; i < m_hueColors.size(); ++i)
            bar.setColorAt(double(i) / m_hueColors.size(), m_hueColors.at(i));
    } else {
        bar.setColorAt(0, m_startColor);
        bar.setColorAt(1, m_endColor);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(bar);
    painter->drawRoundedRect(QRect(7, 5, w - 14, h - 20), 4, 4);

    painter->setBrush(QColor(220, 220, 220));
    painter->drawPolygon(handle(), Qt::OddEvenFill);
    painter->restore();
}

void UICustomColorSliderItem::setStartColor(const QColor &color)
{
    m_startColor = color;
    update();
}

void UICustomColorSliderItem::setEndColor(const QColor &color)
{
    m_endColor = color;
    update();
}

void UICustomColorSliderItem::setCurrentValue(int value)
{
    m_currentValue = value;
    update();
}

int UICustomColorSliderItem::getCurrentValue() const
{
    return m_currentValue;
}

void UICustomColorSliderItem::setHVisible(bool visible)
{
    m_hueMode = visible;
}

int UICustomColorSliderItem::valueAt(int x) const
{
    const int value = int(double(x - 7) / (width() - 14) * (m_maximum - m_minimum) + m_minimum);
    // A pointer beyond the bar's ends is pinned to 0 or 100.
    return std::clamp(value, m_minimum, m_maximum);
}

void UICustomColorSliderItem::selectedPoint(const QPoint &point)
{
    m_currentValue = valueAt(point.x());
    emit changedValue(m_currentValue);
    update();
}

void UICustomColorSliderItem::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->pos();
    // The same rectangle as the painted bar: a height of h - 20 from row 5 ends at row h - 16.
    const QRect bar(QPoint(7, 5), QPoint(width() - 8, height() - 16));
    const bool hit = bar.contains(point) || handle().containsPoint(point, Qt::OddEvenFill);
    // A press during a drag whose release never arrived continues the drag.
    if (!hit && !m_pressed)
        return;
    m_pressed = true;
    m_currentValue = valueAt(point.x());
    emit changedValue(m_currentValue);
    update();
}

void UICustomColorSliderItem::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_currentValue = valueAt(event->localPos().toPoint().x());
    emit changedValue(m_currentValue);
    update();
}

void UICustomColorSliderItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // The last position is taken while m_pressed is still true; with the flag cleared first the
    // move handler would return at once.
    mouseMoveEvent(event);
    m_pressed = false;
}

UICustomColorSlider::UICustomColorSlider(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_slider = new UICustomColorSliderItem;
    m_spinBox = new UICustomIntSpinBox;
    m_layout->addWidget(m_spinBox);
    m_layout->addWidget(m_slider);
    setColumnWidth(0, 40);
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The connection order matters: slots run in the order they were connected, so the spin box
    // holds the new value before valueChanged reaches listeners that call getCurrentValue.
    connect(m_slider, &UICustomColorSliderItem::changedValue, this, &UICustomColorSlider::onChangedValue);
    connect(m_slider, &UICustomColorSliderItem::changedValue, this, &UICustomColorSlider::valueChanged);
    // A finished edit is reported, not the keystrokes on the way.
    connect(m_spinBox, &QAbstractSpinBox::editingFinished, this, [this] { emit valueChanged(m_spinBox->value()); });
}

// A focused spin box finishes its edit when the row is destroyed: keep that from the row.
UICustomColorSlider::~UICustomColorSlider()
{
    // The children are deleted by the QWidget destructor, after this body, so both pointers are
    // still valid here.
    m_spinBox->disconnect(this);
    m_slider->disconnect(this);
}

void UICustomColorSlider::setValueRange(int min, int max)
{
    m_spinBox->setRange(min, max);
    m_minimum = min;
    m_maximum = max;
}

void UICustomColorSlider::setStartColor(const QColor &color)
{
    m_slider->setStartColor(color);
}

void UICustomColorSlider::setEndColor(const QColor &color)
{
    m_slider->setEndColor(color);
}

void UICustomColorSlider::setCurrentValue(int value)
{
    // An equal minimum and maximum would divide by zero below. A refused value leaves spin box and
    // bar as they were; the panel's hue of -1 for a grey ends here.
    if (value < m_minimum || value > m_maximum || m_maximum == m_minimum)
        return;
    m_spinBox->setValue(value);
    // 128 in 0..255 becomes position 50.
    m_slider->setCurrentValue(int(double(value - m_minimum) / (m_maximum - m_minimum) * 100));
}

int UICustomColorSlider::getCurrentValue() const
{
    return m_spinBox->value();
}

void UICustomColorSlider::setHVisible(bool visible)
{
    m_slider->setHVisible(visible);
}

void UICustomColorSlider::onChangedValue(int value)
{
    // Multiplying first keeps the integer division from cutting to 0: position 50 in 0..255 gives
    // 12750 / 100 = 127.
    m_spinBox->setValue(m_minimum + (m_maximum - m_minimum) * value / 100);
}
