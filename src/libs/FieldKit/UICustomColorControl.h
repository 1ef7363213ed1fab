/*
 * Offers a colour row that keeps no colour of its own: reads and writes go through to the swatch,
 * and changes come out as signals.
 */
#pragma once

#include "UICustomCombineControlBase.h"

#include <QColor>

class UICustomColorViewWidget;

// Colour row: a swatch that opens the colour dialog when clicked.
class FIELDKIT_EXPORT UICustomColorControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomColorControl(QWidget *parent = nullptr);

    void setCurrentColor(const QColor &color, bool cmd = false);
    QColor getCurrentColor() const;
    void setColorByVValue(int value, bool cmd = false);

    UICustomColorViewWidget *colorView() const { return m_colorView; }

signals:
    void colorChanged(QColor color, bool cmd = false);
    // Sent by setColorByVValue in place of colorChanged.
    void colorDragChanged(QColor color, bool cmd = false);

public slots:
    void onColorViewClicked();

private:
    UICustomColorViewWidget *m_colorView = nullptr;
};
