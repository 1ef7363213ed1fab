#pragma once

#include "HelperFunctions.h"
#include "proclink_export.h"

class Helper;
extern template class PROCLINK_EXPORT HelperFunctions<Helper>;

// Stateless utilities of the processor link: address checks, number-text and byte conversions,
// waits, and a few text helpers for display and files (see HelperFunctions.h).
class PROCLINK_EXPORT Helper : public HelperFunctions<Helper>
{
public:
    Helper() = delete;
};
