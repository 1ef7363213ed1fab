#include "UICanvasPortSource.h"

namespace {

UICanvasPortSource::Lookup &inputLookup()
{
    static UICanvasPortSource::Lookup lookup;
    return lookup;
}

UICanvasPortSource::Lookup &outputLookup()
{
    static UICanvasPortSource::Lookup lookup;
    return lookup;
}

// The record the link hands out for a port it does not hold.
NET_SDK::_CARD_PORT_INFO absentPort()
{
    NET_SDK::_CARD_PORT_INFO info;
    info.index = -1;
    info.card = -1;
    info.type = NET_SDK::__NULL;
    return info;
}

} // namespace

NET_SDK::_CARD_PORT_INFO UICanvasPortSource::inputPort(int port)
{
    if (inputLookup())
        return inputLookup()(port);
    return absentPort();
}

NET_SDK::_CARD_PORT_INFO UICanvasPortSource::outputPort(int port)
{
    if (outputLookup())
        return outputLookup()(port);
    return absentPort();
}

void UICanvasPortSource::setInputLookup(Lookup lookup)
{
    inputLookup() = std::move(lookup);
}

void UICanvasPortSource::setOutputLookup(Lookup lookup)
{
    outputLookup() = std::move(lookup);
}
