#pragma once

#include "proclink_export.h"

// Stops the processor's change reports for this client while it lives and
// subscribes again when it ends, unless told not to with setFlag(false).
class PROCLINK_EXPORT AutoReport
{
public:
    AutoReport();
    ~AutoReport();

    AutoReport(const AutoReport &) = delete;
    AutoReport &operator=(const AutoReport &) = delete;

    void setFlag(bool flag);
    void open();
    void close();

private:
    bool m_bFlag = true;
};
