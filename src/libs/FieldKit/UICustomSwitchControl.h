/*
 * Declares a switch row whose state lives in the inner switch.
 */
#pragma once

#include "UICustomCombineControlBase.h"

class QLabel;
class UICustomSwitchWidget;

// Switch row: the switch, then a text on its right.
class FIELDKIT_EXPORT UICustomSwitchControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomSwitchControl(QWidget *parent = nullptr);

    void setCurrentValue(bool state, bool animation);
    // Returns true until a value is set, as the switch starts in the on state.
    bool getCurrentValue() const;
    void setRightText(const QString &text);

    UICustomSwitchWidget *switchWidget() const { return m_switch; }

signals:
    // cmd is true for a mouse press and false for setCurrentValue().
    void valueChanged(bool isOn, bool cmd = false);

protected:
    UICustomSwitchWidget *m_switch = nullptr;
    QLabel *m_rightLabel = nullptr;
};
