// Card and port queries: the full port lists, the single-card re-reads and the getters.

#include "ProcLinkManage.h"

#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"

#include <QFont>
#include <QJsonArray>

using namespace ModelJson;

namespace {

// Without an "Audio" member the port keeps the default audio values of its fresh record. The mute
// flags arrive as numbers, and anything but 0 means muted.
void readAudio(const QJsonObject &element, NET_SDK::_CARD_PORT_INFO &port)
{
    if (!present(element, "Audio"))
        return;
    const QJsonObject audio = element.value(QLatin1String("Audio")).toObject();
    port.audio.dmute = integer(audio, "Dmute") != 0;
    port.audio.dgain = integer(audio, "Dgain");
    port.audio.amute = integer(audio, "Amute") != 0;
    port.audio.again = integer(audio, "Again");
}

void readClips(const QJsonObject &element, NET_SDK::_CARD_PORT_INFO &port)
{
    if (!present(element, "CropInfo"))
        return;
    const QJsonArray clips = element.value(QLatin1String("CropInfo")).toArray();
    for (const QJsonValue &value : clips) {
        const QJsonObject clip = value.toObject();
        // "Para" holds x, y, w and h by position. QJsonArray::at() past the end yields an
        // undefined value, which toInt(0) turns into 0, so [10,20] gives x 10, y 20 and a size of
        // 0 by 0.
        const QJsonArray para = clip.value(QLatin1String("Para")).toArray();
        NET_SDK::_INPUTCARD_CLIP_INFO info;
        info.index = zeroBased(clip, "Index");
        info.x = para.at(0).toInt(0);
        info.y = para.at(1).toInt(0);
        info.w = para.at(2).toInt(0);
        info.h = para.at(3).toInt(0);
        port.clips.insert(info); // the first clip of an index stays
    }
}

// A "TextInfo" member is enough to set the content and uploadFlag. Font and placement members are
// each tested first, so one that is absent leaves the default of the fresh record instead of
// becoming 0 or empty.
void readCaption(const QJsonObject &element, NET_SDK::_CARD_PORT_INFO &port)
{
    if (!present(element, "TextInfo"))
        return;
    const QJsonObject info = element.value(QLatin1String("TextInfo")).toObject();
    NET_SDK::_CARD_OSD_INFO &osd = port.osd;
    osd.content = text(info, "Content");
    osd.uploadFlag = true;
    if (present(info, "FontInfo")) {
        const QJsonObject font = info.value(QLatin1String("FontInfo")).toObject();
        if (present(font, "Name"))
            osd.font.setFamily(text(font, "Name"));
        if (present(font, "Size"))
            osd.font.setPointSize(integer(font, "Size"));
        // The keys "Blod" and "Strickout" have to stay spelled like this, since the lookup matches
        // them literally. 75 and 50 are the bold and normal weights of QFont's 0 to 99 scale.
        if (present(font, "Blod"))
            osd.font.setWeight(integer(font, "Blod") != 0 ? 75 : 50);
        if (present(font, "Italic"))
            osd.font.setStyle(integer(font, "Italic") != 0 ? QFont::StyleItalic : QFont::StyleNormal);
        if (present(font, "Strickout"))
            osd.font.setStrikeOut(integer(font, "Strickout") != 0);
        if (present(font, "Underline"))
            osd.font.setUnderline(integer(font, "Underline") != 0);
    }
    if (present(info, "ShowPara")) {
        const QJsonObject show = info.value(QLatin1String("ShowPara")).toObject();
        if (present(show, "Visible"))
            osd.visible = integer(show, "Visible") != 0;
        if (present(show, "Transparent"))
            osd.transparent = integer(show, "Transparent") != 0;
        if (present(show, "X"))
            osd.x = integer(show, "X");
        if (present(show, "Y"))
            osd.y = integer(show, "Y");
        if (present(show, "W"))
            osd.w = integer(show, "W");
        if (present(show, "H"))
            osd.h = integer(show, "H");
        if (present(show, "ForegroundColor"))
            osd.foreground = rgb(text(show, "ForegroundColor"));
        if (present(show, "BackgroundColor"))
            osd.background = rgb(text(show, "BackgroundColor"));
    }
}

// Fills only the three version texts; index and type are set by parsePorts before the call.
void readVersions(const QJsonObject &element, NET_SDK::_CARD_SLOT_INFO &card)
{
    if (!present(element, "Ver"))
        return;
    const QJsonObject ver = element.value(QLatin1String("Ver")).toObject();
    card.hw = text(ver, "hw");
    card.mcu = text(ver, "mcu");
    card.fpga = text(ver, "fpga");
}

// Shared reader of "Incards" (input) and "Outcards" (output) reply lines.
void parsePorts(const QList<QJsonObject> &lines, bool input, DeviceCache &cache)
{
    const char *member = input ? "Incards" : "Outcards";
    for (const QJsonObject &object : lines) {
        // A reply can consist of several JSON objects. Those without the wanted array are skipped,
        // and the others all add to the same cache side.
        if (!present(object, member))
            continue;
        const QJsonArray array = object.value(QLatin1String(member)).toArray();
        for (const QJsonValue &value : array) {
            const QJsonObject element = value.toObject();
            // Each port starts from a default record rather than from the cached one, so a member
            // the reply omits does not carry an old value over.
            NET_SDK::_CARD_PORT_INFO port;
            port.index = zeroBased(element, "Index");
            port.type = integer(element, "Type");
            // A card has four port positions, so port 6 is position 2 of card 1, and the card type
            // decides which positions exist. A missing port is erased and not just skipped:
            // rereadCard does not clear the cache first, so ports of a card that was swapped or
            // pulled would otherwise linger. The index test comes first so that the remainder is
            // never taken of a negative number.
            if (port.index < 0 || !NET_SDK::isPortPresent(port.type, port.index % 4, input)) {
                cache.erasePort(input, port.index);
                continue;
            }
            port.card = port.index / 4;
            port.direction = input;
            port.signal = integer(element, "Signal") != 0;
            port.name = text(element, "Name");
            if (input) {
                if (present(element, "Edid"))
                    port.edid = integer(element, "Edid");
            } else {
                // "Sid" is stored as reported, while "Ores" goes through zeroBased and is left at
                // its default when absent.
                port.screenGroup = integer(element, "Sid");
                port.videoMode = integer(element, "VideoMode");
                if (present(element, "Ores"))
                    port.ores = zeroBased(element, "Ores");
            }
            readAudio(element, port);
            if (input) {
                readClips(element, port);
                readCaption(element, port);
                if (present(element, "Ext")) {
                    const QJsonObject ext = element.value(QLatin1String("Ext")).toObject();
                    port.extVer = text(ext, "ver");
                    port.ip = text(ext, "ip");
                }
            }
            cache.replacePort(input, port);

            // The reply has no separate card entries, so the slot record is derived from its
            // ports. It is handed to the cache once per existing port, with the type and versions
            // that this port reported.
            NET_SDK::_CARD_SLOT_INFO card;
            card.index = port.card;
            card.type = port.type;
            readVersions(element, card);
            cache.replaceCard(input, card);
        }
    }
}

} // namespace

