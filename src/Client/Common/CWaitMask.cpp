#include "CWaitMask.h"

#include "ShellHost.h"
#include "Widgets/QtWaitProgressBar.h"
#include "WindowPlacement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// How much of the mask's colour lies over the covered widget's picture: enough to show that the
// window waits, little enough to read its progress.
constexpr int kVeilAlpha = 115;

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

    m_backdropTimer.setInterval(kBackdropIntervalMs);
    connect(&m_backdropTimer, &QTimer::timeout, this, &MaskDialog::takeBackdrop);
}

void MaskDialog::setBackdrop(QWidget *covered)
{
    m_covered = covered;
    if (isVisible())
        takeBackdrop();
}

void MaskDialog::takeBackdrop()
{
    // Child windows (this mask, toasts, boxes) are not part of the covered widget's picture.
    m_picture = m_covered ? m_covered->grab() : QPixmap();
    update();
}

void MaskDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    takeBackdrop();
    m_backdropTimer.start();
}

void MaskDialog::hideEvent(QHideEvent *event)
{
    m_backdropTimer.stop();
    QDialog::hideEvent(event);
}

void MaskDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (m_picture.isNull())
        return;
    // The covered widget under a veil of the mask's own colour.
    QPainter painter(this);
    painter.drawPixmap(rect(), m_picture);
    QColor veil = palette().color(QPalette::Window);
    veil.setAlpha(kVeilAlpha);
    painter.fillRect(rect(), veil);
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
        ShellHost *host = ShellHost::current();
        if (!host)
            return;
        parent = host->hostWidget();
        if (!parent)
            return;
    }
    // The mask is a window of its own: it covers the area where the area is on the screen.
    const QRect rect = WindowPlacement::globalRect(area ? area : parent);
    m_parent = parent;
    addDepth(parent, 1);
    parent->setDisabled(true);
    m_mask = new MaskDialog(parent);
    m_mask->setBackdrop(area ? area : parent);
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
