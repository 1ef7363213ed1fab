// Matrix switching: routing one input to outputs, the whole table, one to one, and
// output splicing, with the cached routing map kept in step.

#include "ProcLinkManage.h"

#include "ProcLinkLog.h"
#include "ProcLinkReply.h"

// An empty output list means every output: the command then carries the input alone and the cache
// uses routeAll. Input 2 to outputs 0 and 4 is sent as {V:3,1,5}.
bool ProcLinkManage::switchVideo(int input, const QList<int> &outputs)
{
    QString command = QStringLiteral("{V:%1").arg(input + 1);
    for (const int output : outputs)
        command += QStringLiteral(",%1").arg(output + 1);
    const Reply reply = request(command + QLatin1Char('}'));
    if (!reply)
        return false;
    if (outputs.isEmpty()) {
        m_cache.routeAll(input);
    } else {
        for (const int output : outputs)
            m_cache.route(output, input);
    }
    return true;
}

bool ProcLinkManage::switchVideos(const std::map<int, int> &routing)
{
    QString command = QStringLiteral("{V:&");
    for (int output = 0; output < m_cache.devInfo().outputCount; ++output) {
        const auto it = routing.find(output);
        // Every output has its place in the command, so one without a route must still send 0.
        // With four outputs and the routes 0 to input 2 and 2 to input 0, the command is
        // {V:&,3,0,1,0}.
        command += QStringLiteral(",%1").arg(it == routing.end() ? 0 : it->second + 1);
    }
    const Reply reply = request(command + QLatin1Char('}'));
    if (!reply)
        return false;
    m_cache.setRouting(routing);
    return true;
}

// The command carries neither list; both serve only to bring the cached routing in step
// afterwards.
bool ProcLinkManage::switchVideoOneByOne(const QList<int> &inputs, const QList<int> &outputs)
{
    const Reply reply = request(QStringLiteral("{V:#}"));
    if (!reply)
        return false;
    // Without inputs the modulo below would divide by zero. Otherwise the inputs repeat: two
    // inputs over five outputs go 0, 1, 0, 1, 0 by position.
    if (inputs.isEmpty())
        return true;
    for (int k = 0; k < outputs.size(); ++k)
        m_cache.route(outputs.at(k), inputs.at(k % inputs.size()));
    return true;
}

bool ProcLinkManage::setMatrixSplicing(int enable, int rows, int cols)
{
    const Reply reply = request(QStringLiteral("{Setmode:%1,%2,%3}").arg(enable).arg(rows).arg(cols));
    if (!reply)
        return false;
    NET_SDK::_DEV_INFO &info = m_cache.devInfo();
    info.join = enable != 0;
    if (enable != 0) {
        info.m = rows;
        info.n = cols;
    }
    // Switching off keeps the earlier rows and columns, so the block is then still the last one
    // set. For 2 by 3 it covers outputs 0 to 5.
    const int block = info.m * info.n;
    if (block > 0) {
        // The first output's input (0 when it has none yet) goes to every output of the block.
        std::map<int, int> routing = m_cache.routing();
        const int input = routing.emplace(0, 0).first->second;
        for (int output = 0; output < block; ++output)
            routing[output] = input;
        m_cache.setRouting(std::move(routing));
    }
    return true;
}
