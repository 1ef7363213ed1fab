#pragma once

#include "UICustomCombineControlBase.h"

class UICustomDoubleSpinBox;

// Real row (two decimals): sends valueChanged(value, true) when editing of its spin box finishes.
class FIELDKIT_EXPORT UICustomDoubleControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomDoubleControl(QWidget *parent = nullptr);
    ~UICustomDoubleControl() override;

    void setRangeValue(double min, double max);
    // Ignored outside the stored range; emits nothing.
    void setCurrentValue(double value);
    double getCurrentValue() const;

    UICustomDoubleSpinBox *spinBox() const { return m_spinBox; }

signals:
    void valueChanged(double value, bool cmd = false);

public slots:
    void onDoubleValueChanged();

protected:
    UICustomDoubleSpinBox *m_spinBox = nullptr;
    double m_maximum = 1.0;
    double m_minimum = 0.0;
};
