// The board link's frame reader: the fake media board answers one request with bytes of the
// fuzz input (a run of raw bytes written before the answer, the answer's code, body, announced
// size and type, an answer with a foreign id, a header written in two parts), and the link reads
// them as it does on the wire. The background picture download decodes the body as a picture.
// Properties: nothing crashes, hangs or reads out of bounds; no request holds the thread for
// seconds; a picture that comes back is no larger than the tile asked for.
#include "FakeMediaBoard.h"
#include "FuzzSupport.h"
#include "HisiCommunication.h"

#include <QBuffer>
#include <QImage>

using FuzzSupport::check;

namespace {

FakeMediaBoard *board = nullptr;

HisiCommunication *link()
{
    return HisiCommunication::getInstance();
}

// A login answer, a background tile in JPEG, plain answers to the commands and a heartbeat, once
// whole and once with the header in two parts behind a stray frame.
void writeSeeds(const QString &folder)
{
    QImage tile(192, 108, QImage::Format_RGB32);
    tile.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    check(tile.save(&buffer, "JPG"), "the seed tile encodes");
    const QByteArray stray = FakeMediaBoard::frame(7, 3, 1, 1, 0, QByteArray("ab"));
    for (int operation = 0; operation <= 5; ++operation) {
        for (int split = 0; split <= 1; ++split) {
            FuzzSupport::Seed seed;
            seed.integer(operation, 0, 5).integer(1, 0, 255).flag(false).flag(false).integer(1, 0, 7)
                .integer(1, 0, 15).integer(split ? 9 : 0, 0, 23)
                .text(split ? stray : QByteArray()).rest(operation == 1 ? jpeg : QByteArray());
            FuzzSupport::writeSeed(folder, QStringLiteral("op%1-%2").arg(operation).arg(split ? "split" : "whole"),
                                   seed.bytes());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    QCoreApplication::setOrganizationName(QStringLiteral("zq"));
    QCoreApplication::setApplicationName(QStringLiteral("TessellonFuzz"));
    board = new FakeMediaBoard;
    board->setRecording(false);
    check(board->port() != 0, "the board listens");
    HisiCommunication::Timing timing;
    timing.connectWait = 1000;
    timing.requestWait = 40;
    timing.heartbeatWait = 40;
    timing.heartbeatInterval = 600000;
    timing.pictureWait = 60;
    timing.upgradeWait = 60;
    link()->setTiming(timing);
    link()->setServerPort(board->port());
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int operation = input.ConsumeIntegralInRange<int>(0, 5);
    FakeMediaBoard::Reply reply;
    reply.code = input.ConsumeIntegral<quint8>();
    if (input.ConsumeBool())
        reply.announcedSize = input.ConsumeIntegral<quint32>();
    if (input.ConsumeBool())
        reply.type = input.ConsumeIntegral<quint8>();
    reply.foreignId = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    reply.silent = input.ConsumeIntegralInRange<int>(0, 15) == 0;
    reply.splitHeaderAt = input.ConsumeIntegralInRange<int>(0, 23);
    reply.splitPauseMs = 1;
    reply.prelude = FuzzSupport::bytes(input, 4096);
    reply.body = FuzzSupport::rest(input);

    static const quint8 requests[][2] = {{1, 0}, {3, 1}, {7, 6}, {4, 7}, {4, 13}, {253, 0}};
    board->clearScript();
    board->queueReply(requests[operation][0], requests[operation][1], reply);

    if (operation == 0) {
        link()->closeConnection();
        link()->connectTcpServer(QStringLiteral("127.0.0.1"));
        return 0;
    }
    if (!link()->isLogin() && !link()->connectTcpServer(QStringLiteral("127.0.0.1")))
        return 0;
    FuzzSupport::withinBound("a request", 3000, [&] {
        switch (operation) {
        case 1: {
            const QImage tile = link()->downloadBKG(0, 0, 0, 0);
            check(tile.isNull() || (tile.width() <= 1920 + 64 && tile.height() <= 1080 + 64),
                  "a downloaded tile is no larger than asked for");
            break;
        }
        case 2:
            link()->setPreviewFlag(true);
            break;
        case 3:
            link()->setBKGPlan(0, 1);
            break;
        case 4:
            link()->deleteOSD(0);
            break;
        default:
            link()->keepLife();
            break;
        }
    });
    return 0;
}
