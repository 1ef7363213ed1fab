#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

// Where the Client's windows go on the screen: masks over the window they wait for, boxes
// centred on theirs.
namespace WindowPlacement {

// The rectangle of `widget` in screen coordinates (a window's client area, or a child's place
// on the screen).
QRect globalRect(const QWidget *widget);

// Moves the top-level `window` so that it is centred on the window of `parent`, kept on that
// window's screen; without a parent Qt's own placement stays.
void centreOn(QWidget *window, const QWidget *parent);

// Some window managers map a window exactly where it asked to go and send no configure notice
// for it, so Qt keeps the position of the window inside the manager's frame (0, 0) and places
// everything positioned relative to the window (masks, boxes) in the corner of the screen.
// For `window`, every first exposure after a show of a window that asked for a position (a
// dialog, or a window that was moved) asks again for that position, which makes the manager
// report the real one.
void keepAskedPosition(QWidget *window);

} // namespace WindowPlacement

// The watcher behind keepAskedPosition: lives as a child of the window it keeps.
class AskedPositionKeeper : public QObject
{
    Q_OBJECT

public:
    explicit AskedPositionKeeper(QWidget *window);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QPoint m_asked;
    bool m_waitingForExpose = false;
};
