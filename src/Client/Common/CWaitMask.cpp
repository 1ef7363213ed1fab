#include "CWaitMask.h"

#include "MainWindow.h"
#include "QtWaitProgressBar.h"
#include "WindowPlacement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// Nesting depth of the masks on a widget, kept on the widget itself so it goes with it.
const char kDepthProperty[] = "_tessellon_waitMaskDepth";

int addDepth(QWidget *widget, int delta)
{
    const int depth = qMax(0, widget->property(kDepthProperty).toInt() + delta);
    widget->setProperty(kDepthProperty, depth == 0 ? QVariant() : QVariant(depth));
    return depth;
}

} // namespace

MaskDialog::MaskDialog(QWidget *parent)
    : QDialog(parent)
{
    m_bar = new QtWaitProgressBar(QtWaitProgressBar::CircleWait, nullptr);
    m_bar->setForeColor(QColor(64, 66, 68));
    m_bar->setMinimumSize(120, 120);
    m_bar->installEventFilter(this);

    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_bar);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(row);
    layout->addStretch();

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowOpacity(0.7);
    setAttribute(Qt::WA_DeleteOnClose);
}

bool MaskDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar)
        return event->type() != QEvent::Paint;
    return QDialog::eventFilter(watched, event);
}

CWaitMask::CWaitMask(QWidget *parent, QWidget *area, bool show)
{
    if (!parent) {
        if (!MainWindow::isInitialized())
            return;
        parent = MainWindow::getInstance();
        if (!parent)
            return;
    }
    // The mask is a window of its own: it covers the area where the area is on the screen.
    const QRect rect = WindowPlacement::globalRect(area ? area : parent);
    m_parent = parent;
    addDepth(parent, 1);
    parent->setDisabled(true);
    m_mask = new MaskDialog(parent);
    m_mask->setGeometry(rect);
    if (show)
        m_mask->show();
    m_shown = show;
}

CWaitMask::~CWaitMask()
{
    // A mask that was never shown still holds its window disabled: release it too.
    takeDown();
}

void CWaitMask::show()
{
    if (m_shown || !m_mask)
        return;
    m_mask->show();
    m_shown = true;
}

void CWaitMask::hide()
{
    if (!m_shown)
        return;
    takeDown();
}

void CWaitMask::takeDown()
{
    if (!m_mask && !m_parent)
        return;
    m_shown = false;
    if (m_parent && addDepth(m_parent, -1) == 0)
        m_parent->setEnabled(true);
    m_parent = nullptr;
    if (m_mask) {
        MaskDialog *mask = m_mask;
        m_mask = nullptr;
        mask->close();
        delete mask;
    }
}

int CWaitMask::depth(const QWidget *widget)
{
    return widget ? widget->property(kDepthProperty).toInt() : 0;
}
