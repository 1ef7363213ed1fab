// The processor link's reply scanner without a socket: the fuzz input is a byte stream of the
// processor, scanned for the answer to a command (or outside any request) once whole and once cut
// into chunks at points the input chooses, as the link reads them from the wire.
// Properties: nothing crashes, hangs or reads out of bounds; no chunk holds the thread for
// seconds; for a request, until the scan is over the chunks give the items the whole stream
// gives, in order (once it is over the link takes no more bytes for it: the whole stream may
// only have more items behind). Outside a request the passes go on as the receive handler runs
// them, one after the other; where a pass ends depends on the chunks there.
#include "FuzzSupport.h"
#include "ReplyScanner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using FuzzSupport::check;
using Kind = ReplyScanner::Kind;

namespace {

const QByteArray commands[] = {
    QByteArray(), // outside a request
    "{Qtime}\r\n",
    "{Qwnd}\r\n",
    "{File:R,/S1}\r\n",
    "{File:R,Sg.dat}\r\n",
    "{Oedidget:1}\r\n",
    "{Wmove:1,5,1,2,3,4}\r\n",
};

// An item as far as it does not depend on the chunks: a reply up to its raw part, and that part
// when the reply line announces it.
QByteArray itemText(const ReplyScanner::Item &item)
{
    const QByteArray kind = QByteArray::number(int(item.kind)) + ' ';
    switch (item.kind) {
    case Kind::Reply: {
        const QByteArray text = item.bytes.left(item.payloadAt);
        QList<QByteArray> lines = text.split('\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        const bool announced = !lines.isEmpty()
            && QJsonDocument::fromJson(lines.last().trimmed()).object().contains(QLatin1String("filelen"));
        return kind + text + (announced ? " + " + item.payload() : QByteArray());
    }
    case Kind::Report:
        return kind + QJsonDocument(item.object).toJson(QJsonDocument::Compact);
    case Kind::TooLong:
        return kind + QByteArray::number(item.size);
    case Kind::Malformed:
        return kind + (item.byExctrl ? "size" : "filelen");
    default:
        return kind + item.bytes;
    }
}

// The items of the chunks, fed while the scan is not over; whether it ended over. Outside a
// request (command empty) every chunk that comes after a pass is over starts a new pass, as the
// link's receive handler reads on.
QList<QByteArray> scan(const QByteArray &command, const QList<QByteArray> &chunks, bool *over)
{
    ReplyScanner scanner;
    if (command.isEmpty())
        scanner.beginReceive();
    else
        scanner.beginRequest(command);
    QList<QByteArray> items;
    ReplyScanner::Item item;
    for (const QByteArray &chunk : chunks) {
        if (scanner.finished()) {
            if (!command.isEmpty())
                break;
            scanner.beginReceive();
        }
        FuzzSupport::withinBound("a chunk", 3000, [&] {
            scanner.feed(chunk);
            while (scanner.next(item))
                items << itemText(item);
        });
    }
    *over = scanner.finished();
    return items;
}

// Streams of the scanner's suite: echo replies, reports in front and behind, report markers,
// external-control data, file reads, refusals.
void writeSeeds(const QString &folder)
{
    auto echo = [](const QByteArray &command, int success) {
        return "{\"success\":" + QByteArray::number(success) + ",\"message\":\"\",\"data\":\"" + command + "\\r\\n\"}\r\n";
    };
    const QByteArray marker("{\"success\":1,\"message\":\"Subscribe\"}\r\n");
    const QByteArray exctrl("{\"success\":1,\"type\":2,\"size\":5}\r\nAB\r\nC");
    const QByteArray file = "{\"success\":1,\"data\":\"{File:R,/S1}\\r\\n\",\"filelen\":6}\r\nx\r\ny\r\n";
    const QList<QPair<int, QByteArray>> streams = {
        {1, echo("{Qtime}", 1)},
        {1, echo("{Wmove:1,5,1,2,3,4}", 1) + echo("{Qtime}", 1)},
        {1, "{\"data\":\"{Sx:2}\\r\\n\"}\r\n{\"pad\":1}\r\n" + marker + echo("{Qtime}", 1)},
        {1, exctrl + echo("{Qtime}", 1) + echo("{Wclear:1}", 1)},
        {1, echo("{Pload:3}", 0) + echo("{Qtime}", 1) + echo("{Wmove:1,5}", 0)},
        {2, "{\"Windows\":[{\"Wid\":1,\"X\":0}]}\r\n\r\n" + echo("{Qwnd}", 1)},
        {3, "\r\n{\"note\":1}\r\n" + file + echo("{Wclear:1}", 1)},
        {4, file + echo("{Qtime}", 1)},
        {0, echo("{Wopen:1,2}", 1) + echo("{Wtop:1,2}", 1)},
        {0, "{\"CardChanged\":{\"Incards\":[]}}\r\n" + marker},
        {0, exctrl + echo("{Sx:2}", 1)},
    };
    int n = 0;
    for (const auto &stream : streams) {
        for (const int piece : {4096, 3}) {
            FuzzSupport::Seed seed;
            seed.integer(stream.first, 0, int(std::size(commands)) - 1).integer(piece, 1, 4096).text(stream.second);
            for (int at = 0; at < stream.second.size(); at += piece)
                seed.integer(qMin(piece, stream.second.size() - at), 1, piece);
            FuzzSupport::writeSeed(folder, QStringLiteral("stream%1-%2").arg(n).arg(piece), seed.bytes());
        }
        ++n;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QByteArray &command = commands[input.ConsumeIntegralInRange<int>(0, int(std::size(commands)) - 1)];
    const int maxPiece = input.ConsumeIntegralInRange<int>(1, 4096);
    const QByteArray stream = FuzzSupport::bytes(input, 1 << 20);
    QList<QByteArray> chunks = FuzzSupport::cut(input, stream, maxPiece);
    if (chunks.isEmpty())
        chunks.append(QByteArray()); // a read that brought nothing, as the whole stream's

    bool wholeOver = false;
    bool cutOver = false;
    const QList<QByteArray> whole = scan(command, {stream}, &wholeOver);
    const QList<QByteArray> pieces = scan(command, chunks, &cutOver);
    if (qEnvironmentVariableIsSet("FUZZ_SHOW_LOG")) {
        std::fprintf(stderr, "command %s\n", command.toHex().constData());
        for (const QByteArray &chunk : chunks)
            std::fprintf(stderr, "chunk %s\n", chunk.toPercentEncoding().constData());
        for (const QByteArray &item : whole)
            std::fprintf(stderr, "whole %s\n", item.toPercentEncoding().constData());
        std::fprintf(stderr, "whole %s\n", wholeOver ? "over" : "waiting");
        for (const QByteArray &item : pieces)
            std::fprintf(stderr, "cut %s\n", item.toPercentEncoding().constData());
        std::fprintf(stderr, "cut %s\n", cutOver ? "over" : "waiting");
    }
    if (command.isEmpty())
        return 0; // where a pass ends depends on the chunks: a cut may start a new one
    if (cutOver) {
        check(pieces.size() <= whole.size() && whole.mid(0, pieces.size()) == pieces,
              "the chunks give the whole stream's items until the scan is over");
        check(wholeOver, "a scan over in chunks is over whole");
    } else {
        check(pieces == whole, "the chunks give the whole stream's items");
        check(!wholeOver, "a scan that waits in chunks waits whole");
    }
    return 0;
}
