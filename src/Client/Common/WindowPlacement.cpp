#include "WindowPlacement.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowPlacement {

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void centreOn(QWidget *window, const QWidget *parent)
{
    if (!parent)
        return;
    const QWidget *anchor = parent->window();
    const QRect area = globalRect(anchor);
    QRect target(QPoint(0, 0), window->size());
    target.moveCenter(area.center());
    if (QScreen *screen = QGuiApplication::screenAt(area.center())) {
        const QRect available = screen->availableGeometry();
        target.moveLeft(qBound(available.left(), target.left(), qMax(available.left(), available.right() - target.width() + 1)));
        target.moveTop(qBound(available.top(), target.top(), qMax(available.top(), available.bottom() - target.height() + 1)));
    }
    // A frameless window's frame position is its client position.
    window->move(target.topLeft() - (window->geometry().topLeft() - window->pos()));
}

void keepAskedPosition(QWidget *window)
{
    if (!window->findChild<AskedPositionKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        new AskedPositionKeeper(window);
}

} // namespace WindowPlacement

AskedPositionKeeper::AskedPositionKeeper(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool AskedPositionKeeper::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *handle = m_window->windowHandle();
    if (watched == m_window && event->type() == QEvent::Show && m_window->isWindow()) {
        // Only a window that asks for a place: a dialog is always placed on its parent, another
        // window only when it was moved. Where the manager placed a window itself, it said so.
        m_waitingForExpose = qobject_cast<QDialog *>(m_window) || m_window->testAttribute(Qt::WA_Moved);
        if (handle && m_waitingForExpose)
            handle->installEventFilter(this);
    } else if (m_waitingForExpose && handle && watched == handle) {
        if (event->type() == QEvent::Show) {
            // A dialog has been placed on its parent by now: this is where it asks to go.
            m_asked = m_window->pos();
        } else if (event->type() == QEvent::Expose && handle->isExposed()) {
            m_waitingForExpose = false;
            if (m_window->pos() != m_asked)
                m_window->move(m_asked);
        }
    }
    return QObject::eventFilter(watched, event);
}
