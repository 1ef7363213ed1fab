#pragma once

#include "propeditors_export.h"

#include <UICustomLineEditControl.h>

#include <QVariant>

class NDAttributeBase;
class NDStringAttribute;

// Text row bound to a String attribute: typing changes the attribute live (not undoable), a
// finished edit commits once with cmd true.
class PROPEDITORS_EXPORT UIAttrTextControl : public UICustomLineEditControl
{
    Q_OBJECT

public:
    explicit UIAttrTextControl(NDAttributeBase *attribute, QWidget *parent = nullptr);

    void setAttribute(NDAttributeBase *attribute);

public slots:
    void onTextAttrValueChanged(const QVariant &value);
    void onControlTextChanged(const QString &value);
    void onControlEditFinished();
    void onClickedToolButton();

private:
    void listen(bool on);

    NDStringAttribute *m_attribute = nullptr;
    QString m_committedText;
};
