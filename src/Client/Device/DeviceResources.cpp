/*
 * Registers the device picture resource with Qt once; later calls do nothing.
 */
#include "DeviceResources.h"

#include <QtGlobal>

void initDeviceResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(device);
}
