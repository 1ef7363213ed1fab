/*
 * Registers the matrix pictures once per process, after the Programming page's pictures; later
 * calls return at once.
 */
#include "MatrixResources.h"

#include "Programming/ProgrammingResources.h"

#include <QtGlobal>

void initMatrixResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    initProgrammingResources();
    Q_INIT_RESOURCE(matrix);
}
