/*
 * Declares a colour row that keeps a plain pointer to its colour attribute, null while unbound,
 * and takes edits and attribute changes through two separate slots.
 */
#pragma once

#include "propeditors_export.h"

#include <UICustomColorControl.h>

#include <QVariant>

class NDAttributeBase;
class NDColorAttribute;

// Colour row bound to a Color attribute.
class PROPEDITORS_EXPORT UIAttrColorControl : public UICustomColorControl
{
    Q_OBJECT

public:
    explicit UIAttrColorControl(NDAttributeBase *attribute, QWidget *parent = nullptr);

    void setAttribute(NDAttributeBase *attribute);

public slots:
    void onColorValueChanged(const QVariant &value);
    void onControlValuedChanged(const QColor &color, bool cmd);

private:
    NDColorAttribute *m_attribute = nullptr;
};
