#pragma once

#include "fieldkit_export.h"

#include <CustomWidget.h>

// Small painted cross; its user fixes its size (12 x 12 in the line edit).
class FIELDKIT_EXPORT UICustomCloseButton : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomCloseButton(QWidget *parent = nullptr);

    void customPaint(QPainter *painter) override;

signals:
    void clicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_hovered = false;
};
