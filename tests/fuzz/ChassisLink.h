#pragma once

// The processor targets' peer: a fake processor with the simulated chassis of the model suites
// (splicing mode) on loopback, and the link connected to it with every wait at waitMs and the
// pauses at 10 ms.

#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "FuzzSupport.h"
#include "ModelFixture.h"
#include "ProcLinkManage.h"

namespace ChassisLink {

struct Peer {
    FakeProcessor *fake = nullptr;
    FakeChassis *chassis = nullptr;
};

// Made once for the whole run and never destroyed (see FuzzSupport::application).
inline Peer start(int waitMs)
{
    Peer peer;
    peer.fake = new FakeProcessor;
    peer.chassis = new FakeChassis(peer.fake);
    ModelFixture::fillStandard(*peer.chassis, 2);
    peer.fake->setRecording(false);
    FuzzSupport::check(peer.fake->listen(), "the fake listens");
    ProcLinkManage::Timings timings;
    timings.heartInterval = 600000;
    timings.heartReplyWait = waitMs;
    timings.commandWait = waitMs;
    timings.recoverWait = waitMs;
    timings.receiveWait = waitMs;
    timings.connectWait = 1000;
    timings.reconnectDelay = 20;
    timings.reconnectRetry = 20;
    timings.reconnectWait = 500;
    timings.cardRereadDelay = 10;
    timings.cardAnnounceDelay = 10;
    timings.perItemWait = 10;
    timings.groupClearPause = 10;
    timings.groupCellPause = 10;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->setTimings(timings);
    FuzzSupport::check(link->connectTcpServer(peer.fake->host(), peer.fake->port()), "the link connects");
    return peer;
}

} // namespace ChassisLink
