/*
 * Keeps what the card pages set on input and output ports and reports it, together with the cards,
 * as JSON. Most setters reach their port through portOf, check the values and store them in
 * m_inputStates or m_outputStates; portList later joins these with names, clips, walls and card
 * data. A card has four port numbers, so port / 4 is its slot and slot * 4 + n its port n. Query
 * methods put their answer in command.data, with binary content in command.raw, and leave both
 * alone when there is nothing to answer.
 */
#include "FakeChassis.h"

#include "FakeChassisCommand.h"
#include "FakeProcessor.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Gives the versions as stored. versionList uses it for the control card only, since it adds a "v"
// to those of the input and output cards.
QJsonObject versions(const FakeChassis::Card &card)
{
    return QJsonObject{{"hw", card.hw}, {"mcu", card.mcu}, {"fpga", card.fpga}};
}

} // namespace

// Finds the state of the port named by the first value, on the input or the output side. Null
// means the port is not present, and most callers then accept the command without keeping
// anything.
FakeChassis::PortState *FakeChassis::portOf(const Command &command, bool input)
{
    const int port = command.p.index(0);
    if (!portPresentAt(input, port))
        return nullptr;
    // The subscript creates a default state on first use, so a present port never yields null. The
    // pointer leads into the map, and writing through it is what stores a setting.
    return &(input ? m_inputStates : m_outputStates)[port];
}

// The card pages' port commands. A port that does not exist keeps nothing, and the processor
// takes the command.

// "{Iaudiomute:port,type,on}", "{Iaudiogain:port,type,gain}" and the outputs' "{Oaudio...:":
// type 1 digital, 2 analogue.
FakeChassis::Outcome FakeChassis::setAudio(Command &command)
{
    // One handler serves four commands: the form's Input flag picks the side, and its Gain flag
    // tells gain from mute.
    PortState *state = portOf(command, command.form & Reaction::Input);
    if (!state)
        return Accepted;
    const Params &p = command.p;
    const int type = p.number(1);
    const int value = p.number(2);
    // Checked after the port, so a malformed command for an absent port is still accepted.
    if ((type != 1 && type != 2) || p.count() != 3)
        return Refused;
    // The gain is stored as sent, with no range check, while any value but 0 mutes.
    if (command.form & Reaction::Gain)
        (type == 1 ? state->dgain : state->again) = value;
    else
        (type == 1 ? state->dmute : state->amute) = value != 0;
    return Accepted;
}

FakeChassis::Outcome FakeChassis::callEdid(Command &command)
{
    PortState *state = portOf(command, true);
    if (!state)
        return Accepted;
    // 0 to 8 can be chosen directly. Higher numbers stand for learned EDIDs and are set only by
    // learnEdid.
    if (command.p.number(1) < 0 || command.p.number(1) > 8)
        return Refused;
    state->edid = command.p.number(1);
    return Accepted;
}

// "{Iedidlearn:input,output}": only a display connected to the output has an EDID to learn.
FakeChassis::Outcome FakeChassis::learnEdid(Command &command)
{
    PortState *state = portOf(command, true);
    if (!state)
        return Accepted;
    const int output = command.p.index(1);
    // An output counts as having a display unless m_displays says otherwise, hence the default of
    // true.
    if (!portPresentAt(false, output) || !m_displays.value(output, true))
        return Refused;
    // Learned EDIDs follow the nine selectable ones, so the two ranges never meet. Learning from
    // output 3 of the command, index 2 here, stores 11.
    state->edid = 9 + output;
    return Accepted;
}

FakeChassis::Outcome FakeChassis::showInputCaption(Command &command)
{
    // Changes only the visibility. portList reports no caption until placeInputCaption has set the
    // caption flag.
    PortState *state = portOf(command, true);
    if (state)
        state->visible = command.p.flag(1);
    return Accepted;
}

