/*
 * Keeps the chassis's walls, their cells and their captions, and reports them as JSON lines. A
 * handler reads its values from command.p, changes m_groups, m_captions or the name maps, and
 * returns Accepted or Refused; groupList and captionList build their answer from the same maps
 * into command.data. A wall has to be created before its layout, mode or cells are kept, since a
 * setting for an unknown wall is accepted and dropped. Walls, cells and outputs count from zero in
 * memory, so the lists add 1 to them.
 */
#include "FakeChassis.h"

#include "FakeChassisCommand.h"
#include "FakeProcessor.h"

#include <QJsonArray>
#include <QJsonObject>

// Looks up the wall named by the first value. The pointer leads into m_groups itself, so writing
// through it changes the stored wall; it must not be used after that wall is removed. Callers have
// to handle null, which means there is no such wall.
FakeChassis::Group *FakeChassis::groupOf(const Command &command)
{
    const auto it = m_groups.find(command.p.index(0));
    return it == m_groups.end() ? nullptr : &*it;
}

FakeChassis::Outcome FakeChassis::selectGroup(Command &command)
{
    // The wall need not exist. Until it does, groupList marks no wall as current.
    m_current = command.p.index(0);
    return Accepted;
}

// "{Screat:group,1}" creates a wall only while there are fewer walls than output cards;
// "{Screat:group,0}" removes one, and its windows with it.
FakeChassis::Outcome FakeChassis::createGroup(Command &command)
{
    const int group = command.p.index(0);
    // A negative index names no wall and must not become a key of the map.
    if (group < 0)
        return Refused;
    // Only 0 removes; any other number creates. Removing a wall that does not exist is accepted as
    // well.
    if (command.p.number(1) == 0) {
        m_groups.remove(group);
        removeWindows(group);
    } else if (!m_groups.contains(group)) {
        // The limit is tested only for a new wall, so creating an existing one again is accepted
        // and leaves its settings alone. With 4 output cards the fourth wall is still created, as
        // the size is 3 by then, and a fifth is refused.
        if (m_groups.size() >= presentOutputCards())
            return Refused;
        // The index is kept in the record as well as in the key, because the lists walk over the
        // values alone.
        Group created;
        created.index = group;
        m_groups.insert(group, created);
    }
    return Accepted;
}

// "{Sprop:group,rows,columns}", or with the sub-grid, the spacings and the wall's type behind.
FakeChassis::Outcome FakeChassis::setGroupLayout(Command &command)
{
    const Params &p = command.p;
    Group *group = groupOf(command);
    if (!group)
        return Accepted;
    group->row = p.number(1);
    group->col = p.number(2);
    // Eight values are the wall, rows, columns, two for the sub-grid, two spacings and the type.
    // With fewer, the sub-grid, spacings and type stay as they were.
    if (p.count() >= 8) {
        group->subRow = p.number(3);
        group->subCol = p.number(4);
        group->hspacing = p.number(5);
        group->vspacing = p.number(6);
        group->type = p.index(7);
    }
    return Accepted;
}

FakeChassis::Outcome FakeChassis::setGroupMode(Command &command)
{
    if (Group *group = groupOf(command))
        group->mode = command.p.number(1);
    return Accepted;
}

// The group's output resolution: its index, then the timing values.
FakeChassis::Outcome FakeChassis::setGroupResolution(Command &command)
{
    // Only the index is kept, in the numbering of the command, so groupList reports it without
    // adding 1.
    if (Group *group = groupOf(command))
        group->res = command.p.number(1);
    return Accepted;
}

FakeChassis::Outcome FakeChassis::clearCells(Command &command)
{
    // addCells only appends, so a new arrangement needs this call first, or the old cells stay in
    // front of the new ones.
    if (Group *group = groupOf(command))
        group->cells.clear();
    return Accepted;
}

