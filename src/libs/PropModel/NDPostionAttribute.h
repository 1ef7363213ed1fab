#pragma once

#include "NDAttributeBase.h"

#include <QPoint>

// A 2D position kept outside the inherited value. Internal to the library.
class NDPostionAttribute : public NDAttributeBase
{
    Q_OBJECT

public:
    explicit NDPostionAttribute(NDNodeBase *node = nullptr);
    AttributeType Type() const override { return t_postion2D; }

    void setCurrentValue(const QPoint &point);
    QPoint getCurrentValue() const;

signals:
    void valueChanged(QPoint value);

private:
    QPoint m_point;
};
