#pragma once

#include "fieldkit_export.h"

#include <CustomWidget.h>

// Position pad: a square in which a press or drag places a marker; values run from 0 up to
// just below 100 on each axis.
class FIELDKIT_EXPORT UICustomPostionWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomPostionWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void customPaint(QPainter *painter) override;

    void setPostionValue(double x, double y);
    void setPostionXValue(double x);
    void setPostionYValue(double y);
    void getPostionValue(double &x, double &y) const;
    double getPostionXValue() const;
    double getPostionYValue() const;
    // Marker centre in widget pixels.
    QPoint transToThisPostion() const;

signals:
    void postionValueChanged(double xValue, double yValue);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect innerRect() const;
    void takePoint(const QPoint &point);

    bool m_dragging = false;
    int m_margin = 4;
    double m_xValue = 0.0;
    double m_yValue = 0.0;
};
