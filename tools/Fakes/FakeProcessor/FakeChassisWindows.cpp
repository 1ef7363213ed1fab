/*
 * Carries out the chassis's window commands on the list m_windows. A handler reads its parameters,
 * looks the window up by wire id, refuses before changing anything when a check fails, and
 * otherwise edits the list. Stacking is counted in layer units within each group, so closing and
 * restacking shift the neighbours by a window's weight and not by one. Pointers from windowById
 * lead into m_windows and hold only until the list is appended to or erased from.
 */
#include "FakeChassis.h"

#include "FakeChassisCommand.h"
#include "FakeProcessor.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

// Layer units a window of this input takes on an output card.
int FakeChassis::weight(int source) const
{
    // Four consecutive sources share one input entry, so sources 8 to 11 read entry 2. A negative
    // source counts as type 0 and weighs 1.
    const int type = source >= 0 ? m_inputs.value(source / 4).type : 0;
    if (type >= 24 && type <= 32)
        return 4;
    if (type >= 17 && type <= 23)
        return 2;
    return 1;
}

// Wire ids pack group and index: group 1 with index 2 gives 1 * 4000 + 2 * 4 + 1 = 4009.
FakeChassis::Window *FakeChassis::windowById(int id)
{
    for (Window &w : m_windows) {
        if (id >= 1 && w.group * 4000 + w.index * 4 + 1 == id)
            return &w;
    }
    return nullptr;
}

// Top: the window leaves its place (the ones above drop by its weight) and goes above the
// highest. Bottom: the other windows of its group that show no background picture and lie
// below it rise by its weight, and it takes the lowest place among them.
void FakeChassis::restack(Window &window, bool top)
{
    const int units = weight(window.source);
    if (top) {
        // With a at 0 (weight 1), b at 1 (weight 2) and c at 3 (weight 1), raising a first drops b
        // to 0 and c to 2. The highest upper edge is then max(0 + 2, 2 + 1) = 3, which becomes a's
        // z.
        int z = 0;
        for (Window &other : m_windows) {
            if (&other == &window || other.group != window.group)
                continue;
            if (other.z > window.z)
                other.z -= units;
        }
        for (const Window &other : qAsConst(m_windows)) {
            if (&other != &window && other.group == window.group)
                z = qMax(z, other.z + weight(other.source));
        }
        window.z = z;
        return;
    }
    bool any = false;
    int lowest = 0;
    for (Window &other : m_windows) {
        if (&other == &window || other.group != window.group || (other.prop & 16))
            continue;
        // Read before that window is raised, so it names the place being freed.
        if (!any || other.z < lowest)
            lowest = other.z;
        any = true;
        if (other.z < window.z)
            other.z += units;
    }
    if (any)
        window.z = lowest;
}

// A closed window lowers the ones above it in its group.
void FakeChassis::removeWindow(int id)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [id](const Window &w) { return w.group * 4000 + w.index * 4 + 1 == id; });
    if (it == m_windows.end())
        return;
    // Copied because erase() ends the element, while its group, z and source are still needed to
    // close the gap.
    const Window gone = *it;
    m_windows.erase(it);
    for (Window &other : m_windows) {
        if (other.group == gone.group && other.z > gone.z)
            other.z -= weight(gone.source);
    }
}

// No z needs shifting here: stacking is counted within a group, and the whole group goes.
void FakeChassis::removeWindows(int group)
{
    m_windows.erase(
        std::remove_if(m_windows.begin(), m_windows.end(), [group](const Window &w) { return w.group == group; }),
        m_windows.end());
}