// "{Srect:group,cells...}", seven values a cell: index, output, x, y, w, h, spacing.
FakeChassis::Outcome FakeChassis::addCells(Command &command)
{
    const Params &p = command.p;
    Group *group = groupOf(command);
    if (!group)
        return Accepted;
    // The bound lets only whole cells through: with 15 values the cells start at 1 and 8, with 14
    // the second one lacks a value and is left out.
    for (int i = 1; i + 6 < p.count(); i += 7) {
        // The test uses the number as sent, where cells count from 1 and 0 means none.
        if (p.number(i) == 0)
            continue; // a group without cells
        group->cells.append({p.index(i), p.index(i + 1), p.number(i + 2), p.number(i + 3), p.number(i + 4),
                             p.number(i + 5), p.number(i + 6)});
    }
    return Accepted;
}

FakeChassis::Outcome FakeChassis::setBrightness(Command &command)
{
    if (Group *group = groupOf(command))
        group->brightness = command.p.number(1);
    return Accepted;
}

FakeChassis::Outcome FakeChassis::setBackground(Command &command)
{
    // Stored on any chassis, but groupList reports it only when m_advanced is set.
    if (Group *group = groupOf(command))
        group->bkgValid = command.p.flag(1);
    return Accepted;
}

// "{Otextpara:length,text,...}": the text's byte length comes first, as the text may hold commas.
FakeChassis::Outcome FakeChassis::keepCaption(Command &command)
{
    // The values were split at commas, which may have cut the text apart, so they are joined again
    // and the text is taken out by its length.
    const QByteArray all = command.p.joined();
    const int comma = all.indexOf(',');
    const int length = comma < 0 ? -1 : all.left(comma).toInt();
    // Without a comma there is no length, and a length that runs past the end would take in bytes
    // that were not sent.
    if (length < 0 || comma + 1 + length > all.size())
        return Refused;
    // Skips the comma before the text and the one behind it. For "3,a,b,Arial,..." the comma is at
    // 1, the text covers 2 to 4, and the rest starts at 1 + 2 + 3 = 6.
    const Params rest(all.mid(comma + 2 + length).split(','));
    // family, size, style, x, y, w, h, uploaded, visible, transparent, mode, speed, two
    // colours, width, height, group, then the screens.
    if (rest.count() < 21)
        return Refused;
    Caption caption;
    // The length counts bytes, not characters, so the text is cut out before it is decoded.
    caption.content = QString::fromUtf8(all.mid(comma + 1, length));
    caption.x = rest.number(3);
    caption.y = rest.number(4);
    caption.w = rest.number(5);
    caption.h = rest.number(6);
    caption.visible = rest.flag(8);
    caption.family = rest.text(0);
    caption.pointSize = rest.number(1);
    caption.style = rest.number(2);
    caption.transparent = rest.flag(9);
    // Six numbers, red, green and blue for the foreground and then for the background; captionList
    // writes the colours only when there are exactly six.
    for (int i = 12; i < 18; ++i)
        caption.colours.append(rest.number(i));
    caption.width = rest.number(18);
    caption.height = rest.number(19);
    caption.group = rest.index(20);
    caption.screens = rest.textFrom(21);
    if (caption.group < 0)
        return Refused;
    // A wall has one caption at most: an upload replaces the earlier one, and a cleared flag
    // removes it.
    if (rest.flag(7))
        m_captions.insert(caption.group, caption);
    else
        m_captions.remove(caption.group);
    return Accepted;
}

FakeChassis::Outcome FakeChassis::showCaption(Command &command)
{
    const auto caption = m_captions.find(command.p.index(0));
    if (caption != m_captions.end())
        caption->visible = command.p.flag(1);
    return Accepted;
}

