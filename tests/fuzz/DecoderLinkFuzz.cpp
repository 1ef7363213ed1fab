// The decoder link's frame reader and message parsing: the fake decoder card answers one request
// with a body of the fuzz input, a return code, an announced size, type and subtype, foreign
// replies before it, bytes behind it (which the next request meets first) and the answer cut into
// pieces, and the link reads and parses it as on the wire.
// Properties: nothing crashes, hangs or reads out of bounds; no request holds the thread for
// seconds.
#include "DecoderCommunication.h"
#include "DecoderDefine.h"
#include "FakeDecoder.h"
#include "FuzzSupport.h"

#include "DecoderProto.pb.h"
#include "LoginRequestProto.pb.h"
#include "NetworkConfigProto.pb.h"
#include "VideoSourceProto.pb.h"

using FuzzSupport::check;
using namespace com::kq::protobuf;

namespace {

FakeDecoder *card = nullptr;

DecoderCommunication *link()
{
    return DecoderCommunication::getInstance();
}

QByteArray serialized(const google::protobuf::MessageLite &message)
{
    const std::string bytes = message.SerializeAsString();
    return QByteArray(bytes.data(), int(bytes.size()));
}

// The fake card's own answers to each query, whole and cut into pieces behind a foreign reply.
void writeSeeds(const QString &folder)
{
    const QByteArray bodies[] = {QByteArray(), serialized(card->networkConfig()), QByteArray(),
                                 serialized(card->videoSources()), serialized(card->decoders()), QByteArray(),
                                 QByteArray()};
    for (int operation = 0; operation <= 6; ++operation) {
        for (int cut = 0; cut <= 1; ++cut) {
            FuzzSupport::Seed seed;
            seed.integer(operation, 0, 6).integer(-1, -1, 255).integer(1, 0, 15).integer(1, 0, 7).flag(false)
                .flag(false).integer(cut, 0, 3).flag(false).integer(cut ? 5 : 0, 0, 64).integer(cut ? 24 : 0, 0, 30)
                .text(QByteArray()).rest(bodies[operation]);
            FuzzSupport::writeSeed(folder, QStringLiteral("op%1-%2").arg(operation).arg(cut ? "cut" : "whole"),
                                   seed.bytes());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    card = new FakeDecoder;
    card->setRecording(false);
    check(card->port() != 0, "the card listens");
    DecoderTiming timing;
    timing.connectMs = 1000;
    timing.requestMs = 40;
    timing.heartbeatMs = 40;
    timing.heartIntervalMs = 600000;
    timing.configMs = 60;
    timing.controlHoldMs = 60;
    link()->setTiming(timing);
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int operation = input.ConsumeIntegralInRange<int>(0, 6);
    FakeDecoder::Behaviour behaviour;
    behaviour.retCode = input.ConsumeIntegralInRange<int>(-1, 255);
    behaviour.silent = input.ConsumeIntegralInRange<int>(0, 15) == 0;
    behaviour.foreignId = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    if (input.ConsumeBool())
        behaviour.foreignType = input.ConsumeIntegral<quint8>();
    if (input.ConsumeBool())
        behaviour.subtype = input.ConsumeIntegral<quint8>();
    behaviour.foreignBefore = input.ConsumeIntegralInRange<int>(0, 3);
    behaviour.precedeWithForeign = behaviour.foreignBefore > 0;
    if (input.ConsumeBool())
        behaviour.claimedSize = input.ConsumeIntegral<quint32>();
    behaviour.chunkSize = input.ConsumeIntegralInRange<int>(0, 64);
    behaviour.firstChunkSize = input.ConsumeIntegralInRange<int>(0, 30);
    behaviour.extra = FuzzSupport::bytes(input, 256);
    behaviour.overrideBody = true;
    behaviour.body = FuzzSupport::rest(input);

    card->clearBehaviours();
    if (operation == 0) {
        card->pushBehaviour(DECODER_MSG_LOGIN, behaviour);
        link()->closeConnection();
        link()->connectTcpServer(QStringLiteral("127.0.0.1"), card->port());
        return 0;
    }
    if (card->connectionCount() < 1 && !link()->connectTcpServer(QStringLiteral("127.0.0.1"), card->port()))
        return 0;
    card->pushBehaviour(operation == 6 ? DECODER_MSG_HEARTBEAT : DECODER_MSG_QUERY, behaviour);
    FuzzSupport::withinBound("a request", 3000, [&] {
        switch (operation) {
        case 1: {
            NetworkConfig config;
            link()->getNetworkPara(&config);
            break;
        }
        case 2: {
            VideoSourceGroup found;
            link()->onvifSearch(&found);
            break;
        }
        case 3: {
            VideoSourceGroupManage groups;
            link()->getVideoSource(&groups);
            break;
        }
        case 4: {
            Decoder decoder;
            link()->getDecoder(&decoder);
            break;
        }
        case 5: {
            VersionInfo version;
            link()->getVersion(&version);
            break;
        }
        default:
            link()->keepLife();
            break;
        }
    });
    return 0;
}
