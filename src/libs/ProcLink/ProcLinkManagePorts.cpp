// Port settings: names, output video mode, input captions and clips, audio, and the
// resolution of an input's signal.

#include "ProcLinkManage.h"

#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"

#include <QFont>

using namespace ModelJson;

// Sends port settings to the device as brace commands through request() and keeps the cached port
// records in step. A setter touches the cache after its last command got a good reply, so a failed
// request leaves the old record in place. Ports and clips count from 0 in the code and from 1 in
// the commands: index 2 is sent as 3. Methods that get a whole port record cache it as passed, the
// others fetch the port's record, change part of it and put it back. The four audio setters share
// setAudio().
bool ProcLinkManage::reNameCardPort(const NET_SDK::_CARD_PORT_INFO &port, const QString &name)
{
    if (!isCommandText(name))
        return false;
    // The number after Rename picks the table: 3 for an input, 4 for an output. The name goes in
    // with the last arg(), so a "%1" inside it is not taken for a place marker.
    const Reply reply = request(QStringLiteral("{Rename:%1,%2,%3}").arg(port.direction ? 3 : 4).arg(port.index + 1).arg(name));
    if (!reply)
        return false;
    m_cache.replacePort(port.direction, port);
    return true;
}

bool ProcLinkManage::setOutputCardVideoMode(const NET_SDK::_CARD_PORT_INFO &port)
{
    const Reply reply = request(QStringLiteral("{Ovideomode:%1,%2}").arg(port.index + 1).arg(port.videoMode));
    if (!reply)
        return false;
    m_cache.replacePort(false, port);
    return true;
}

bool ProcLinkManage::getResolution(int port)
{
    NET_SDK::_CARD_PORT_INFO record = getInputCardPortInfo(port);
    // A port without a card, or a closed connection, ends here before anything is sent.
    if (!NET_SDK::isCardPresent(record.type) || !m_bConnected)
        return false;
    const Reply reply = request(QStringLiteral("{Qinres:%1}").arg(port + 1));
    if (!reply)
        return false;
    // A reply without InRes leaves the size as it was and still counts as success; with several,
    // the last one wins.
    for (const QJsonObject &object : reply.objects()) {
        if (!present(object, "InRes"))
            continue;
        const QJsonObject res = object.value(QLatin1String("InRes")).toObject();
        record.width = integer(res, "Width");
        record.height = integer(res, "Height");
        record.scanMode = integer(res, "ScanMode");
    }
    m_cache.replacePort(true, record);
    return true;
}

bool ProcLinkManage::setOSDPara(const NET_SDK::_CARD_PORT_INFO &port)
{
    const NET_SDK::_CARD_OSD_INFO &osd = port.osd;
    // Captions exist for inputs alone here. Both texts are checked before the first command, so a
    // bad one cannot leave the caption half set.
    if (!port.direction || !m_bConnected || !isCommandText(osd.content) || !isCommandText(osd.font.family()))
        return false;
    const ReportHold hold(this); // three commands, then the cache
    const int p = port.index + 1;
    const QString text = QStringLiteral("{Itextpara:%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12}")
                             .arg(p)
                             .arg(osd.transparent ? 1 : 0)
                             .arg(osd.foreground.red())
                             .arg(osd.foreground.green())
                             .arg(osd.foreground.blue())
                             .arg(osd.background.red())
                             .arg(osd.background.green())
                             .arg(osd.background.blue())
                             .arg(osd.x)
                             .arg(osd.y)
                             .arg(osd.w)
                             .arg(osd.h);
    // The three commands stand alone on the device: if a later one fails, the earlier ones were
    // already accepted, while the cache still holds the old caption.
    if (!request(text))
        return false;
    // Builds a bit mask: 1 for a weight above 57, 2 for a slanted style, 4 for strikeout, 8 for
    // underline. A heavy underlined font gives 1 + 8 = 9.
    const int style = (osd.font.weight() > 57 ? 1 : 0) | (osd.font.style() != QFont::StyleNormal ? 2 : 0)
                      | (osd.font.strikeOut() ? 4 : 0) | (osd.font.underline() ? 8 : 0);
    // Texts go in as they are: QString::arg would read "%1" inside them as a place marker.
    const QString font = QStringLiteral("{Ifontpara:%1,%2,%3,").arg(p).arg(style).arg(osd.font.pointSize())
                         + osd.content + QLatin1Char(',') + osd.font.family() + QLatin1Char('}');
    if (!request(font) || !request(QStringLiteral("{Itextshow:%1,%2}").arg(p).arg(osd.visible ? 1 : 0)))
        return false;
    m_cache.replacePort(true, port);
    return true;
}

