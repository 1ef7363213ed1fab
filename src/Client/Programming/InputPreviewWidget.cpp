#include "InputPreviewWidget.h"

InputPreviewWidget::InputPreviewWidget(QWidget *parent)
    : QWidget(parent)
{
}

void InputPreviewWidget::refresh()
{
}

void InputPreviewWidget::setCurrentIndex(int index)
{
    // Following the tree: no signal back, so the two selections do not chase each other.
    m_currentIndex = index;
}
