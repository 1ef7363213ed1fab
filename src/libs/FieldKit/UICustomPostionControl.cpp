/*
 * Translates between map coordinates and the pad's percentages. The pad holds the only copy of the
 * position; the row stores just the map size and converts on each call.
 */
#include "UICustomPostionControl.h"

#include "UICustomPostionWidget.h"

#include <QHBoxLayout>

UICustomPostionControl::UICustomPostionControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_postionWidget = new UICustomPostionWidget;
    m_layout->addWidget(m_postionWidget);
    setHeight(150);
    connect(m_postionWidget, &UICustomPostionWidget::postionValueChanged, this, &UICustomPostionControl::postionValueChanged);
}

void UICustomPostionControl::setCurrentMapSize(int width, int height)
{
    // The marker keeps its percentage when the size changes: 25 reads as x = 50 on a width of 200
    // but as 100 on 400. Set the size before the position.
    m_mapWidth = width;
    m_mapHeight = height;
}

void UICustomPostionControl::setCurrentXPt(int x)
{
    // A zero size would divide by zero; the pad then keeps its old value.
    if (m_mapWidth == 0)
        return;
    m_postionWidget->setPostionXValue(double(x) / m_mapWidth * 100.0);
}

void UICustomPostionControl::setCurrentYPt(int y)
{
    if (m_mapHeight == 0)
        return;
    m_postionWidget->setPostionYValue(double(y) / m_mapHeight * 100.0);
}

void UICustomPostionControl::setCurrentPostion(int x, int y)
{
    setCurrentXPt(x);
    setCurrentYPt(y);
}

int UICustomPostionControl::getCurrentXPt() const
{
    // The cast cuts off any fraction.
    return int(m_postionWidget->getPostionXValue() / 100.0 * m_mapWidth);
}

int UICustomPostionControl::getCurrentYPt() const
{
    return int(m_postionWidget->getPostionYValue() / 100.0 * m_mapHeight);
}

void UICustomPostionControl::getCurrentPostion(int &x, int &y) const
{
    x = getCurrentXPt();
    y = getCurrentYPt();
}
