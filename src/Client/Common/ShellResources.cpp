/*
 * Registers four Qt resource sets once; later calls return at the flag.
 */
#include "ShellResources.h"

#include <QtGlobal>

void initShellResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(edid);
    Q_INIT_RESOURCE(peripherals);
    Q_INIT_RESOURCE(decoder);
}
