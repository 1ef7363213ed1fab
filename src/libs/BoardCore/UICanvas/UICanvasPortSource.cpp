/*
 * Answers port queries from an installed look-up or, while that is empty, from ProcLinkManage.
 * Input and output have separate look-ups, so replacing one leaves the other in force.
 */
#include "UICanvasPortSource.h"

#include "ProcLinkManage.h"

namespace {

// A function-local static is built on first use, so start-up order does not matter.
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

} // namespace

NET_SDK::_CARD_PORT_INFO UICanvasPortSource::inputPort(int port)
{
    if (inputLookup())
        return inputLookup()(port);
    return ProcLinkManage::getInstance()->getInputCardPortInfo(port);
}

NET_SDK::_CARD_PORT_INFO UICanvasPortSource::outputPort(int port)
{
    if (outputLookup())
        return outputLookup()(port);
    return ProcLinkManage::getInstance()->getOutputCardPortInfo(port);
}

void UICanvasPortSource::setInputLookup(Lookup lookup)
{
    inputLookup() = std::move(lookup);
}

void UICanvasPortSource::setOutputLookup(Lookup lookup)
{
    outputLookup() = std::move(lookup);
}
