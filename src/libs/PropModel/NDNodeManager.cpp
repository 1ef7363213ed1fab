/*
 * Creates the single instance on first use and re-emits each reported change with its arguments
 * unchanged.
 */
#include "NDNodeManager.h"

NDNodeManager *NDNodeManager::getInstance()
{
    static NDNodeManager instance;
    return &instance;
}

void NDNodeManager::informAttributeValueChanged(NDAttributeBase *attribute, const QVariant &value,
                                                bool cmd)
{
    emit signalAttrValueChanged(attribute, value, cmd);
}
