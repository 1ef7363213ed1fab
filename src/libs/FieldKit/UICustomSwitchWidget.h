#pragma once

#include "fieldkit_export.h"

#include <CustomWidget.h>

#include <QColor>
#include <QTimer>

// On/off switch: a rounded track with a knob that slides to the left end (on, coloured) or the
// right end (off, grey) in 20 ms steps.
class FIELDKIT_EXPORT UICustomSwitchWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomSwitchWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void customPaint(QPainter *painter) override;

    void setSwitchStatus(bool state, bool animation, bool cmd);
    bool getSwitchStatus() const;

    int knobPosition() const { return m_knobPosition; }
    bool isAnimating() const { return m_timer.isActive(); }

signals:
    void valueChanged(bool isOn, bool cmd = false);

public slots:
    void onTimeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int endPosition() const;

    bool m_state = true;
    QColor m_currentBackground;
    QColor m_currentKnob;
    int m_left = 1;
    int m_top = 1;
    int m_right = 1;
    int m_bottom = 1;
    int m_knobPosition = 0;
    int m_knobWidth = 40;
    int m_knobHeight = 22;
    int m_step = 5;
    QColor m_onBackground = QColor(155, 78, 15);
    QColor m_onKnob = QColor(226, 105, 5);
    QColor m_offBackground = QColor(138, 138, 138);
    QColor m_offKnob = QColor(160, 160, 160);
    QTimer m_timer;
};
