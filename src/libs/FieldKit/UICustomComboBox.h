#pragma once

#include "fieldkit_export.h"

#include <QComboBox>

// Combo box whose popup is a plain list view, so the popup rows follow the style sheet.
class FIELDKIT_EXPORT UICustomComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit UICustomComboBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};
