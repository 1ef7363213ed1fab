/*
 * Registers the page's compiled-in pictures once; later calls return immediately.
 */
#include "ConfigurationResources.h"

#include <QtGlobal>

void initConfigurationResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(configuration);
}
