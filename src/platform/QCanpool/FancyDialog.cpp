/*
 * Builds a dialog without a system frame from a vertical layout holding the title bar and, below
 * it, the central widget. A FramelessHelper handles resizing in the margin that the layout leaves
 * free, so a change of resizability has to reach helper, bar and margins together. The background
 * is the current skin, with a border in the bar's colour.
 */
#include "FancyDialog.h"

#include "FancyBar.h"
#include "FramelessHelper.h"
#include "Skin.h"

#include <QPainter>
#include <QVBoxLayout>

namespace QCanpool {

namespace {

const int kResizeBorder = 4;

Qt::WindowFlags frameFlags(Qt::WindowFlags flags)
{
    // A missing window type becomes Dialog. The default buttons are added just when no hint was
    // given: passing Qt::WindowCloseButtonHint alone yields a close button without minimise and
    // maximise.
    if (!(flags & Qt::WindowType_Mask))
        flags |= Qt::Dialog;
    if (!(flags & ~Qt::WindowType_Mask))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    return flags | Qt::FramelessWindowHint;
}

} // namespace

FancyDialog::FancyDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, frameFlags(flags))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_bar = new FancyBar(this);
    m_bar->setFancyStyle(FancyBar::DialogStyle);
    m_layout->addWidget(m_bar);
    m_helper = new FramelessHelper(this, kResizeBorder);
    updateMargins();
    resize(640, 480);
}

FancyDialog::~FancyDialog() = default;

void FancyDialog::setCentralWidget(QWidget *widget)
{
    if (widget == m_centralWidget)
        return;
    if (m_centralWidget) {
        m_layout->removeWidget(m_centralWidget);
        // The layout does not own its widgets, so removing the old one from it would not free it.
        delete m_centralWidget;
    }
    m_centralWidget = widget;
    if (widget)
        m_layout->addWidget(widget, 1); // reparents to the dialog
}

void FancyDialog::setWidgetResizable(bool resizable)
{
    if (m_resizable == resizable)
        return;
    m_resizable = resizable;
    m_helper->setResizable(resizable);
    m_bar->setWidgetResizable(resizable);
    updateMargins();
}

void FancyDialog::setWindowFlags(Qt::WindowFlags type)
{
    QDialog::setWindowFlags(frameFlags(type));
    m_bar->updateWidgetFlags();
}

void FancyDialog::updateMargins()
{
    // A fixed-size dialog needs no grip area, but one pixel stays free so that the children do not
    // cover the painted border.
    const int m = m_resizable ? kResizeBorder : 1;
    m_layout->setContentsMargins(m, m, m, m);
}

void FancyDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    Skin::paint(&painter, rect());
    QColor border = m_bar->backgroundColor();
    border.setAlpha(qMax(border.alpha(), 200));
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace QCanpool
