// Device settings, outputs and EDID commands: fan, brightness, preview inputs, the
// external control port, echo texts, device mode and standby, output resolution,
// EDIDs, front-panel text and the address of an IP decoder card.

#include "ProcLinkManage.h"

#include "Helper.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"

using namespace ModelJson;

bool ProcLinkManage::setFanSpeed(NET_SDK::_FAN_SPEED speed)
{
    if (speed == m_cache.devInfo().fanRpm)
        return true;
    if (!sendCommand(QStringLiteral("{SetFanRpm:%1}").arg(int(speed))))
        return false;
    m_cache.devInfo().fanRpm = speed;
    return true;
}

int ProcLinkManage::fanSpeed() const
{
    return m_cache.devInfo().fanRpm;
}

int ProcLinkManage::brightnessToDevice(int value)
{
    if (value < 50)
        return qRound(value * 2.54) + 128;
    return qRound((value - 50) * 2.54);
}

bool ProcLinkManage::setBrightness(int group, int value)
{
    NET_SDK::_SCREEN_GROUP_INFO record = getScreenGroupInfo(group);
    if (record.brightness == value)
        return true;
    if (!sendCommand(QStringLiteral("{Sbright:%1,%2}").arg(group + 1).arg(brightnessToDevice(value))))
        return false;
    record.index = group;
    record.brightness = value;
    m_cache.replaceGroup(record);
    return true;
}

int ProcLinkManage::brightness(int group) const
{
    return getScreenGroupInfo(group).brightness;
}

bool ProcLinkManage::setPreview(const QList<int> &inputs)
{
    QStringList values;
    for (int k = 0; k < 8; ++k)
        values << QString::number(k < inputs.size() ? inputs.at(k) + 1 : 0);
    return sendCommand(QStringLiteral("{Preview:%1}").arg(values.join(QLatin1Char(','))));
}

int ProcLinkManage::getExctrlBaudRate() const
{
    return m_cache.devInfo().baudrate;
}

bool ProcLinkManage::setExctrlBaudRate(int rate)
{
    if (!sendCommand(QStringLiteral("{SetBaudrate:%1}").arg(rate)))
        return false;
    m_cache.devInfo().baudrate = rate;
    return true;
}

bool ProcLinkManage::sendDataEx(const QByteArray &data, int rate)
{
    if (rate != m_cache.devInfo().baudrate && !setExctrlBaudRate(rate))
        return false;
    if (!sendCommand(QStringLiteral("{SetExctrl:%1,0,%2}").arg(isAdvanceCtrlCard() ? 5 : 2).arg(data.size())))
        return false;
    QByteArray reply;
    return sendData(data, true, reply, m_timings.commandWait);
}

bool ProcLinkManage::sendEcho(const QString &text)
{
    if (!isCommandText(text))
        return false;
    return sendCommand(QStringLiteral("{Echo:") + text + QLatin1Char('}'));
}

bool ProcLinkManage::setDeviceMode(int mode)
{
    return sendCommand(QStringLiteral("{SetDevMode:%1}").arg(mode));
}

bool ProcLinkManage::setDeviceStatus(int status)
{
    return sendCommand(QStringLiteral("{Dctrl:%1}").arg(status));
}

bool ProcLinkManage::setOutputStatus(int port, int closed)
{
    return sendCommand(QStringLiteral("{Oclosed:%1,%2}").arg(port + 1).arg(closed));
}

bool ProcLinkManage::setOutputResolution(int port, int index)
{
    const NET_SDK::_CARD_PORT_INFO record = getOutputCardPortInfo(port);
    if (!NET_SDK::isCardPresent(record.type))
        return false;
    if (!sendCommand(QStringLiteral("{Ores:%1,%2}").arg(record.card + 1).arg(index + 1)))
        return false;
    m_cache.setCardResolution(record.card, index);
    return true;
}

