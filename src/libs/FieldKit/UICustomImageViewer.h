#pragma once

#include "fieldkit_export.h"

#include <QPixmap>
#include <QWidget>

// Picture view that fits the picture inside its margins (never enlarging it), zooms with the
// wheel and pans by dragging.
class FIELDKIT_EXPORT UICustomImageViewer : public QWidget
{
    Q_OBJECT

public:
    explicit UICustomImageViewer(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    void loadImage(const QString &path);
    void loadImage(const QImage &image);
    void zoom(double value);
    double getZoomValue() const;
    // Back to zoom 1.0 without pan.
    void rest();

    QPoint panOffset() const { return m_offset; }
    // The picture's rectangle around the widget centre before zoom and pan.
    QRect targetRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_pixmap;
    int m_margin = 2;
    double m_zoom = 1.0;
    QPoint m_offset;
    QPoint m_lastPoint;
    bool m_dragging = false;
};