// "{Rename:kind,item,name}": kind 1 a wall, 2 a scene (a matrix scene is named for the first
// time this way), 3 an input, 4 an output, 5 a front-panel line, 6 a custom EDID.
FakeChassis::Outcome FakeChassis::rename(Command &command)
{
    // Kinds 1 and 2 need an existing wall or scene, apart from a new matrix scene. Input and
    // output names are kept without asking whether the port is present. What matches no branch is
    // accepted without effect.
    const Params &p = command.p;
    const int kind = p.number(0);
    const int item = p.index(1);
    const QString name = p.textFrom(2);
    if (kind == 1 && m_groups.contains(item))
        m_groups[item].name = name;
    else if (kind == 2 && m_scenes.contains(item))
        m_scenes[item].name = name;
    else if (kind == 2 && m_mode == 1 && item >= 0 && item < kMatrixScenes)
        m_scenes.insert(item, matrixScene(item, name));
    else if (kind == 5 && (item == 0 || item == 1))
        m_lcdLines[item] = name;
    else if (kind == 3)
        m_inputNames.insert(item, name);
    else if (kind == 4)
        m_outputNames.insert(item, name);
    else if (kind == 6 && (item == 0 || item == 1))
        m_edidNames[item] = name;
    return Accepted;
}

void FakeChassis::groupList(Command &command)
{
    // A wall gives a ScreenInfo line, followed by a RectPara line if it has cells.
    QByteArray out;
    for (const Group &group : qAsConst(m_groups)) {
        QJsonObject info{{"Index", group.index + 1},
                         {"isCurrent", group.index == m_current ? 1 : 0},
                         {"Row", group.row},
                         {"Col", group.col},
                         {"SubRow", group.subRow},
                         {"SubCol", group.subCol},
                         {"Hspacing", group.hspacing},
                         {"Vspacing", group.vspacing},
                         {"Mode", group.mode},
                         {"Res", group.res},
                         {"Name", group.name},
                         {"Brightness", group.brightness},
                         {"Type", group.type + 1},
                         {"ScenePollingPara",
                          QJsonObject{{"Status", group.polling ? 1 : 0},
                                      {"Index", group.pollingIndex + 1},
                                      {"TimeCycle", group.timeCycle}}}};
        if (m_advanced)
            info.insert("BKGvalid", group.bkgValid ? 1 : 0);
        out += FakeProcessor::line(QJsonObject{{"ScreenInfo", info}});
        QJsonArray cells;
        for (const Cell &cell : group.cells)
            cells.append(QJsonObject{{"Sid", group.index + 1},
                                     {"Index", cell.index + 1},
                                     {"Outch", cell.outch + 1},
                                     {"X", cell.x},
                                     {"Y", cell.y},
                                     {"W", cell.w},
                                     {"H", cell.h},
                                     {"Spacing", cell.spacing}});
        if (!cells.isEmpty())
            out += FakeProcessor::line(QJsonObject{{"RectPara", cells}});
    }
    // Without walls the array is still null. It becomes an empty but non-null one, so that an
    // empty list stays distinct from a command that was given no answer.
    command.data = out.isNull() ? QByteArray("") : out;
}

void FakeChassis::captionList(Command &command)
{
    // Starts empty but not null, for the same reason as in groupList.
    QByteArray out("");
    for (const Caption &caption : qAsConst(m_captions)) {
        // The upload flag is constant because keepCaption keeps only uploaded captions.
        QJsonObject info{{"Uploadflag", 1},
                         {"Sid", caption.group + 1},
                         {"Content", caption.content},
                         {"Visible", caption.visible ? 1 : 0},
                         {"X", caption.x},
                         {"Y", caption.y},
                         {"W", caption.w},
                         {"H", caption.h},
                         {"Width", caption.width},
                         {"Height", caption.height},
                         {"Transparent", caption.transparent ? 1 : 0}};
        if (!caption.family.isEmpty()) {
            info.insert("FontFamily", caption.family);
            info.insert("FontSize", caption.pointSize);
            info.insert("Extend", caption.style);
        }
        if (caption.colours.size() == 6) {
            // Takes three neighbouring numbers from i on, so 0 gives the foreground and 3 the
            // background.
            const auto rgb = [&caption](int i) {
                return QStringLiteral("Rgb(%1,%2,%3)")
                    .arg(caption.colours.at(i))
                    .arg(caption.colours.at(i + 1))
                    .arg(caption.colours.at(i + 2));
            };
            info.insert("ForegroundColor", rgb(0));
            info.insert("BackgroundColor", rgb(3));
        }
        out += FakeProcessor::line(QJsonObject{{"OtextInfo", info}});
    }
    command.data = out;
}
