#pragma once

#include "define.h"

#include <set>

// The sixteen flags of an operator account: flag 0 enables the account, flags 1 to 15 are its
// rights. The administrator is the account with index 0.
namespace UserRights {

enum Flag {
    Valid = 0,
    All = 1,
    Configuration = 2,
    Programming = 3, // the Switch tab in matrix mode
    Device = 4,
    Settings = 5,
    Users = 6,
    Resolutions = 7,
    Edid = 8,
    Decoders = 9,
    Backup = 10,
    Network = 11,
    Upgrade = 12,
    Reset = 13,
    Other = 14,
    Peripherals = 15,
};

constexpr int kAdministrator = 0;
constexpr int kFlagCount = 16;

// True when some enabled account can still manage the accounts.
inline bool hasUserManager(const std::set<NET_SDK::USER_INFO> &users)
{
    for (const NET_SDK::USER_INFO &user : users) {
        if (user.flags[Valid] && user.flags[Users])
            return true;
    }
    return false;
}

// True when replacing or removing accounts turns `before` into `after` without taking the last
// enabled account with the account right away (a list that had none stays free to change).
inline bool keepsUserManager(const std::set<NET_SDK::USER_INFO> &before, const std::set<NET_SDK::USER_INFO> &after)
{
    return !hasUserManager(before) || hasUserManager(after);
}

} // namespace UserRights
