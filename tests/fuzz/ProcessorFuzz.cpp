// The processor link's receive path through its public queries: the simulated chassis answers
// every command, but the ones the chosen query sends get answers of the fuzz input (a reply,
// then a second and third for the commands after it), each cut into chunks at points the input
// chooses; bytes of the input also arrive as reports before and after the query, as the device
// pushes them. Line classification, reassembly, the size checks, the reply parsers and the report
// parser run as they do on the wire.
// Properties: nothing crashes, hangs or reads out of bounds; no query holds the thread for
// seconds.
//
// The seeds are the chassis's own answers (FUZZ_WRITE_SEEDS, see FuzzSupport.h).
#include "ChassisLink.h"

#include <QMutex>

#include <functional>
#include <vector>

using FuzzSupport::check;

namespace {

FakeProcessor *fake = nullptr;
FakeChassis *chassis = nullptr;

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

struct Query {
    const char *name;
    std::vector<QByteArray> words; // the command words it sends
    std::function<void()> call;
};

const std::vector<Query> &queries()
{
    static const std::vector<Query> list = {
        {"devprop", {"Qdevprop"}, [] { link()->getDevInfo(true); }},
        {"inprop", {"Qinprop"}, [] { link()->getInputCardPortList(true); }},
        {"incard", {"Qinprop"}, [] { link()->updateInputCardInfo(0); }},
        {"outprop", {"Qoutprop"}, [] { link()->getOutputCardPortList(true); }},
        {"outcard", {"Qoutprop"}, [] { link()->updateOutputCardInfo(1); }},
        {"wnd", {"Qwnd"}, [] { link()->getWindowInfoListAll(true); }},
        {"rect", {"Qrect"}, [] { link()->getScreenGroupInfoList(true); }},
        {"text", {"Qtext"}, [] { link()->getScreenOSD(true); }},
        {"preset", {"Qpreset", "Qscene", "File"}, [] { link()->getSceneInfoListAll(true); }},
        {"status", {"Qstatus"}, [] { link()->getMatrixStatus(true); }},
        {"net", {"Qnet"}, [] { link()->getNetCfg(true); }},
        {"time", {"Qtime"}, [] { link()->getDevTime(); }},
        {"ver", {"Qver"}, [] { link()->getVersionInfo(); }},
        {"inres", {"Qinres"}, [] { link()->getResolution(0); }},
        {"edid", {"Oedidget"}, [] {
             QByteArray edid;
             link()->getOutputEdid(0, edid);
         }},
    };
    return list;
}

bool connectLink()
{
    if (link()->isLinkOpen())
        return true;
    return link()->connectTcpServer(fake->host(), fake->port());
}

constexpr int kPieceUnit = 16;
// The longest a query may hold the thread with the waits of this target (40 ms a command), on top
// of the time the fake itself takes to send the answers: every wait of the link is one between
// two reads, so a peer that drips its answer is waited for as long as it drips.
constexpr int kCallBound = 3000;
// What one paused chunk may cost the fake on a loaded machine.
constexpr int kChunkCost = 3;

// An input of this target: the query, the three answers each in pieces of at most maxPiece
// bytes, the report bytes before and after.
QByteArray seed(size_t query, int maxPieceUnits, const QList<QByteArray> &answers, const QByteArray &before,
                const QByteArray &after)
{
    FuzzSupport::Seed seed;
    seed.integer(qint64(query), 0, qint64(queries().size() - 1)).integer(maxPieceUnits, 1, 255).integer(0, 0, 1);
    const int maxPiece = maxPieceUnits * kPieceUnit;
    for (int a = 0; a < 3; ++a) {
        const QByteArray answer = answers.value(a);
        seed.text(answer);
        for (int at = 0; at < answer.size(); at += maxPiece)
            seed.integer(qMin(maxPiece, answer.size() - at), 1, maxPiece);
    }
    return seed.text(before).rest(after).bytes();
}

// Each query against the chassis of the model suites, in matrix and splicing mode, with the
// chassis's real answers; once whole, once in pieces of 16 bytes with a report in front.
void writeSeeds(const QString &folder)
{
    QMutex mutex;
    QList<QByteArray> answers;
    fake->setObserver([&](const FakeRequest &, const FakeResponse &response) {
        QByteArray bytes;
        for (const FakeResponse::Chunk &chunk : response.chunks)
            bytes += chunk.bytes;
        QMutexLocker locker(&mutex);
        answers.append(bytes);
    });
    const QByteArray report = FakeProcessor::marker() + FakeProcessor::echo("{Wopen:1,1,1,0,0,960,540}");
    for (int mode = 1; mode <= 2; ++mode) {
        ModelFixture::fillStandard(*chassis, mode);
        for (size_t q = 0; q < queries().size(); ++q) {
            {
                QMutexLocker locker(&mutex);
                answers.clear();
            }
            queries()[q].call();
            QMutexLocker locker(&mutex);
            const QString name = QStringLiteral("%1-%2").arg(mode == 1 ? "matrix" : "splicing").arg(queries()[q].name);
            FuzzSupport::writeSeed(folder, name, seed(q, 255, answers, QByteArray(), QByteArray()));
            FuzzSupport::writeSeed(folder, name + QStringLiteral("-cut"), seed(q, 1, answers, report, report));
        }
    }
    fake->setObserver({});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    const ChassisLink::Peer peer = ChassisLink::start(40);
    fake = peer.fake;
    chassis = peer.chassis;
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const Query &query = queries()[input.ConsumeIntegralInRange<size_t>(0, queries().size() - 1)];
    const int maxPiece = input.ConsumeIntegralInRange<int>(1, 255) * kPieceUnit;
    const int pause = input.ConsumeIntegralInRange<int>(0, 1);
    int dripMs = 0;
    QList<FakeResponse> answers;
    for (int a = 0; a < 3; ++a) {
        FakeResponse answer;
        for (const QByteArray &piece : FuzzSupport::cut(input, FuzzSupport::bytes(input, 1 << 20), maxPiece))
            answer.then(piece, pause);
        dripMs += answer.chunks.size() * pause * kChunkCost;
        answers.append(answer);
    }
    const QByteArray before = FuzzSupport::bytes(input, 1 << 16);
    const QByteArray after = FuzzSupport::rest(input);

    if (!connectLink())
        return 0;
    for (const QByteArray &word : query.words)
        fake->script(word, answers);
    if (!before.isEmpty())
        fake->push(before);
    FuzzSupport::withinBound(query.name, kCallBound + dripMs, query.call);
    fake->clearScripts();
    if (!after.isEmpty())
        fake->push(after);
    // Reports are read on the event loop.
    FuzzSupport::pumpUntil([] { return false; }, 5);
    return 0;
}
