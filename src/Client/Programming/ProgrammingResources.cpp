/*
 * Registers the compiled-in programming resource once; later calls return at the flag.
 */
#include "ProgrammingResources.h"

#include <QtGlobal>

void initProgrammingResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(programming);
}
