#pragma once

#include "boardutil_export.h"

class QObject;

// Blocks an object's signals for the length of a scope. On destruction the signals are
// unblocked, whatever state they had before the guard was made.
class BOARDUTIL_EXPORT RallBlockSignal
{
public:
    explicit RallBlockSignal(QObject *object);
    virtual ~RallBlockSignal();

    RallBlockSignal(const RallBlockSignal &) = delete;
    RallBlockSignal &operator=(const RallBlockSignal &) = delete;

private:
    QObject *const m_object;
};
