#include "FakeChassis.h"

#include "FakeChassisCommand.h"
#include "FakeProcessor.h"

#include <QJsonObject>

// "{Setnet:ip,mac,mask,gateway,port}": the processor takes all five or none. The link stays, as
// it does on loopback.
FakeChassis::Outcome FakeChassis::setNetwork(Command &command)
{
    const Params &p = command.p;
    if (p.count() != 5 || p.number(4) < 1 || p.number(4) > 65535)
        return Refused;
    m_fake->setNetprop(QJsonObject{
        {"ip", p.text(0)}, {"mac", p.text(1)}, {"submask", p.text(2)}, {"gateway", p.text(3)}, {"port", p.number(4)}});
    return Accepted;
}

// "{SetFanRpm:level}", levels 1 to 3.
FakeChassis::Outcome FakeChassis::setFan(Command &command)
{
    if (command.p.number(0) < 1 || command.p.number(0) > 3)
        return Refused;
    m_fan = command.p.number(0);
    return Accepted;
}

// The rate of the external control port.
FakeChassis::Outcome FakeChassis::setBaudRate(Command &command)
{
    if (command.p.number(0) <= 0)
        return Refused;
    m_baud = command.p.number(0);
    return Accepted;
}

// "{Factory}": the configuration as the processor left the factory; its MAC stays.
FakeChassis::Outcome FakeChassis::factoryReset(Command &)
{
    const QJsonValue mac = m_fake->netprop().value(QStringLiteral("mac"));
    m_fake->setNetprop(QJsonObject{{"ip", "192.168.1.200"},
                                   {"mac", mac},
                                   {"submask", "255.255.255.0"},
                                   {"gateway", "192.168.1.1"},
                                   {"port", 5000}});
    m_fan = 2;
    m_baud = 115200;
    m_groups.clear();
    m_current = 0;
    m_windows.clear();
    m_scenes.clear();
    m_captions.clear();
    m_routing.clear();
    return Accepted;
}

// "{SetDevMode:mode}", 1 matrix, 2 splicing: what "{Qdevprop}" reports from now on.
FakeChassis::Outcome FakeChassis::setDeviceMode(Command &command)
{
    if (command.p.number(0) != 1 && command.p.number(0) != 2)
        return Refused;
    m_mode = command.p.number(0);
    return Accepted;
}

// "{Dctrl:0}" puts the processor into standby, "{Dctrl:1}" wakes it.
FakeChassis::Outcome FakeChassis::setStandby(Command &command)
{
    m_standby = command.p.number(0) == 0;
    return Accepted;
}

// "{Recover:1}": ready for a configuration restore, the walls, windows and scenes are gone.
FakeChassis::Outcome FakeChassis::recover(Command &command)
{
    if (command.p.number(0) == 1) {
        m_recovering = true;
        m_groups.clear();
        m_current = 0;
        m_windows.clear();
        m_scenes.clear();
        m_sceneTable.clear();
        m_routing.clear();
    } else {
        m_recovering = false;
    }
    return Accepted;
}

// Answered, then the restarting processor drops the connection.
FakeChassis::Outcome FakeChassis::reboot(Command &command)
{
    command.close = true;
    return Accepted;
}

// "{Preview:c1,...,c8}": eight values, input + 1 or 0 for a channel without input.
FakeChassis::Outcome FakeChassis::setPreview(Command &command)
{
    const Params &p = command.p;
    if (p.count() != 8)
        return Refused;
    QList<int> inputs;
    for (int i = 0; i < p.count(); ++i) {
        int value = 0;
        if (!p.number(i, 0, portCount(m_type), value))
            return Refused;
        inputs << value - 1;
    }
    m_previewInputs = inputs;
    if (m_previewObserver)
        m_previewObserver(inputs);
    return Accepted;
}

void FakeChassis::networkSettings(Command &command)
{
    command.data = QByteArray("");
    command.reply.insert(QStringLiteral("netprop"), m_fake->netprop());
}

void FakeChassis::deviceProperties(Command &command)
{
    QJsonObject devProp = FakeProcessor::defaultDevProp();
    devProp.insert(QStringLiteral("Mode"), m_mode);
    devProp.insert(QStringLiteral("Type"), m_type);
    devProp.insert(QStringLiteral("EdidDef1Name"), m_edidNames[0]);
    devProp.insert(QStringLiteral("EdidDef2Name"), m_edidNames[1]);
    devProp.insert(QStringLiteral("FanRpm"), m_fan);
    devProp.insert(QStringLiteral("Baudrate"), m_baud);
    devProp.insert(QStringLiteral("Join"), m_join ? 1 : 0);
    devProp.insert(QStringLiteral("M"), m_splicingRows);
    devProp.insert(QStringLiteral("N"), m_splicingCols);
    devProp.insert(QStringLiteral("LcdLine1Disp"), m_lcdLines[0]);
    devProp.insert(QStringLiteral("LcdLine2Disp"), m_lcdLines[1]);
    devProp.insert(QStringLiteral("Standby"), m_standby ? 1 : 0);
    command.data = FakeProcessor::line(QJsonObject{{"DevProp", devProp}});
}
