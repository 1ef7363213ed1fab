/*
 * Changes the colour held by the swatch, from code, by brightness or through a dialog, and signals
 * after the swatch is updated so that listeners read the new colour.
 */
#include "UICustomColorControl.h"

#include "UICustomColorDialog.h"
#include "UICustomColorViewWidget.h"

#include <QHBoxLayout>

UICustomColorControl::UICustomColorControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_colorView = new UICustomColorViewWidget;
    m_layout->addWidget(m_colorView);
    setHeight(30);
    connect(m_colorView, &UICustomColorViewWidget::mousePressed, this, &UICustomColorControl::onColorViewClicked);
}

void UICustomColorControl::setCurrentColor(const QColor &color, bool cmd)
{
    if (color == m_colorView->getCurrentColor())
        return;
    m_colorView->setCurrentColor(color);
    emit colorChanged(color, cmd);
}

QColor UICustomColorControl::getCurrentColor() const
{
    return m_colorView->getCurrentColor();
}

void UICustomColorControl::setColorByVValue(int value, bool cmd)
{
    const QColor current = m_colorView->getCurrentColor();
    // Hue and saturation are kept; value must lie in 0..255, or fromHsv yields an invalid colour.
    QColor result = QColor::fromHsv(current.hsvHue(), current.hsvSaturation(), value, 255);
    // With cmd set the signal goes out even if the colour stayed the same; without it an unchanged
    // value is dropped.
    if (result == current && !cmd)
        return;
    m_colorView->setCurrentColor(result);
    emit colorDragChanged(result, cmd);
}

void UICustomColorControl::onColorViewClicked()
{
    UICustomColorDialog dialog(nullptr);
    dialog.setCurrentColor(m_colorView->getCurrentColor());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor color = dialog.getCurrentColor();
    if (color == m_colorView->getCurrentColor())
        return;
    m_colorView->setCurrentColor(color);
    // A confirmed choice is passed on with cmd set.
    emit colorChanged(color, true);
}