// "{Itextpara:port,transparent,r,g,b,r,g,b,x,y,w,h}": the text colour, then the background's.
FakeChassis::Outcome FakeChassis::placeInputCaption(Command &command)
{
    PortState *state = portOf(command, true);
    if (!state)
        return Accepted;
    const Params &p = command.p;
    // The count is checked before anything is written, so a refused command leaves the old caption
    // whole.
    if (p.count() != 12)
        return Refused;
    state->caption = true;
    state->transparent = p.flag(1);
    // Packs three values into one number with red on top: 255, 128, 0 becomes 0xff8000. The masks
    // keep a value above 255 from spilling into its neighbour. portList takes the number apart
    // again.
    const auto rgb = [&p](int i) {
        return unsigned(p.number(i) & 0xff) << 16 | unsigned(p.number(i + 1) & 0xff) << 8
            | unsigned(p.number(i + 2) & 0xff);
    };
    state->foreground = rgb(2);
    state->background = rgb(5);
    state->x = p.number(8);
    state->y = p.number(9);
    state->w = p.number(10);
    state->h = p.number(11);
    return Accepted;
}

// "{Ifontpara:port,style,size,content,family}": the family may hold commas.
FakeChassis::Outcome FakeChassis::setInputFont(Command &command)
{
    PortState *state = portOf(command, true);
    if (!state)
        return Accepted;
    const Params &p = command.p;
    // Five is a minimum, not an exact count, because commas in the family add values.
    if (p.count() < 5)
        return Refused;
    // The style is a set of bits that portList reads one by one: 1 bold, 2 italic, 4 strikeout, 8
    // underline. A style of 5 is bold and struck out.
    state->style = p.number(1);
    state->size = p.number(2);
    state->content = p.text(3);
    state->family = p.textFrom(4);
    return Accepted;
}

// "{Isetnet:port,a,b,c,d}": four octets; only an IP decoder card keeps them.
FakeChassis::Outcome FakeChassis::setDecoderAddress(Command &command)
{
    // Only the port's presence matters here; the address belongs to the card, not to the port
    // state.
    if (!portOf(command, true))
        return Accepted;
    const Params &p = command.p;
    if (p.count() != 5)
        return Refused;
    QStringList octets;
    // The octets are collected first and stored only once the four have passed, so a bad one
    // leaves the old address in place.
    for (int i = 1; i < 5; ++i) {
        if (p.number(i) < 0 || p.number(i) > 255)
            return Refused;
        octets << QString::number(p.number(i));
    }
    const int port = p.index(0);
    // The ports of a card share one address: ports 4 to 7 all lead to slot 1. For other card types
    // the command is accepted and nothing is kept. The pair's second half, the version, is not
    // touched.
    if (m_inputs.value(port / 4).type == 6)
        m_decoderCards[port / 4].first = octets.join('.');
    return Accepted;
}

// "{Ovideomode:port,mode}": 0 DVI, 1 HDMI.
FakeChassis::Outcome FakeChassis::setVideoMode(Command &command)
{
    PortState *state = portOf(command, false);
    if (!state)
        return Accepted;
    // Other modes are refused, so the state holds only a mode that portList can report.
    if (command.p.number(1) != 0 && command.p.number(1) != 1)
        return Refused;
    state->videoMode = command.p.number(1);
    return Accepted;
}

FakeChassis::Outcome FakeChassis::closeOutput(Command &command)
{
    PortState *state = portOf(command, false);
    if (state)
        state->closed = command.p.flag(1);
    return Accepted;
}

// "{Oselect:port,on}": the output marked on the wall.
FakeChassis::Outcome FakeChassis::markOutput(Command &command)
{
    PortState *state = portOf(command, false);
    if (state)
        state->marked = command.p.flag(1);
    return Accepted;
}

// "{Oedidget:" that has no EDID to answer with.
FakeChassis::Outcome FakeChassis::refuseDisplayEdid(Command &)
{
    return Refused;
}

// "{Ivcut:port,clip,on,x,y,w,h}": clips 1 to 4 of an input.
FakeChassis::Outcome FakeChassis::setInputClip(Command &command)
{
    const Params &p = command.p;
    const int port = p.index(0);
    const int clip = p.index(1);
    // Unlike the port settings above, a clip for an absent input is refused rather than dropped.
    // Clips 1 to 4 of the command are 0 to 3 here.
    if (!inputPresent(port) || clip < 0 || clip > 3)
        return Refused;
    // Only 1 sets the clip, replacing an earlier one of that number; any other value removes it.
    // The removal first looks for the port, so as not to create an entry for an input that never
    // had clips.
    if (p.number(2) == 1)
        m_clips[port].insert(clip, QRect(p.number(3), p.number(4), p.number(5), p.number(6)));
    else if (m_clips.contains(port))
        m_clips[port].remove(clip);
    return Accepted;
}

