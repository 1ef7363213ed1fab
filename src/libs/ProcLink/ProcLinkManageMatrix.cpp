// Matrix switching: routing one input to outputs, the whole table, one to one, and
// output splicing, with the cached routing map kept in step.

#include "ProcLinkManage.h"

#include "ProcLinkLog.h"

bool ProcLinkManage::switchVideo(int input, const QList<int> &outputs)
{
    QString command = QStringLiteral("{V:%1").arg(input + 1);
    for (const int output : outputs)
        command += QStringLiteral(",%1").arg(output + 1);
    if (!sendCommand(command + QLatin1Char('}')))
        return false;
    if (outputs.isEmpty()) {
        for (auto &entry : m_mapMatrix)
            entry.second = input;
    } else {
        for (const int output : outputs)
            m_mapMatrix[output] = input;
    }
    return true;
}

bool ProcLinkManage::switchVideos(const std::map<int, int> &routing)
{
    QString command = QStringLiteral("{V:&");
    for (int output = 0; output < m_devInfo.outputCount; ++output) {
        const auto it = routing.find(output);
        command += QStringLiteral(",%1").arg(it == routing.end() ? 0 : it->second + 1);
    }
    if (!sendCommand(command + QLatin1Char('}')))
        return false;
    m_mapMatrix = routing;
    return true;
}

bool ProcLinkManage::switchVideoOneByOne(const QList<int> &inputs, const QList<int> &outputs)
{
    if (!sendCommand(QStringLiteral("{V:#}")))
        return false;
    if (inputs.isEmpty())
        return true;
    for (int k = 0; k < outputs.size(); ++k)
        m_mapMatrix[outputs.at(k)] = inputs.at(k % inputs.size());
    return true;
}

bool ProcLinkManage::setMatrixSplicing(int enable, int rows, int cols)
{
    if (!sendCommand(QStringLiteral("{Setmode:%1,%2,%3}").arg(enable).arg(rows).arg(cols)))
        return false;
    m_devInfo.join = enable != 0;
    if (enable != 0) {
        m_devInfo.m = rows;
        m_devInfo.n = cols;
    }
    const int block = m_devInfo.m * m_devInfo.n;
    if (block > 0) {
        const int input = m_mapMatrix.emplace(0, 0).first->second;
        for (int output = 0; output < block; ++output)
            m_mapMatrix[output] = input;
    }
    return true;
}