bool ProcLinkManage::setResolutionCustom(const NET_SDK::RESOLUTION_INFO &r)
{
    QStringList values;
    for (const int v : {r.HActive, r.HTotal, r.HBack, r.HFront, r.HSync, r.HPolarity, r.VActive, r.VTotal, r.VBack,
                        r.VFront, r.VSync, r.VPolarity, r.Fps, r.DClock, r.MClock})
        values << QString::number(v);
    return sendCommand(QStringLiteral("{Ores:1,%1}").arg(values.join(QLatin1Char(','))));
}

bool ProcLinkManage::getOutputEdid(int port, QByteArray &edid)
{
    const Reply reply = send(QStringLiteral("{Oedidget:%1}").arg(port + 1));
    if (!reply) {
        qCWarning(lcProcLink) << "获取分辨率数据失败！";
        return false;
    }
    // The EDID bytes follow the reply line's CR LF.
    edid = reply.payload();
    if (edid.size() != 128 && edid.size() != 256) {
        qCWarning(lcProcLink) << "EDID文件校验错误！";
        return false;
    }
    quint8 base = 0;
    quint8 extension = 0;
    for (int i = 0; i < edid.size(); ++i)
        (i < 128 ? base : extension) += quint8(edid.at(i));
    if (base != 0 || extension != 0) {
        qCWarning(lcProcLink) << "EDID文件校验错误！";
        return false;
    }
    return true;
}

bool ProcLinkManage::setInputEdid(int port, int number)
{
    NET_SDK::_CARD_PORT_INFO record = getInputCardPortInfo(port);
    if (!NET_SDK::isCardPresent(record.type))
        return false;
    if (!sendCommand(QStringLiteral("{Iedidcall:%1,%2}").arg(record.index + 1).arg(number)))
        return false;
    record.edid = number;
    m_cache.replacePort(true, record);
    return true;
}

bool ProcLinkManage::setInputEdidLearn(int port, int output)
{
    NET_SDK::_CARD_PORT_INFO record = getInputCardPortInfo(port);
    if (!NET_SDK::isCardPresent(record.type))
        return false;
    if (!sendCommand(QStringLiteral("{Iedidlearn:%1,%2}").arg(record.index + 1).arg(output + 1)))
        return false;
    record.edid = output + 9;
    m_cache.replacePort(true, record);
    return true;
}

bool ProcLinkManage::setLcdText(int line, const QString &text)
{
    QString shown = text;
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    if (!isCommandText(shown))
        return false;
    if (!sendCommand(QStringLiteral("{Rename:5,%1,").arg(line) + shown + QLatin1Char('}')))
        return false;
    if (line == 1)
        m_cache.devInfo().lcdLine1Disp = shown;
    else if (line == 2)
        m_cache.devInfo().lcdLine2Disp = shown;
    return true;
}

bool ProcLinkManage::setCustomEdidName(int slot, const QString &name)
{
    if (!isCommandText(name))
        return false;
    if (!sendCommand(QStringLiteral("{Rename:6,%1,").arg(slot + 1) + name + QLatin1Char('}')))
        return false;
    if (slot == 0)
        m_cache.devInfo().edidDef1Name = name;
    else if (slot == 1)
        m_cache.devInfo().edidDef2Name = name;
    return true;
}

bool ProcLinkManage::setIpCardNetCfg(int port, QString address, bool send)
{
    NET_SDK::_CARD_PORT_INFO record = getInputCardPortInfo(port);
    if (!NET_SDK::isCardPresent(record.type)) {
        qCWarning(lcProcLink) << "板卡无效！";
        return false;
    }
    if (!Helper::isIP(address)) {
        qCWarning(lcProcLink) << "IP地址不正确！";
        return false;
    }
    if (send) {
        const QStringList parts = address.split(QLatin1Char('.'));
        if (!sendCommand(QStringLiteral("{Isetnet:%1,%2}").arg(record.index + 1).arg(parts.join(QLatin1Char(',')))))
            return false;
    }
    record.ip = address;
    m_cache.replacePort(true, record);
    return true;
}
