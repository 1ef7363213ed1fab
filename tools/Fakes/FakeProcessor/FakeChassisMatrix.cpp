#include "FakeChassis.h"

#include "FakeChassisCommand.h"
#include "FakeProcessor.h"

#include <QJsonArray>
#include <QJsonObject>

// The routing of matrix scene `index` in the uploaded table (byte o of its block: input + 1).
QMap<int, int> FakeChassis::routingOf(int index, int outputs) const
{
    QMap<int, int> routing;
    const int offset = index * 2 * outputs;
    if (index < 0 || offset + outputs > m_sceneTable.size())
        return routing;
    for (int output = 0; output < outputs; ++output) {
        const int input = quint8(m_sceneTable.at(offset + output));
        if (input > 0)
            routing.insert(output, input - 1);
    }
    return routing;
}

// A matrix scene named for the first time: its routing from the scene table.
FakeChassis::Scene FakeChassis::matrixScene(int index, const QString &name) const
{
    Scene scene;
    scene.index = index;
    scene.group = m_current;
    scene.name = name;
    scene.mark = m_groups.value(m_current).plan.indexOf(index);
    scene.routing = routingOf(index, portCount(m_type));
    return scene;
}

// "{V:i,o,...}" routes input i to the outputs named, "{V:i}" to every present output (input 0:
// none); "{V:&,i,...}" sets the whole table, the input of every output in output order (0 for
// none); "{V:#}" routes every present output to the input of its own number (none without one).
FakeChassis::Outcome FakeChassis::route(Command &command)
{
    const Params &p = command.p;
    if (p.at(0) == "&") {
        for (int i = 1; i < p.count(); ++i)
            m_routing.insert(i - 1, p.index(i));
    } else if (p.at(0) == "#") {
        for (int output = 0; output < portCount(m_type); ++output) {
            if (outputPresent(output))
                m_routing.insert(output, inputPresent(output) ? output : -1);
        }
    } else {
        const int input = p.index(0);
        if (p.count() == 1) {
            for (int output = 0; output < portCount(m_type); ++output) {
                if (outputPresent(output))
                    m_routing.insert(output, input);
            }
        }
        for (int i = 1; i < p.count(); ++i)
            m_routing.insert(p.index(i), input);
    }
    return Accepted;
}

// "{Setmode:1,m,n}" splices the first m x n outputs, which then show one picture: the input of
// the first; "{Setmode:0,...}" ends the splicing.
FakeChassis::Outcome FakeChassis::spliceOutputs(Command &command)
{
    const Params &p = command.p;
    if (p.count() != 3)
        return Refused;
    m_join = p.flag(0);
    if (m_join) {
        m_splicingRows = p.number(1);
        m_splicingCols = p.number(2);
        const int input = m_routing.value(0, -1);
        for (int output = 0; output < m_splicingRows * m_splicingCols; ++output)
            m_routing.insert(output, input);
    }
    return Accepted;
}

// "{Ssave:scene}": the routing as it is now becomes the scene; its name follows with "{Rename:".
FakeChassis::Outcome FakeChassis::saveRouting(Command &command)
{
    Scene scene = m_scenes.value(command.p.index(0));
    scene.index = command.p.index(0);
    scene.routing = m_routing;
    m_scenes.insert(scene.index, scene);
    return Accepted;
}

// "{Sload:scene}": a matrix scene's routing; refused for a scene the chassis does not hold.
FakeChassis::Outcome FakeChassis::loadRouting(Command &command)
{
    const auto scene = m_scenes.constFind(command.p.index(0));
    if (m_mode != 1 || scene == m_scenes.cend())
        return Refused;
    for (auto it = scene->routing.cbegin(); it != scene->routing.cend(); ++it)
        m_routing.insert(it.key(), it.value());
    return Accepted;
}

void FakeChassis::routeList(Command &command)
{
    QJsonArray array;
    for (auto it = m_routing.cbegin(); it != m_routing.cend(); ++it)
        array.append(QJsonObject{{"In", it.value() + 1}, {"Out", it.key() + 1}});
    command.data = FakeProcessor::line(QJsonObject{{"Status", QJsonObject{{"Array", array}}}});
}

// "{Qscene}": the table uploaded as "Qscene.dat", else an empty one, with the scenes' routing
// over it, behind the reply line.
void FakeChassis::matrixSceneTable(Command &command)
{
    const int outputs = portCount(m_type);
    QByteArray table = m_sceneTable;
    if (table.size() < 256 * outputs)
        table.append(QByteArray(256 * outputs - table.size(), '\0'));
    for (const Scene &scene : qAsConst(m_scenes)) {
        if (scene.index < 0 || scene.index >= 128)
            continue;
        for (auto it = scene.routing.cbegin(); it != scene.routing.cend(); ++it) {
            if (it.key() >= 0 && it.key() < outputs)
                table[scene.index * 2 * outputs + it.key()] = char(it.value() + 1);
        }
    }
    command.raw = table;
    command.data = QByteArray("");
}
