/*
 * Splits a slider into a painted bar, which knows positions alone, and a row that gives them a
 * range and a spin box. The bar reports through changedValue and is not told the range. The row's
 * value is read from the spin box, so the bar serves as display and input, not as the store.
 */
#pragma once

#include "UICustomCombineControlBase.h"

#include <QColor>
#include <QList>

class UICustomIntSpinBox;

// Painted colour bar with a triangular handle below it; positions 0..100. Internal to the
// library (colour picker).
class UICustomColorSliderItem : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomColorSliderItem(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void customPaint(QPainter *painter) override;

    void setStartColor(const QColor &color);
    void setEndColor(const QColor &color);
    // Takes a position, stored without a clamp, and sends no signal.
    void setCurrentValue(int value);
    int getCurrentValue() const;
    void setHVisible(bool visible);
    // Moves the handle as a press at that point would, without the hit test or a drag.
    void selectedPoint(const QPoint &point);

    QColor startColor() const { return m_startColor; }
    QColor endColor() const { return m_endColor; }
    bool isPressed() const { return m_pressed; }

signals:
    void changedValue(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int valueAt(int x) const;
    QPolygon handle() const;

    int m_margin = 1;
    int m_handleWidth = 12;
    int m_handleHeight = 10;
    int m_border = 4;
    int m_currentValue = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    QColor m_startColor = QColor(255, 255, 255);
    QColor m_endColor = QColor(0, 255, 0);
    QList<QColor> m_hueColors;
    // While set, the hue colours replace the start and end colours.
    bool m_hueMode = false;
    // True from a press that hit the bar or handle until the release.
    bool m_pressed = false;
};

// Slider row of the colour picker: tag, spin box, bar. Internal to the library.
class UICustomColorSlider : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomColorSlider(QWidget *parent = nullptr);
    ~UICustomColorSlider() override;

    void setValueRange(int min, int max);
    void setStartColor(const QColor &color);
    void setEndColor(const QColor &color);
    void setCurrentValue(int value);
    int getCurrentValue() const;
    void setHVisible(bool visible);

    UICustomColorSliderItem *sliderItem() const { return m_slider; }
    UICustomIntSpinBox *spinBox() const { return m_spinBox; }

signals:
    void valueChanged(int value);

public slots:
    // Takes a bar position, not a value of the row's range.
    void onChangedValue(int value);

private:
    UICustomColorSliderItem *m_slider = nullptr;
    UICustomIntSpinBox *m_spinBox = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
};