// Input side of readPortList: force asks the processor again even when the list is already loaded.
std::set<NET_SDK::_CARD_PORT_INFO> ProcLinkManage::getInputCardPortList(bool force)
{
    return readPortList(true, force);
}

// Common path of the input and output lists. The cache answers unless force is set or that side is
// not loaded; otherwise the whole side is queried, cleared and parsed again.
std::set<NET_SDK::_CARD_PORT_INFO> ProcLinkManage::readPortList(bool input, bool force)
{
    const DeviceCache::Part part = input ? DeviceCache::Inputs : DeviceCache::Outputs;
    if (force || !m_cache.isLoaded(part)) {
        // The flag is dropped before the request and set again only after parsing. If the query
        // fails, the next call asks again even without force.
        m_cache.setLoaded(part, false);
        const Reply reply = request(input ? QStringLiteral("{Qinprop}") : QStringLiteral("{Qoutprop}"));
        // Emptied only once the reply is in: lines handled during the wait still saw the old lists.
        m_cache.clearSide(input);
        // The side has already been cleared at this point, so after a failed query the caller gets
        // the emptied list and not the previous one.
        if (!reply)
            return m_cache.ports(input);
        parsePorts(reply.objects(), input, m_cache);
        m_cache.setLoaded(part, true);
    }
    return m_cache.ports(input);
}

// Refreshes one card without clearing its side or touching the loaded flag; parsePorts replaces or
// erases just the ports named in the reply. The card is one-based in the command, so output card 2
// sends {Qoutprop:3}.
bool ProcLinkManage::rereadCard(bool input, int card)
{
    const Reply reply = request(QStringLiteral("{%1:%2}").arg(input ? QLatin1String("Qinprop") : QLatin1String("Qoutprop")).arg(card + 1));
    if (!reply)
        return false;
    parsePorts(reply.objects(), input, m_cache);
    return true;
}

// Cards are a by-product of parsing ports, so the port list is brought up to date first and its
// returned copy is dropped.
std::set<NET_SDK::_CARD_SLOT_INFO> ProcLinkManage::getInputCardList(bool force)
{
    readPortList(true, force);
    return m_cache.cards(true);
}

// Answers from the cache alone and sends nothing. The lists must have been read before, or the
// card refreshed with updateInputCardInfo, for the answer to reflect the device.
NET_SDK::CARD_SLOT_INFO ProcLinkManage::getInputCardInfo(int card) const
{
    return m_cache.inputCard(card);
}

NET_SDK::CARD_PORT_INFO ProcLinkManage::getInputCardPortInfo(int port) const
{
    return m_cache.inputPort(port);
}

bool ProcLinkManage::updateInputCardInfo(int card)
{
    return rereadCard(true, card);
}

int ProcLinkManage::getInputImageIndex() const
{
    return m_cache.inputImageIndex();
}

std::set<NET_SDK::_CARD_PORT_INFO> ProcLinkManage::getOutputCardPortList(bool force)
{
    return readPortList(false, force);
}

// As on the input side, reading the ports is what fills the card records returned here.
std::set<NET_SDK::_CARD_SLOT_INFO> ProcLinkManage::getOutputCardList(bool force)
{
    readPortList(false, force);
    return m_cache.cards(false);
}

NET_SDK::CARD_SLOT_INFO ProcLinkManage::getOutputCardInfo(int card) const
{
    return m_cache.outputCard(card);
}

NET_SDK::CARD_PORT_INFO ProcLinkManage::getOutputCardPortInfo(int port) const
{
    return m_cache.outputPort(port);
}

bool ProcLinkManage::updateOutputCardInfo(int card)
{
    return rereadCard(false, card);
}

// Runs reply text that the caller already holds through the same parser as the queries. It merges
// into the cache but does not mark the side as loaded, so an unforced getInputCardPortList still
// queries if the list was never read.
void ProcLinkManage::parsingInputCardPortData(const QString &reply)
{
    parsePorts(objects(reply), true, m_cache);
}

// Output counterpart of parsingInputCardPortData, with the same merging and the same untouched
// loaded flag.
void ProcLinkManage::parsingOutputCardPortData(const QString &reply)
{
    parsePorts(objects(reply), false, m_cache);
}
