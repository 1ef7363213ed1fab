/*
 * Provides the single instantiation that the header's extern template declaration relies on.
 */
#include "DecLinkHelper.h"

#include "HelperFunctionsImpl.h"

template class HelperFunctions<DecLink::Helper>;