bool ProcLinkManage::setInputCardOSDVisable(int port, bool visible)
{
    const Reply reply = request(QStringLiteral("{Itextshow:%1,%2}").arg(port + 1).arg(visible ? 1 : 0));
    if (!reply)
        return false;
    NET_SDK::_CARD_PORT_INFO record = m_cache.inputPort(port);
    // A port the cache does not hold is not added; the call still succeeds because the device took
    // the command. The test for port >= 0 keeps a negative port from matching a record with that
    // same negative index.
    if (port >= 0 && record.index == port) {
        record.osd.visible = visible;
        m_cache.replacePort(true, record);
    }
    return true;
}

bool ProcLinkManage::deleteClip(int port, int clip)
{
    NET_SDK::_CARD_PORT_INFO record = getInputCardPortInfo(port);
    if (!NET_SDK::isCardPresent(record.type) || !m_bConnected)
        return false;
    // The third field is the switch: 0 removes the clip, while addClip() sends 1 followed by the
    // rectangle.
    const Reply reply = request(QStringLiteral("{Ivcut:%1,%2,0}").arg(port + 1).arg(clip + 1));
    if (!reply)
        return false;
    // The rectangle is left at zero because the erase counts on clips being matched by index.
    NET_SDK::_INPUTCARD_CLIP_INFO key{clip, 0, 0, 0, 0};
    record.clips.erase(key);
    m_cache.replacePort(true, record);
    return true;
}

bool ProcLinkManage::addClip(int port, const NET_SDK::_INPUTCARD_CLIP_INFO &clip)
{
    NET_SDK::_CARD_PORT_INFO record = getInputCardPortInfo(port);
    // Clip indexes run from 0 to 3 and go out as 1 to 4.
    if (!NET_SDK::isCardPresent(record.type) || clip.index < 0 || clip.index > 3 || !m_bConnected)
        return false;
    const QString command = QStringLiteral("{Ivcut:%1,%2,1,%3,%4,%5,%6}")
                                .arg(port + 1)
                                .arg(clip.index + 1)
                                .arg(clip.x)
                                .arg(clip.y)
                                .arg(clip.w)
                                .arg(clip.h);
    const Reply reply = request(command);
    if (!reply)
        return false;
    // Inserting into a set does not overwrite an equal entry, so the old clip has to go first or
    // the new rectangle would be lost.
    record.clips.erase(clip);
    record.clips.insert(clip);
    m_cache.replacePort(true, record);
    return true;
}

// Builds the command from word, port, type and one value. Type 1 takes dgain or dmute, type 2
// again or amute, and gain chooses between the two. Muting amute on output 0 sends
// "{Oaudiomute:1,2,1}".
bool ProcLinkManage::setAudio(const char *word, bool input, int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio,
                              bool gain)
{
    NET_SDK::_CARD_PORT_INFO record = input ? getInputCardPortInfo(port) : getOutputCardPortInfo(port);
    if (!NET_SDK::isCardPresent(record.type) || !m_bConnected)
        return false;
    if (type != 1 && type != 2) {
        qCWarning(lcProcLink) << "Parameter error";
        return false;
    }
    int value = 0;
    if (gain)
        value = type == 1 ? audio.dgain : audio.again;
    else
        value = (type == 1 ? audio.dmute : audio.amute) ? 1 : 0;
    const Reply reply = request(QStringLiteral("{%1:%2,%3,%4}").arg(QLatin1String(word)).arg(port + 1).arg(type).arg(value));
    if (!reply)
        return false;
    // The whole audio record is stored although one value was sent, so callers must pass the
    // current values in the other fields too.
    record.audio = audio;
    m_cache.replacePort(input, record);
    return true;
}

bool ProcLinkManage::setInputAudioMute(int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio)
{
    return setAudio("Iaudiomute", true, port, type, audio, false);
}

bool ProcLinkManage::setInputAudioVolume(int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio)
{
    return setAudio("Iaudiogain", true, port, type, audio, true);
}

bool ProcLinkManage::setOutputAudioMute(int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio)
{
    return setAudio("Oaudiomute", false, port, type, audio, false);
}

bool ProcLinkManage::setOutputAudioVolume(int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio)
{
    return setAudio("Oaudiogain", false, port, type, audio, true);
}
