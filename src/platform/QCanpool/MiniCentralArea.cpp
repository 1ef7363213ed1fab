/*
 * Sets up a scroll area without a frame and gives it a content widget that is resized along with
 * the viewport.
 */
#include "MiniCentralArea.h"

namespace QCanpool {

MiniCentralArea::MiniCentralArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget();
    content->setAutoFillBackground(false);
    // The content widget is created without a parent; the scroll area takes ownership here.
    setWidget(content);
}

MiniCentralArea::~MiniCentralArea() = default;

} // namespace QCanpool
