// The processor link's report parser and the card/port reply parsers, fed lines directly through
// their public entry points (the way the receive path hands them over) against a model loaded
// from the simulated chassis: many lines a second where ProcessorFuzz reaches a few queries.
// Each line goes to the report parser, the card event parser or the input or output port reply
// parser, as the input chooses; the model is read again from the chassis every 500 inputs.
// Properties: nothing crashes, hangs or reads out of bounds; no line holds the thread for seconds.
#include "ChassisLink.h"

using FuzzSupport::check;

namespace {

FakeProcessor *fake = nullptr;
FakeChassis *chassis = nullptr;
int inputs = 0;

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

void dispatch(int kind, const QString &line)
{
    switch (kind) {
    case 0:
        link()->parsingData(line);
        break;
    case 1:
        link()->parsingCardData(line);
        break;
    case 2:
        link()->parsingInputCardPortData(line);
        break;
    default:
        link()->parsingOutputCardPortData(line);
        break;
    }
}

// Report lines of the report parser's suite and the chassis's own replies, each one a seed.
void writeSeeds(const QString &folder)
{
    static const char *const commands[] = {
        "{Wopen:1,1,9,6,0,10,20,300,200}", "{Wopen:2,1,4009,1,0,0,0,100,100}", "{Wprop:5,3,1}", "{Wshut:1,5}",
        "{Wmove:1, 1,+5,-6,007,123456789}", "{Wxsrc:1,5,0}", "{Wzindex:1,2}", "{Sx:2}", "{Wclear:1}",
        "{Psave:1,5,Eve,ning}", "{Ssave:7}", "{Pload:1}", "{Sload:1}", "{Pdelete:1,0}", "{Sdelete:1}",
        "{Rename:1,2,Big,Wall}", "{Rename:3,1,Desk}", "{Ivcut:1,2,1,10,20,30,40}", "{Oimgflag:1,1,0}",
        "{Otextpara:2,Hi,Sans,30}", "{Otextshow:1,1}", "{Pplaypara:1,15,2,1}", "{Pplayback:2,1}",
        "{Sbright:1,127}", "{Screat:2,1}", "{Dctrl:1}", "{V:1&2,3}", "{Sprop:1,2,2,1}", "{Srect:1,1,1,0,0,1920,1080}",
    };
    int n = 0;
    for (const char *command : commands) {
        FuzzSupport::Seed seed;
        seed.integer(0, 0, 3).text(FakeProcessor::echo(command).trimmed());
        FuzzSupport::writeSeed(folder, QStringLiteral("report-%1").arg(n++), seed.bytes());
    }
    const QByteArray json[] = {
        R"({"CardChanged":{"Incards":[{"Index":0,"Type":1,"Signal":[1]}],"Outcards":[{"Index":1,"Type":1}]}})",
        R"({"Splayback":{"Index":1,"Sid":1}})",
    };
    for (const QByteArray &line : json) {
        FuzzSupport::Seed seed;
        seed.integer(line.contains("CardChanged") ? 1 : 0, 0, 3).text(line);
        FuzzSupport::writeSeed(folder, QStringLiteral("report-%1").arg(n++), seed.bytes());
    }
    for (int mode = 1; mode <= 2; ++mode) {
        ModelFixture::fillStandard(*chassis, mode);
        for (const QByteArray word : {"Qinprop", "Qoutprop", "Qwnd", "Qrect", "Qpreset", "Qtext", "Qdevprop"}) {
            const int kind = word == "Qinprop" ? 2 : word == "Qoutprop" ? 3 : 0;
            for (const QByteArray &line : fake->answerBytes("{" + word + "}").split('\n')) {
                if (line.trimmed().isEmpty())
                    continue;
                FuzzSupport::Seed seed;
                seed.integer(kind, 0, 3).text(line.trimmed());
                FuzzSupport::writeSeed(folder, QStringLiteral("reply-%1-%2").arg(mode).arg(QString::fromLatin1(word)),
                                       seed.bytes());
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    const ChassisLink::Peer peer = ChassisLink::start(200);
    fake = peer.fake;
    chassis = peer.chassis;
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    check(link()->getInitData(), "the model loads from the chassis");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (++inputs % 500 == 0 && link()->isLinkOpen())
        link()->getInitData();
    FuzzedDataProvider input(data, size);
    FuzzSupport::withinBound("a report", 3000, [&] {
        while (input.remaining_bytes() > 0) {
            const int kind = input.ConsumeIntegralInRange<int>(0, 3);
            dispatch(kind, QString::fromUtf8(FuzzSupport::bytes(input, 1 << 16)));
        }
    });
    return 0;
}