// "{Wopen:group,rev,id,input,clip,x,y,w,h}": a window the chassis holds under that id is closed
// first; the new one goes on top of its group.
FakeChassis::Outcome FakeChassis::openWindow(Command &command)
{
    const Params &p = command.p;
    Window w;
    w.group = p.index(0);
    w.rev = p.number(1);
    const int id = p.number(2);
    // The reverse of the id formula: 4009 in group 1 gives (4009 - 1 - 4000) / 4 = 2.
    w.index = (id - 1 - w.group * 4000) / 4;
    w.source = p.index(3);
    w.crop = p.index(4);
    w.x = p.number(5);
    w.y = p.number(6);
    w.w = p.number(7);
    w.h = p.number(8);
    if (w.group < 0 || w.index < 0 || !inputPresent(w.source))
        return Refused;
    // A window that replaces one under the same id does not raise the count, so the limit of 16
    // for each present output card is not applied to it. Both refusals come before removeWindow,
    // so a refused open leaves the old window in place.
    const bool reopened = windowById(id) != nullptr;
    if (!reopened && m_windows.size() >= 16 * presentOutputCards())
        return Refused;
    removeWindow(id);
    // Summed after the removal, so the replaced window's weight is not counted.
    w.z = 0;
    for (const Window &other : qAsConst(m_windows)) {
        if (other.group == w.group)
            w.z += weight(other.source);
    }
    m_windows.append(w);
    return Accepted;
}

// "{Wshut:1,id}"
FakeChassis::Outcome FakeChassis::shutWindow(Command &command)
{
    const int id = command.p.number(1);
    if (!windowById(id))
        return Refused;
    removeWindow(id);
    return Accepted;
}

// "{Wmove:rev,id,x,y,w,h}"
FakeChassis::Outcome FakeChassis::moveWindow(Command &command)
{
    const Params &p = command.p;
    Window *w = windowById(p.number(1));
    if (!w)
        return Refused;
    w->rev = p.number(0);
    w->x = p.number(2);
    w->y = p.number(3);
    w->w = p.number(4);
    w->h = p.number(5);
    return Accepted;
}

// "{Wxsrc:id,input,clip}"
FakeChassis::Outcome FakeChassis::switchWindowSource(Command &command)
{
    const Params &p = command.p;
    Window *w = windowById(p.number(0));
    if (!w || !inputPresent(p.index(1)))
        return Refused;
    w->source = p.index(1);
    w->crop = p.index(2);
    return Accepted;
}

// "{Wprop:id,property,on}": property 1 maximised, 3 locked, 5 background picture.
FakeChassis::Outcome FakeChassis::setWindowProperty(Command &command)
{
    const Params &p = command.p;
    Window *w = windowById(p.number(0));
    if (!w)
        return Refused;
    const int property = p.number(1);
    // The bit is 1 << (property - 1), and 16 is the one restack tests. Another property gives 0,
    // which leaves prop as it was while the command is still accepted.
    const int bit = property == 1 ? 1 : property == 3 ? 4 : property == 5 ? 16 : 0;
    w->prop = p.flag(2) ? (w->prop | bit) : (w->prop & ~bit);
    return Accepted;
}

// "{Wzindex:id,1}" to the bottom, "{Wzindex:id,2}" to the top.
FakeChassis::Outcome FakeChassis::restackWindow(Command &command)
{
    const Params &p = command.p;
    Window *w = windowById(p.number(0));
    if (!w || (p.number(1) != 1 && p.number(1) != 2))
        return Refused;
    restack(*w, p.number(1) == 2);
    return Accepted;
}

FakeChassis::Outcome FakeChassis::setWindowSync(Command &command)
{
    m_windowSync.insert(command.p.index(0), command.p.flag(1));
    return Accepted;
}

FakeChassis::Outcome FakeChassis::clearWindows(Command &command)
{
    removeWindows(command.p.index(0));
    return Accepted;
}

// Group, z, source and crop are held from 0 and go out from 1, while Wid is the id windowById
// accepts.
void FakeChassis::windowList(Command &command)
{
    QJsonArray windows;
    for (const Window &w : qAsConst(m_windows))
        windows.append(QJsonObject{{"Wid", w.group * 4000 + w.index * 4 + 1},
                                   {"Sid", w.group + 1},
                                   {"Zindex", w.z + 1},
                                   {"xSrc", w.source + 1},
                                   {"CropIndex", w.crop + 1},
                                   {"X", w.x},
                                   {"Y", w.y},
                                   {"W", w.w},
                                   {"H", w.h},
                                   {"Rev", w.rev},
                                   {"Wprop", w.prop}});
    command.data = FakeProcessor::line(QJsonObject{{"Windows", windows}});
}
