// Device properties and maintenance, device settings, outputs and EDID commands: fan, brightness,
// preview inputs, the external control port, echo texts, device mode and standby, output
// resolution, EDIDs, front-panel text and the address of an IP decoder card.

#include "ProcLinkManage.h"

#include "Helper.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"
#include "RawTransfer.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QTcpSocket>

using namespace ModelJson;

namespace {

// The processor's clock gives its date as "yy/MM/dd" with the year of this century: a
// two-digit year is 2000 plus the number (QDate's own reading would give 1900 plus it).
QDate clockDate(const QString &text)
{
    // The anchored pattern turns any other shape into a null date. "24/03/15" becomes 15 March
    // 2024, while a matching text with month 13 gives an invalid QDate.
    static const QRegularExpression form(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QDate();
    return QDate(2000 + match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace

// Returns a pointer into the cache, not a copy: a later forced read rewrites the record behind it.
// The result is nullptr when the query fails, so callers must test it.
NET_SDK::PDEV_INFO ProcLinkManage::getDevInfo(bool force)
{
    NET_SDK::_DEV_INFO &info = m_cache.devInfo();
    if (!force && m_cache.isLoaded(DeviceCache::DevInfo))
        return &info;
    // Both the flag and the record are reset before the request. After a failure the cached record
    // therefore holds defaults, and the next call queries again even without force.
    m_cache.setLoaded(DeviceCache::DevInfo, false);
    info = NET_SDK::_DEV_INFO();
    const Reply reply = request(QStringLiteral("{Qdevprop}"));
    if (!reply)
        return nullptr;

    const QMetaEnum deviceTypes = QMetaEnum::fromType<NET_SDK::_DEVICE_TYPE>();
    for (const QJsonObject &object : reply.objects()) {
        const QJsonValue value = object.value(QLatin1String("DevProp"));
        if (!present(value))
            continue;
        const QJsonObject prop = value.toObject();
        auto has = [&prop](const char *key) { return prop.contains(QLatin1String(key)); };
        // These two lambdas hide the ModelJson functions of the same names inside the loop. A
        // missing key reads as 0 or as an empty text, which is why members whose default should
        // survive are tested with has() first.
        auto integer = [&prop](const char *key) { return prop.value(QLatin1String(key)).toInt(); };
        auto text = [&prop](const char *key) { return prop.value(QLatin1String(key)).toString(); };
        auto withoutTrailingBlanks = [](QString s) {
            int end = s.size();
            while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
                --end;
            s.truncate(end);
            return s;
        };

        info.mode = integer("Mode");
        info.name = text("Name");
        info.serial = text("Serial");
        info.fanRpm = integer("FanRpm");
        info.baudrate = integer("Baudrate");
        if (has("Join"))
            info.join = integer("Join") != 0;
        if (has("M"))
            info.m = integer("M");
        if (has("N"))
            info.n = integer("N");
        if (has("Type")) {
            info.type = integer("Type");
            info.inputCount = info.inputCardCount = 0;
            info.outputCount = info.outputCardCount = 0;
            // The port counts are taken from the name of the enum key, with the lowest bit of the
            // type cleared, so 17 is looked up as 16. A key such as "_16_8" would split into 16
            // and 8: 16 inputs on 4 cards and 8 outputs on 2. An unknown type has no key, giving
            // an empty name, and all counts stay 0. Renaming the enum keys changes the result.
            const QString name = QString::fromLatin1(deviceTypes.valueToKey(info.type & ~1));
            QList<int> numbers;
            const QStringList pieces = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
            for (const QString &piece : pieces)
                numbers.append(piece.toInt());
            if (numbers.size() == 2) {
                info.inputCount = numbers.at(0);
                info.inputCardCount = numbers.at(0) / 4;
                info.outputCount = numbers.at(1);
                info.outputCardCount = numbers.at(1) / 4;
            }
        }
        if (has("Standby"))
            info.standby = integer("Standby");
        if (has("LcdLine1Disp"))
            info.lcdLine1Disp = withoutTrailingBlanks(text("LcdLine1Disp"));
        if (has("LcdLine2Disp"))
            info.lcdLine2Disp = withoutTrailingBlanks(text("LcdLine2Disp"));
        if (has("EdidDef1Name")) {
            const QString edid = text("EdidDef1Name");
            // Trimming serves only the blank test; a name with visible characters is stored with
            // its spaces. A blank one gets the translated label plus the slot number.
            info.edidDef1Name = edid.trimmed().isEmpty() ? tr("自定义") + QStringLiteral("1") : edid;
        }
        if (has("EdidDef2Name")) {
            const QString edid = text("EdidDef2Name");
            info.edidDef2Name = edid.trimmed().isEmpty() ? tr("自定义") + QStringLiteral("2") : edid;
        }
        qCDebug(lcProcLink).noquote() << info.name << info.serial;
    }
    m_cache.setLoaded(DeviceCache::DevInfo, true);
    return &info;
}

bool ProcLinkManage::isMatrix() const
{
    return m_cache.isMatrix();
}

// Without a reply or an "rtc" member both halves of the pair stay null, so the caller has to check
// isValid().
QPair<QDate, QTime> ProcLinkManage::getDevTime()
{
    QPair<QDate, QTime> result;
    const Reply reply = request(QStringLiteral("{Qtime}"));
    if (!reply)
        return result;
    for (const QJsonObject &object : reply.objects()) {
        const QJsonValue rtc = object.value(QLatin1String("rtc"));
        if (!present(rtc))
            continue;
        const QJsonObject clock = rtc.toObject();
        // The date sits under the key "data", spelled as the lookup needs it. Date and time are
        // parsed separately, so one can be valid while the other is not.
        result.first = clockDate(clock.value(QLatin1String("data")).toString());
        result.second = QTime::fromString(clock.value(QLatin1String("time")).toString(), QStringLiteral("hh:mm:ss"));
    }
    return result;
}

bool ProcLinkManage::setReportFlag(bool on)
{
    if (!request(on ? QStringLiteral("{Subscribe:1}") : QStringLiteral("{Subscribe:0}"))) {
        // While a dropped connection waits for its reconnect (a transfer left unanswered resets
        // it) there is nothing to change on the processor: the reconnect subscribes as wanted.
        if (m_bTcp && m_bConnected && m_pTcpSocket->state() != QAbstractSocket::ConnectedState)
            m_bReportOn = on;
        // Still false, because the processor has confirmed nothing, even when the wish was just
        // recorded for the reconnect.
        return false;
    }
    m_bReportOn = on;
    return true;
}

// Passes its own waiting time from m_timings, where the neighbouring commands use the default of
// request().
bool ProcLinkManage::setRecoverFlag(bool on)
{
    return bool(request(on ? QStringLiteral("{Recover:1}") : QStringLiteral("{Recover:0}"), m_timings.recoverWait));
}

bool ProcLinkManage::reboot()
{
    return bool(request(QStringLiteral("{Reboot}")));
}

bool ProcLinkManage::restoreFactory()
{
    return bool(request(QStringLiteral("{Factory}")));
}

// Compares with the cached speed, which getDevInfo fills, and sends nothing when they are equal.
// The cache follows only after a good reply, so a failed change can simply be tried again.
bool ProcLinkManage::setFanSpeed(NET_SDK::_FAN_SPEED speed)
{
    if (speed == m_cache.devInfo().fanRpm)
        return true;
    const Reply reply = request(QStringLiteral("{SetFanRpm:%1}").arg(int(speed)));
    if (!reply)
        return false;
    m_cache.devInfo().fanRpm = speed;
    return true;
}

int ProcLinkManage::fanSpeed() const
{
    return m_cache.devInfo().fanRpm;
}

// Maps 0 to 100 onto one byte whose upper half comes first: 0 gives 128, 49 gives 252, 50 gives 0
// and 100 gives 127. Read as a signed byte this rises steadily from -128 through -4 and 0 to 127.
// Nothing is clamped, so the caller must keep the value in range.
int ProcLinkManage::brightnessToDevice(int value)
{
    if (value < 50)
        return qRound(value * 2.54) + 128;
    return qRound((value - 50) * 2.54);
}

// The cache and the comparison use the caller's 0 to 100 scale; only the command carries the
// converted byte. Setting group 0 to 100 sends {Sbright:1,127} and stores 100.
bool ProcLinkManage::setBrightness(int group, int value)
{
    NET_SDK::_SCREEN_GROUP_INFO record = getScreenGroupInfo(group);
    if (record.brightness == value)
        return true;
    const Reply reply = request(QStringLiteral("{Sbright:%1,%2}").arg(group + 1).arg(brightnessToDevice(value)));
    if (!reply)
        return false;
    // The index is set explicitly so that the record is stored under this group whatever index the
    // copy came with.
    record.index = group;
    record.brightness = value;
    m_cache.replaceGroup(record);
    return true;
}

int ProcLinkManage::brightness(int group) const
{
    return getScreenGroupInfo(group).brightness;
}

// The command always has eight fields. Inputs are sent one-based and 0 fills the rest, so the list
// 4, 0 becomes {Preview:5,1,0,0,0,0,0,0}. An entry of -1 also gives 0, which leaves a gap in the
// middle, and entries past the eighth are ignored.
bool ProcLinkManage::setPreview(const QList<int> &inputs)
{
    QStringList values;
    for (int k = 0; k < 8; ++k)
        values << QString::number(k < inputs.size() ? inputs.at(k) + 1 : 0);
    return bool(request(QStringLiteral("{Preview:%1}").arg(values.join(QLatin1Char(',')))));
}

int ProcLinkManage::getExctrlBaudRate() const
{
    return m_cache.devInfo().baudrate;
}

// The cached rate is what sendDataEx compares against, so it may change only once the processor
// has accepted the new one.
bool ProcLinkManage::setExctrlBaudRate(int rate)
{
    const Reply reply = request(QStringLiteral("{SetBaudrate:%1}").arg(rate));
    if (!reply)
        return false;
    m_cache.devInfo().baudrate = rate;
    return true;
}

// Changes the port's rate first if it differs from the cached one, and sends no data when that
// fails. The new rate stays in force afterwards.
bool ProcLinkManage::sendDataEx(const QByteArray &data, int rate)
{
    if (rate != m_cache.devInfo().baudrate && !setExctrlBaudRate(rate))
        return false;
    // This line goes to RawTransfer and not through request(), so it carries its own CR LF. The
    // last field is the byte count of the data: 10 bytes without the advanced control card give
    // {SetExctrl:2,0,10}.
    const QByteArray command =
        QStringLiteral("{SetExctrl:%1,0,%2}\r\n").arg(isAdvanceCtrlCard() ? 5 : 2).arg(data.size()).toUtf8();
    // qMax keeps the last argument at 1 or more even for empty data.
    return RawTransfer::run(command, data, qMax(1, data.size())) == RawTransfer::Done;
}

// Text that fails isCommandText is turned down without a log entry. The rest is joined with +, so
// percent signs in the text are sent unchanged.
bool ProcLinkManage::sendEcho(const QString &text)
{
    if (!isCommandText(text))
        return false;
    return bool(request(QStringLiteral("{Echo:") + text + QLatin1Char('}')));
}

// Sends the mode as given and leaves the cached device record alone; getDevInfo(true) reads it
// afresh.
bool ProcLinkManage::setDeviceMode(int mode)
{
    return bool(request(QStringLiteral("{SetDevMode:%1}").arg(mode)));
}

bool ProcLinkManage::setDeviceStatus(int status)
{
    return bool(request(QStringLiteral("{Dctrl:%1}").arg(status)));
}

// Only the port is shifted to one-based: closed = 1 on port 0 sends {Oclosed:1,1}.
bool ProcLinkManage::setOutputStatus(int port, int closed)
{
    return bool(request(QStringLiteral("{Oclosed:%1,%2}").arg(port + 1).arg(closed)));
}

// The resolution belongs to the whole card; the port only serves to find it in the cache. Port 5
// sits on card 1, so index 3 sends {Ores:2,4}, and the cache is then updated for the card and not
// for the single port.
bool ProcLinkManage::setOutputResolution(int port, int index)
{
    const NET_SDK::_CARD_PORT_INFO record = getOutputCardPortInfo(port);
    if (!NET_SDK::isCardPresent(record.type))
        return false;
    const Reply reply = request(QStringLiteral("{Ores:%1,%2}").arg(record.card + 1).arg(index + 1));
    if (!reply)
        return false;
    m_cache.setCardResolution(record.card, index);
    return true;
}

// Uses the same keyword as setOutputResolution but sends a fixed 1 followed by fifteen timing
// values. Their order is part of the command: six horizontal values, the same six vertical ones,
// then frame rate and clocks.
bool ProcLinkManage::setResolutionCustom(const NET_SDK::RESOLUTION_INFO &r)
{
    QStringList values;
    for (const int v : {r.HActive, r.HTotal, r.HBack, r.HFront, r.HSync, r.HPolarity, r.VActive, r.VTotal, r.VBack,
                        r.VFront, r.VSync, r.VPolarity, r.Fps, r.DClock, r.MClock})
        values << QString::number(v);
    return bool(request(QStringLiteral("{Ores:1,%1}").arg(values.join(QLatin1Char(',')))));
}

// edid is left alone when the request fails, but it is filled before the checks. After a false
// result it may therefore hold rejected bytes and must not be used.
bool ProcLinkManage::getOutputEdid(int port, QByteArray &edid)
{
    const Reply reply = request(QStringLiteral("{Oedidget:%1}").arg(port + 1));
    if (!reply) {
        qCWarning(lcProcLink) << "获取分辨率数据失败！";
        return false;
    }
    // The EDID bytes follow the reply line's CR LF.
    edid = reply.payload();
    // An EDID is a 128-byte base block, here with at most one extension block of the same size.
    if (edid.size() != 128 && edid.size() != 256) {
        qCWarning(lcProcLink) << "EDID文件校验错误！";
        return false;
    }
    // The bytes of each EDID block must add up to a multiple of 256, which the wrapping quint8
    // sums show as 0. With 128 bytes the extension sum is never touched and passes as 0.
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

// Needs the port in the cache with a valid card type, otherwise nothing is sent. The number goes
// out and into the cache unchanged.
bool ProcLinkManage::setInputEdid(int port, int number)
{
    NET_SDK::_CARD_PORT_INFO record = getInputCardPortInfo(port);
    if (!NET_SDK::isCardPresent(record.type))
        return false;
    const Reply reply = request(QStringLiteral("{Iedidcall:%1,%2}").arg(record.index + 1).arg(number));
    if (!reply)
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
    const Reply reply = request(QStringLiteral("{Iedidlearn:%1,%2}").arg(record.index + 1).arg(output + 1));
    if (!reply)
        return false;
    // A learned EDID is recorded as the zero-based output plus 9, while the command carries the
    // output plus 1: learning from output 2 sends 3 and stores 11.
    record.edid = output + 9;
    m_cache.replacePort(true, record);
    return true;
}

bool ProcLinkManage::setLcdText(int line, const QString &text)
{
    QString shown = text;
    // Trailing spaces are dropped here just as getDevInfo drops them, so the cached line is the
    // same whether it was set or read back.
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    if (!isCommandText(shown))
        return false;
    // arg() fills in the line number before the text is appended, so a "%1" in the text is not
    // replaced. Lines other than 1 and 2 are sent too but have no cached copy.
    const Reply reply = request(QStringLiteral("{Rename:5,%1,").arg(line) + shown + QLatin1Char('}'));
    if (!reply)
        return false;
    if (line == 1)
        m_cache.devInfo().lcdLine1Disp = shown;
    else if (line == 2)
        m_cache.devInfo().lcdLine2Disp = shown;
    return true;
}

// The slot is zero-based here and one-based in the command, so slot 0 sends {Rename:6,1,...}. The
// leading 6 addresses the EDID names, where setLcdText uses 5 for the panel lines.
bool ProcLinkManage::setCustomEdidName(int slot, const QString &name)
{
    if (!isCommandText(name))
        return false;
    const Reply reply = request(QStringLiteral("{Rename:6,%1,").arg(slot + 1) + name + QLatin1Char('}'));
    if (!reply)
        return false;
    if (slot == 0)
        m_cache.devInfo().edidDef1Name = name;
    else if (slot == 1)
        m_cache.devInfo().edidDef2Name = name;
    return true;
}

// With send false nothing is transmitted and only the cached address changes; the card and address
// checks apply either way.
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
    // A scoped object: it lasts until the method returns, so it spans the request and the cache
    // update on each path from here on.
    const ReportHold hold(this);
    if (send) {
        // The command wants the four numbers of the address as separate fields, so the dots become
        // commas.
        const QStringList parts = address.split(QLatin1Char('.'));
        if (!request(QStringLiteral("{Isetnet:%1,%2}").arg(record.index + 1).arg(parts.join(QLatin1Char(',')))))
            return false;
    }
    record.ip = address;
    m_cache.replacePort(true, record);
    return true;
}
