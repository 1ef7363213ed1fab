#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace QCanpool {

// Edge and corner resizing of a frameless top-level widget. The widget keeps a border of
// `borderWidth` pixels free of children (its contents margins), so mouse moves over the border
// reach the widget itself.
class FramelessHelper : public QObject
{
    Q_OBJECT

public:
    FramelessHelper(QWidget *widget, int borderWidth);

    void setResizable(bool resizable);
    bool isResizable() const { return m_resizable; }
    int borderWidth() const { return m_borderWidth; }

    // Which edges a point (widget coordinates) is on: a combination of Qt::Edge values.
    Qt::Edges edgesAt(const QPoint &pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool canResize() const;
    void updateCursor(Qt::Edges edges);

    QWidget *m_widget;
    int m_borderWidth;
    bool m_resizable = true;
    Qt::Edges m_pressedEdges;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
};

} // namespace QCanpool
