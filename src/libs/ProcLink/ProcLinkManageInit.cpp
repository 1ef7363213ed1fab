// The login-time fetch of the whole device state, the cached network settings and the versions.

#include "ProcLinkManage.h"

#include "InputGroupManager.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"
#include "VirtualScreenManager.h"

#include <QCoreApplication>
#include <QJsonArray>

using namespace ModelJson;

bool ProcLinkManage::getInitData()
{
    if (!getNetCfg(true))
        return false;
    QCoreApplication::processEvents();
    if (!getVersionInfo())
        return false;
    QCoreApplication::processEvents();

    if (m_devInfo.mode == 1) {
        m_nCurrentGroup = 0;
        NET_SDK::_SCREEN_GROUP_INFO group;
        group.index = 0;
        group.name = QStringLiteral("%1 %2").arg(tr("大屏")).arg(1);
        group.enabled = true;
        group.row = m_devInfo.outputCount / 4;
        group.col = 4;
        // A matrix chassis has this one group only: walls of an earlier link do not stay.
        m_setScreenGroup.clear();
        m_setScreenGroup.insert(group);
        getSceneInfoListAll(true);
        QCoreApplication::processEvents();
        getMatrixStatus(true);
        QCoreApplication::processEvents();
    } else {
        getScreenGroupInfoList(true);
        QCoreApplication::processEvents();
        getSceneInfoListAll(true);
        QCoreApplication::processEvents();
        getScreenOSD(true);
        QCoreApplication::processEvents();
        getWindowInfoListAll(true);
        QCoreApplication::processEvents();
        VirtualScreenManager::getInstance()->loadData();
        QCoreApplication::processEvents();
    }
    InputGroupManager::getInstance()->loadData();
    QCoreApplication::processEvents();
    return true;
}

const NET_SDK::_NET_CFG *ProcLinkManage::getNetCfg(bool force)
{
    if (!force && m_bNetCfgLoaded)
        return &m_netCfg;
    m_bNetCfgLoaded = false;
    m_netCfg = NET_SDK::_NET_CFG();
    const Reply reply = send(QStringLiteral("{Qnet}"));
    if (!reply)
        return nullptr;
    for (const QJsonObject &object : reply.objects()) {
        if (!present(object, "netprop"))
            continue;
        const QJsonObject netprop = object.value(QLatin1String("netprop")).toObject();
        m_netCfg.ip = text(netprop, "ip");
        m_netCfg.mac = text(netprop, "mac");
        m_netCfg.submask = text(netprop, "submask");
        m_netCfg.gateway = text(netprop, "gateway");
        m_netCfg.port = integer(netprop, "port");
    }
    m_bNetCfgLoaded = true;
    return &m_netCfg;
}

bool ProcLinkManage::getVersionInfo()
{
    if (!m_bDevInfoLoaded)
        getDevInfo(false);
    if (!m_bInputLoaded)
        getInputCardPortList(false);
    if (!m_bOutputLoaded)
        getOutputCardPortList(false);
    const Reply reply = send(QStringLiteral("{Qver}"));
    if (!reply)
        return false;
    for (const QJsonObject &object : reply.objects()) {
        if (!present(object, "VersionInfo"))
            continue;
        const QJsonObject v = object.value(QLatin1String("VersionInfo")).toObject();
        if (v.contains(QLatin1String("keyboard"))) {
            const QJsonObject keyboard = v.value(QLatin1String("keyboard")).toObject();
            m_devInfo.keyboardHw = text(keyboard, "hw");
            m_devInfo.keyboardMcu = text(keyboard, "mcu");
        }
        if (v.contains(QLatin1String("ctrlcard"))) {
            const QJsonObject ctrl = v.value(QLatin1String("ctrlcard")).toObject();
            m_devInfo.ctrlHw = text(ctrl, "hw");
            m_devInfo.ctrlMcu = text(ctrl, "mcu");
            m_devInfo.ctrlFpga = text(ctrl, "fpga");
        }
        const auto readCards = [&v](const char *key, bool input, ProcLinkManage *self,
                                    std::set<NET_SDK::_CARD_SLOT_INFO> &cards) {
            if (!v.contains(QLatin1String(key)))
                return;
            const QJsonArray array = v.value(QLatin1String(key)).toArray();
            for (const QJsonValue &value : array) {
                const QJsonObject element = value.toObject();
                const int slot = zeroBased(element, "ch");
                NET_SDK::_CARD_SLOT_INFO card = input ? self->getInputCardInfo(slot) : self->getOutputCardInfo(slot);
                card.hw = text(element, "hw");
                card.mcu = text(element, "mcu");
                card.fpga = text(element, "fpga");
                cards.erase(card);
                cards.insert(card);
            }
        };
        readCards("incard", true, this, m_setInputCard);
        readCards("outcard", false, this, m_setOutputCard);
    }
    return true;
}
