/*
 * Holds the one instantiation of HelperFunctions<Helper> that Helper.h declares extern.
 */
#include "Helper.h"

#include "HelperFunctionsImpl.h"

template class HelperFunctions<Helper>;
