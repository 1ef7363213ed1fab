#pragma once

#include "UICustomCombineControlBase.h"

class UICustomIntSpinBox;

// Integer row: sends valueChanged(value, true) when editing of its spin box finishes.
class FIELDKIT_EXPORT UICustomIntControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomIntControl(QWidget *parent = nullptr);
    ~UICustomIntControl() override;

    void setRangeValue(int min, int max);
    void setSingleStep(int step);
    // Ignored outside the stored range; emits nothing.
    void setCurrentValue(int value);
    int getCurrentValue() const;

    UICustomIntSpinBox *spinBox() const { return m_spinBox; }

signals:
    void valueChanged(int value, bool cmd = false);

public slots:
    void onIntValueChanged();

protected:
    UICustomIntSpinBox *m_spinBox = nullptr;
    int m_maximum = 100;
    int m_minimum = 0;
    int m_singleStep = 1;
};
