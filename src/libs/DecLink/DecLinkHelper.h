#pragma once

#include "HelperFunctions.h"
#include "declink_export.h"

namespace DecLink {
class Helper;
} // namespace DecLink
extern template class DECLINK_EXPORT HelperFunctions<DecLink::Helper>;

namespace DecLink {

// Stateless utilities of the decoder link: address checks, number and byte conversions, waits,
// text limits (see HelperFunctions.h). The processor link's Helper offers the same functions;
// DecLink does not link ProcLink.
class DECLINK_EXPORT Helper : public HelperFunctions<Helper>
{
public:
    Helper() = delete;
};

} // namespace DecLink
