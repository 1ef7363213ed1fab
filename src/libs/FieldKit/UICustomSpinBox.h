#pragma once

#include "fieldkit_export.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

// Spin boxes of the row controls: a fixed size hint, and key presses never travel on to the
// parent (a panel or dialog would otherwise see Return as its own default action). A step (an
// arrow clicked or held, the Up and Down keys, the wheel) is announced as `stepped`: unlike
// typing, it is a finished edit.
class FIELDKIT_EXPORT UICustomIntSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit UICustomIntSpinBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void stepBy(int steps) override;

signals:
    void stepped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class FIELDKIT_EXPORT UICustomDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit UICustomDoubleSpinBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void stepBy(int steps) override;

signals:
    void stepped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
