#pragma once

#include "fieldkit_export.h"

#include <CustomWidget.h>

#include <QColor>

// Colour swatch: a rounded rectangle of the current colour, framed while selected. With
// dragging on, a press drags the colour out instead of reporting the press.
class FIELDKIT_EXPORT UICustomColorViewWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomColorViewWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void customPaint(QPainter *painter) override;

    void setCurrentColor(const QColor &color);
    QColor getCurrentColor() const;
    void setDragVisible(bool visible);
    void setSelected(bool selected);
    bool getSelected() const;

signals:
    void mousePressed();
    void dragEnterSignals();
    void dragReleaseSignals();
    void dropSignal();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QColor m_currentColor;
    QColor m_selectedColor;
    bool m_selected = false;
    bool m_dragEnabled = false;
};
