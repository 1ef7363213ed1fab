/*
 * Declares a dial widget that is both display and input. The range holds the number, the two
 * angles shape the scale, and the hover and pressed flags record the mouse state. Slots, event
 * handlers and the animation change these members, and paintEvent() reads them. Whether a new
 * value comes from setValue() or from the mouse, valueChanged() tells listeners once it is stored.
 */
#pragma once

#include "QtValueRange.h"

#include <QColor>
#include <QPair>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QPropertyAnimation;

// Round gauge with a gap at the bottom; the operator sets the value by pressing or
// dragging on the dial. Hovering shrinks the inner circles a little.
class QtGaugeProgress : public QWidget
{
    Q_OBJECT

public:
    enum PointerStyle { PointerCircle = 0, PointerIndicator = 1, PointerIndicatorR = 2, PointerTriangle = 3 };
    Q_ENUM(PointerStyle)

    explicit QtGaugeProgress(QWidget *parent = nullptr);

    double minimum() const { return m_range.minimum(); }
    double maximum() const { return m_range.maximum(); }
    double value() const { return m_range.value(); }
    int decimals() const { return m_decimals; }
    int startAngle() const { return m_startAngle; }
    int endAngle() const { return m_endAngle; }
    QColor backColor() const { return m_backColor; }
    QColor progressColor() const { return m_progressColor; }
    QColor progressBackColor() const { return m_progressBackColor; }
    QColor textColor() const { return m_textColor; }
    bool showPointer() const { return m_showPointer; }
    bool showValue() const { return m_showValue; }
    PointerStyle pointerStyle() const { return m_pointerStyle; }
    bool isHover() const { return m_hover; }
    bool isPressed() const { return m_pressed; }
    int coverRadius() const { return m_coverRadius; }
    int innerRadius() const { return m_innerRadius; }
    QVector<QPair<double, QColor>> innerDataColors() const { return m_innerDataColors; }
    QPropertyAnimation *hoverAnimation() const { return m_animation; }

    void setStartAngle(int angle);
    void setEndAngle(int angle);
    void setBackColor(const QColor &color);
    void setProgressColor(const QColor &color);
    void setProgressBackColor(const QColor &color);
    void setTextColor(const QColor &color);
    // Positions run from 0 at the top of the inner circle to 1 at its bottom.
    void setInnerDataColors(const QVector<QPair<double, QColor>> &stops);
    void setDecimals(int count);
    void setShowPointer(bool show);
    void setShowValue(bool show);
    void setPointerStyle(PointerStyle style);

    // Turns a point in widget coordinates into a value on the dial; points in the gap
    // at the bottom are ignored.
    void setPressedValue(QPointF point);

public slots:
    // The three range setters repaint but do not emit valueChanged(), so listeners do not learn of
    // new limits through it.
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    void setValue(double value);
    void setValue(int value);
    // The parameter is there only to match the animation's valueChanged() signal.
    void updateRadius(QVariant radius);

signals:
    void valueChanged(int value);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The pointer methods expect a painter already centred, scaled and turned to the value, and
    // draw outwards along positive y. They change pen and brush, which is why the caller wraps
    // them in save() and restore().
    void drawPointerCircle(QPainter &p);
    void drawPointerIndicator(QPainter &p);
    void drawPointerIndicatorR(QPainter &p);
    void drawPointerTriangle(QPainter &p);

private:
    // Degrees covered by the scale: 45 and 45 give 270. Painting and mouse input must both use it,
    // or a press would not land where the pointer is drawn.
    int sweep() const { return 360 - m_startAngle - m_endAngle; }

    QtValueRange m_range {0, 100, 40};
    int m_decimals = 0;
    // With both angles 0 the scale is a full circle whose two ends meet at the bottom.
    int m_startAngle = 0;
    int m_endAngle = 0;
    QColor m_backColor {30, 30, 30};
    QColor m_progressColor {214, 77, 84};
    QColor m_progressBackColor {50, 50, 50};
    QColor m_textColor {Qt::white};
    bool m_showPointer = true;
    bool m_showValue = false;
    PointerStyle m_pointerStyle = PointerCircle;
    // Chooses the direction in which updateRadius() moves the circles.
    bool m_hover = false;
    bool m_pressed = false;
    // Both radii are in dial units, not pixels, and start at the resting size. They have to change
    // together to keep the rim between them even.
    int m_coverRadius = 85;
    int m_innerRadius = 81;
    // A single stop fills the inner circle with one plain colour.
    QVector<QPair<double, QColor>> m_innerDataColors {qMakePair(0.0, QColor(64, 64, 64))};
    // A child of this widget, so Qt deletes it together with the gauge.
    QPropertyAnimation *m_animation = nullptr;
};
