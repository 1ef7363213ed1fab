// The login-time fetch of the whole device state and the versions.

#include "ProcLinkManage.h"

#include "InputGroupManager.h"
#include "ModelJson.h"
#include "ProcLinkLog.h"
#include "ProcLinkReply.h"
#include "VirtualScreenManager.h"

#include <QCoreApplication>
#include <QJsonArray>

using namespace ModelJson;

// Only the network settings and the versions are required: either failing ends the login fetch.
// The results of the later queries are not looked at, so true does not promise that groups, scenes
// or windows were loaded.
bool ProcLinkManage::getInitData()
{
    if (!getNetCfg(true))
        return false;
    // Pending events are handled between the steps, so the interface stays responsive during the
    // fetch. Handlers can therefore run while the cache is only partly filled.
    QCoreApplication::processEvents();
    if (!getVersionInfo())
        return false;
    QCoreApplication::processEvents();

    if (m_cache.isMatrix()) {
        m_cache.setCurrentGroup(0);
        NET_SDK::_SCREEN_GROUP_INFO group;
        group.index = 0;
        group.name = QStringLiteral("%1 %2").arg(tr("大屏")).arg(1);
        group.enabled = true;
        // The output count comes from the device info, which getVersionInfo requests when it is
        // not loaded; hence the order. With 16 outputs the group gets 4 rows of 4.
        group.row = m_cache.devInfo().outputCount / 4;
        group.col = 4;
        // A matrix chassis has this one group only: walls of an earlier link do not stay.
        m_cache.setGroups({group});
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
        // Runs after the group, scene, caption and window queries, so the cache has been refreshed
        // by then.
        VirtualScreenManager::getInstance()->loadData();
        QCoreApplication::processEvents();
    }
    InputGroupManager::getInstance()->loadData();
    QCoreApplication::processEvents();
    return true;
}

bool ProcLinkManage::getVersionInfo()
{
    // The card lists are fetched ahead of {Qver}, because the version texts are merged into card
    // records that the cache already holds.
    if (!m_cache.isLoaded(DeviceCache::DevInfo))
        getDevInfo(false);
    if (!m_cache.isLoaded(DeviceCache::Inputs))
        getInputCardPortList(false);
    if (!m_cache.isLoaded(DeviceCache::Outputs))
        getOutputCardPortList(false);
    const Reply reply = request(QStringLiteral("{Qver}"));
    if (!reply)
        return false;
    for (const QJsonObject &object : reply.objects()) {
        if (!present(object, "VersionInfo"))
            continue;
        const QJsonObject v = object.value(QLatin1String("VersionInfo")).toObject();
        // Each section is optional; one that is missing leaves the cached texts as they were.
        if (v.contains(QLatin1String("keyboard"))) {
            const QJsonObject keyboard = v.value(QLatin1String("keyboard")).toObject();
            m_cache.devInfo().keyboardHw = text(keyboard, "hw");
            m_cache.devInfo().keyboardMcu = text(keyboard, "mcu");
        }
        if (v.contains(QLatin1String("ctrlcard"))) {
            const QJsonObject ctrl = v.value(QLatin1String("ctrlcard")).toObject();
            m_cache.devInfo().ctrlHw = text(ctrl, "hw");
            m_cache.devInfo().ctrlMcu = text(ctrl, "mcu");
            m_cache.devInfo().ctrlFpga = text(ctrl, "fpga");
        }
        const auto readCards = [&v, this](const char *key, bool input) {
            if (!v.contains(QLatin1String(key)))
                return;
            const QJsonArray array = v.value(QLatin1String(key)).toArray();
            for (const QJsonValue &value : array) {
                const QJsonObject element = value.toObject();
                const int slot = zeroBased(element, "ch");
                // Starts from the cached card of that slot and overwrites just the three version
                // texts, so the other fields survive replaceCard.
                NET_SDK::_CARD_SLOT_INFO card = input ? m_cache.inputCard(slot) : m_cache.outputCard(slot);
                card.hw = text(element, "hw");
                card.mcu = text(element, "mcu");
                card.fpga = text(element, "fpga");
                m_cache.replaceCard(input, card);
            }
        };
        readCards("incard", true);
        readCards("outcard", false);
    }
    return true;
}