// "{Ores:slot,resolution}" chooses an output card's resolution. "{Ores:1,...}" with 15 values
// is the custom output timing: HActive, HTotal, HBack, HFront, HSync, HPolarity, VActive,
// VTotal, VBack, VFront, VSync, VPolarity, Fps, DClock, MClock.
FakeChassis::Outcome FakeChassis::setOutputResolution(Command &command)
{
    const Params &p = command.p;
    // The number of values tells the two forms apart, so "{Ores:1,5}" sets the first slot to
    // resolution 5, kept as 4, and is not taken for a timing.
    if (p.count() == 2) {
        const int slot = p.index(0);
        // Resolutions count from 1, so a lower number would be stored as a negative index.
        if (slot < 0 || slot >= outputSlots() || p.number(1) < 1)
            return Refused;
        m_outputResolutions.insert(slot, p.index(1));
    } else if (p.number(0) == 1) {
        // Sixteen is the leading 1 and the 15 timing values. The check comes before the clearing,
        // so a refused command keeps the earlier timing.
        if (p.count() != 16)
            return Refused;
        m_customTiming.clear();
        for (int i = 1; i < p.count(); ++i)
            m_customTiming.append(p.number(i));
    }
    return Accepted;
}

// "{Qinprop}", "{Qoutprop}", or with a slot: the ports of the present cards.
void FakeChassis::portList(Command &command)
{
    const bool input = command.form & Reaction::Input;
    const QMap<int, Card> &cards = input ? m_inputs : m_outputs;
    const QMap<int, QString> &names = input ? m_inputNames : m_outputNames;
    const int slotCount = input ? inputSlots() : outputSlots();
    // -1 stands for no choice of slot and lists them all.
    const int only = command.p.count() == 0 ? -1 : command.p.index(0);
    QJsonArray ports;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (only >= 0 && slot != only)
            continue;
        const Card card = cards.value(slot);
        for (int n = 0; n < 4; ++n) {
            if (!portExists(card.type, n, input))
                continue;
            // Port 1 of slot 2 is 2 * 4 + 1 = 9, reported as Index 10.
            const int port = slot * 4 + n;
            // Without a card there is no signal. With one, a port has a signal unless the map says
            // otherwise.
            const bool signal = card.type && (input ? m_signals : m_displays).value(port, true);
            // Read with value(), so listing a port that was never set shows the defaults without
            // creating a state for it.
            const PortState state = (input ? m_inputStates : m_outputStates).value(port);
            QJsonObject element{{"Index", port + 1},
                                {"Type", card.type},
                                {"Signal", signal ? 1 : 0},
                                {"Name", names.value(port)},
                                {"Ver", versions(card)},
                                {"Audio",
                                 QJsonObject{{"Dmute", state.dmute ? 1 : 0},
                                             {"Dgain", state.dgain},
                                             {"Amute", state.amute ? 1 : 0},
                                             {"Again", state.again}}}};
            if (input)
                element.insert("Edid", state.edid);
            if (input && state.caption) {
                // The reverse of the packing in placeInputCaption: 0xff8000 is written as
                // "Rgb(255,128,0)".
                const auto colour = [](unsigned c) {
                    return QStringLiteral("Rgb(%1,%2,%3)").arg(c >> 16 & 0xff).arg(c >> 8 & 0xff).arg(c & 0xff);
                };
                element.insert("TextInfo",
                               QJsonObject{{"Content", state.content},
                                           {"FontInfo",
                                            QJsonObject{{"Name", state.family},
                                                        {"Size", state.size},
                                                        {"Blod", state.style & 1},
                                                        {"Italic", (state.style >> 1) & 1},
                                                        {"Strickout", (state.style >> 2) & 1},
                                                        {"Underline", (state.style >> 3) & 1}}},
                                           {"ShowPara",
                                            QJsonObject{{"Visible", state.visible ? 1 : 0},
                                                        {"Transparent", state.transparent ? 1 : 0},
                                                        {"X", state.x},
                                                        {"Y", state.y},
                                                        {"W", state.w},
                                                        {"H", state.h},
                                                        {"ForegroundColor", colour(state.foreground)},
                                                        {"BackgroundColor", colour(state.background)}}}});
            }
            // Only a decoder card with an entry gets these. They belong to the card, so its listed
            // ports show the same address and version.
            if (input && card.type == 6 && m_decoderCards.contains(slot)) {
                const QPair<QString, QString> ext = m_decoderCards.value(slot);
                element.insert("Ext", QJsonObject{{"ver", ext.second}, {"ip", ext.first}});
            }
            if (input && m_clips.contains(port)) {
                QJsonArray clips;
                const QMap<int, QRect> &own = m_clips[port];
                for (auto it = own.cbegin(); it != own.cend(); ++it)
                    clips.append(QJsonObject{{"Index", it.key() + 1},
                                             {"Para", QJsonArray{it->x(), it->y(), it->width(), it->height()}}});
                element.insert("CropInfo", clips);
            }
            if (!input) {
                // Searches the walls' cells for the one showing this output. Sid stays 0 if no
                // wall uses it; if several do, the last one found counts.
                int sid = 0;
                for (const Group &group : qAsConst(m_groups)) {
                    for (const Cell &cell : group.cells) {
                        if (cell.outch == port)
                            sid = group.index + 1;
                    }
                }
                element.insert("Sid", sid);
                element.insert("VideoMode", state.videoMode);
                // The resolution is kept by slot, so the ports of one card report the same. A slot
                // that was never set reports 1.
                element.insert("Ores", m_outputResolutions.value(slot, 0) + 1);
            }
            ports.append(element);
        }
    }
    command.data = FakeProcessor::line(QJsonObject{{input ? "Incards" : "Outcards", ports}});
}

