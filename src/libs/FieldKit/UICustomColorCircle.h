#pragma once

#include <CustomWidget.h>

#include <QColor>
#include <QList>

// Hue ring around a saturation/value square. Internal to the library (colour picker).
class UICustomColorCircle : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomColorCircle(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void customPaint(QPainter *painter) override;

    // Stores the colour and takes its hue (-1 for a grey); no signal.
    void setCurrentColor(const QColor &color);
    // The stored saturation and value with the ring's hue.
    QColor getCurrentColor();

    double distance(const QPoint &a, const QPoint &b) const;
    // Hue angle of a point, counter-clockwise from 3 o'clock, 0..360.
    int getHValue(const QPoint &point) const;

    int ringWidth() const { return m_ringWidth; }
    int hue() const { return m_hue; }
    int dragMode() const { return m_dragMode; }
    // The saturation/value field, edges included.
    QRect fieldRect() const;
    int fieldSide() const;
    QPoint hueMarkerCentre() const;
    QPoint valueMarkerCentre() const;

signals:
    void colorChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Geometry
    {
        int cx;
        int cy;
        int r;
        QRect outer;
        QRect inner;
        int side;
        QRect field;
    };
    Geometry geometry() const;
    void updateCurrentColor(const QPoint &point);

    int m_ringWidth = 30;
    int m_hue = 0;
    QList<QColor> m_hueColors;
    int m_dragMode = 0;
    QColor m_currentColor;
};
