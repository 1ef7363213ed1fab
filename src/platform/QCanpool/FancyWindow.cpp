/*
 * Builds a main window without a system frame by placing the title bar in QMainWindow's menu area
 * and leaving a margin in which FramelessHelper resizes the window. Both setWidgetResizable and
 * window state changes end in updateResizable, which adapts the margin and reports the effective
 * resizability. Painting lays the skin and a border under the child widgets.
 */
#include "FancyWindow.h"

#include "FancyBar.h"
#include "FramelessHelper.h"
#include "Skin.h"

#include <QEvent>
#include <QPainter>

namespace QCanpool {

namespace {

const int kResizeBorder = 4;

Qt::WindowFlags frameFlags(Qt::WindowFlags flags)
{
    if (!(flags & Qt::WindowType_Mask))
        flags |= Qt::Window;
    return flags | Qt::FramelessWindowHint;
}

} // namespace

FancyWindow::FancyWindow(QWidget *parent)
    : QMainWindow(parent)
{
    QMainWindow::setWindowFlags(frameFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                                           | Qt::WindowCloseButtonHint));
    m_bar = new FancyBar(this);
    m_bar->setFancyStyle(FancyBar::WindowStyle);
    setMenuWidget(m_bar);
    m_helper = new FramelessHelper(this, kResizeBorder);
    setContentsMargins(kResizeBorder, kResizeBorder, kResizeBorder, kResizeBorder);
    resize(1024, 720);
}

FancyWindow::~FancyWindow() = default;

void FancyWindow::setWidgetResizable(bool resizable)
{
    if (m_resizable == resizable)
        return;
    m_resizable = resizable;
    m_helper->setResizable(resizable);
    m_bar->setWidgetResizable(resizable);
    updateResizable();
}

void FancyWindow::setWindowFlags(Qt::WindowFlags type)
{
    QMainWindow::setWindowFlags(frameFlags(type));
    m_bar->updateWidgetFlags();
}

void FancyWindow::updateResizable()
{
    const bool full = isMaximized() || isFullScreen();
    // A maximised or full-screen window has no edges to drag, so its content may reach the screen
    // border. Otherwise the margin stays, even while resizing is switched off.
    const int m = full ? 0 : kResizeBorder;
    setContentsMargins(m, m, m, m);
    const bool effective = m_resizable && !full;
    // The margin may change without the effective value changing: maximising a window with
    // m_resizable false keeps it false, and no signal goes out.
    if (effective == m_effectiveResizable)
        return;
    m_effectiveResizable = effective;
    emit resizable(effective);
}

void FancyWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        updateResizable();
    QMainWindow::changeEvent(event);
}

void FancyWindow::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class handler runs, so two painters
        // are not active on the window at once.
        QPainter painter(this);
        Skin::paint(&painter, rect());
        if (!isMaximized() && !isFullScreen()) {
            QColor border = m_bar->backgroundColor();
            border.setAlpha(qMax(border.alpha(), 200));
            painter.setPen(border);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    QMainWindow::paintEvent(event);
}

} // namespace QCanpool
