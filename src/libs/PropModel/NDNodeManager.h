#pragma once

#include "propmodel_export.h"

#include <QObject>
#include <QVariant>

class NDAttributeBase;

// Process-wide relay of every attribute change; receivers tell attributes apart by pointer.
class PROPMODEL_EXPORT NDNodeManager : public QObject
{
    Q_OBJECT

public:
    static NDNodeManager *getInstance();

    void informAttributeValueChanged(NDAttributeBase *attribute, const QVariant &value, bool cmd);

signals:
    void signalAttrValueChanged(NDAttributeBase *pAttribute, QVariant value, bool cmd = false);

private:
    NDNodeManager() = default;
};
