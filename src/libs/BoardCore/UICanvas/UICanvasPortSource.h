#pragma once

#include "boardcore_export.h"

#include "define.h"

#include <functional>

// Where the canvas reads port records from: the processor link's cache by default. Pages and
// tests may put other look-ups in place (an empty function restores the default).
class BOARDCORE_EXPORT UICanvasPortSource
{
public:
    using Lookup = std::function<NET_SDK::_CARD_PORT_INFO(int port)>;

    static NET_SDK::_CARD_PORT_INFO inputPort(int port);
    static NET_SDK::_CARD_PORT_INFO outputPort(int port);

    static void setInputLookup(Lookup lookup);
    static void setOutputLookup(Lookup lookup);
};
