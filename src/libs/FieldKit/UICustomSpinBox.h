#pragma once

#include "fieldkit_export.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

// Spin boxes of the row controls: a fixed size hint, and key presses never travel on to the
// parent (a panel or dialog would otherwise see Return as its own default action).
class FIELDKIT_EXPORT UICustomIntSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit UICustomIntSpinBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class FIELDKIT_EXPORT UICustomDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit UICustomDoubleSpinBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
