#include "FakeChassis.h"

#include "FakeChassisCommand.h"
#include "FakeProcessor.h"

#include <QJsonArray>
#include <QJsonObject>

// "{Pload:scene}": the scene's windows replace its wall's. A matrix takes it and changes nothing.
FakeChassis::Outcome FakeChassis::loadScene(Command &command)
{
    if (m_mode == 1)
        return Accepted;
    const auto scene = m_scenes.constFind(command.p.index(0));
    if (scene == m_scenes.cend())
        return Refused;
    removeWindows(scene->group);
    m_windows.append(scene->windows);
    return Accepted;
}

// "{Psave:group,scene,name}", splicing: the group's windows as they are now become the scene
// with its name.
FakeChassis::Outcome FakeChassis::saveScene(Command &command)
{
    const Params &p = command.p;
    Scene scene = m_scenes.value(p.index(1));
    scene.index = p.index(1);
    scene.group = p.index(0);
    if (scene.group < 0 || scene.index < 0 || scene.index >= 128)
        return Refused;
    scene.name = p.textFrom(2);
    scene.windows.clear();
    for (const Window &w : qAsConst(m_windows)) {
        if (w.group == scene.group)
            scene.windows.append(w);
    }
    m_scenes.insert(scene.index, scene);
    return Accepted;
}

// "{Pdelete:scene}" or "{Pdelete:group,0}" (every scene of the group); "{Sdelete:scene}", where
// the matrix's scene 0 names them all.
FakeChassis::Outcome FakeChassis::deleteScenes(Command &command)
{
    const Params &p = command.p;
    const bool matrix = command.form & Reaction::Matrix;
    if (!matrix && p.count() == 2) {
        const int group = p.index(0);
        for (auto it = m_scenes.begin(); it != m_scenes.end();)
            it = it->group == group ? m_scenes.erase(it) : std::next(it);
    } else if (matrix && p.number(0) == 0) {
        m_scenes.clear();
    } else {
        m_scenes.remove(p.index(0));
    }
    return Accepted;
}

// A wall's polling plan, which marks its scenes. Splicing "{Pplaypara:group,cycle,scenes...}";
// matrix "{Splaypara:cycle,scenes...}" for the current wall.
FakeChassis::Outcome FakeChassis::setPollingPlan(Command &command)
{
    const Params &p = command.p;
    const bool matrix = command.form & Reaction::Matrix;
    const int group = matrix ? m_current : p.index(0);
    const int first = matrix ? 0 : 1;
    if (p.count() <= first || group < 0)
        return Refused;
    if (!matrix && !m_groups.contains(group))
        return Accepted; // no such wall: nothing to poll
    Group &record = m_groups[group];
    record.index = group;
    record.timeCycle = p.number(first);
    record.plan.clear();
    for (int i = first + 1; i < p.count(); ++i)
        record.plan.append(p.index(i));
    for (Scene &scene : m_scenes) {
        if (scene.group == group)
            scene.mark = record.plan.indexOf(scene.index);
    }
    return Accepted;
}

// "{Pplayback:group,on}"
FakeChassis::Outcome FakeChassis::setPolling(Command &command)
{
    Group *group = groupOf(command);
    if (!group)
        return Refused;
    group->polling = command.p.flag(1);
    return Accepted;
}

// "{Splayback:on}", matrix: the current wall's polling flag.
FakeChassis::Outcome FakeChassis::setCurrentPolling(Command &command)
{
    Group &group = m_groups[m_current];
    group.index = m_current;
    group.polling = command.p.flag(0);
    return Accepted;
}

void FakeChassis::sceneList(Command &command)
{
    const Group current = m_groups.value(m_current);
    QByteArray out = FakeProcessor::line(QJsonObject{{"ScenePollingPara",
                                                      QJsonObject{{"Status", current.polling ? 1 : 0},
                                                                  {"Index", current.pollingIndex + 1},
                                                                  {"TimeCycle", current.timeCycle}}}});
    QJsonArray presets;
    for (const Scene &scene : qAsConst(m_scenes))
        presets.append(QJsonObject{{"Index", scene.index + 1},
                                   {"Name", scene.name},
                                   {"Sid", scene.group + 1},
                                   {"SpollingMark", scene.mark + 1}});
    command.data = out + FakeProcessor::line(QJsonObject{{"Presets", presets}});
}