// "{Qinres:port}": a resolution set for the port wins, else what the card pages keep on it. A
// port that does not exist has no answer: the command is then taken as it is.
void FakeChassis::inputFormat(Command &command)
{
    const int port = command.p.index(0);
    // This comes before the presence check, so a set resolution is answered even for a port that
    // is not there.
    if (m_resolutions.contains(port)) {
        const QPair<int, int> size = m_resolutions.value(port);
        command.data = FakeProcessor::line(
            QJsonObject{{"InRes", QJsonObject{{"Width", size.first}, {"Height", size.second}, {"ScanMode", 0}}}});
        return;
    }
    if (!portPresentAt(true, port))
        return;
    const PortState state = m_inputStates.value(port);
    command.data = FakeProcessor::line(QJsonObject{
        {"InRes", QJsonObject{{"Width", state.width}, {"Height", state.height}, {"ScanMode", state.scanMode}}}});
}

// "{Oedidget:port}": the connected display's EDID behind the reply line.
void FakeChassis::displayEdid(Command &command)
{
    const int port = command.p.index(0);
    // The command stays unanswered if the output is absent, has no display, or its display has no
    // EDID stored.
    if (!portPresentAt(false, port) || !m_displays.value(port, true) || m_displayEdids.value(port).isEmpty())
        return;
    command.raw = m_displayEdids.value(port);
    // Empty but not null, which marks the query as answered although the content is in raw.
    command.data = QByteArray("");
}

void FakeChassis::versionList(Command &command)
{
    // The maps are keyed by slot, so "ch" is the slot's number from 1, and slots without an entry
    // do not appear.
    QJsonArray in;
    QJsonArray out;
    for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it)
        in.append(
            QJsonObject{{"ch", it.key() + 1}, {"hw", it->hw + "v"}, {"mcu", it->mcu + "v"}, {"fpga", it->fpga + "v"}});
    for (auto it = m_outputs.cbegin(); it != m_outputs.cend(); ++it)
        out.append(
            QJsonObject{{"ch", it.key() + 1}, {"hw", it->hw + "v"}, {"mcu", it->mcu + "v"}, {"fpga", it->fpga + "v"}});
    const QJsonObject v{{"keyboard", QJsonObject{{"hw", m_keyboard.hw}, {"mcu", m_keyboard.mcu}}},
                        {"ctrlcard", versions(m_control)},
                        {"incard", in},
                        {"outcard", out}};
    command.data = FakeProcessor::line(QJsonObject{{"VersionInfo", v}});
}
