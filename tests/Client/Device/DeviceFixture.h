#pragma once

// A logged-in Client against a simulated chassis of chosen size and cards, for the Device tab:
// the settings pages' fixture (fake processor, chassis, file store, main window, box recorder)
// with the chassis set up before the login, the versions read as a login reads them, and the
// Device tab made current.
#include "Device/DeviceWindow.h"
#include "ResolutionManager.h"
#include "SettingsFixture.h"
#include "ui_DeviceWindow.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QScrollArea>

namespace DeviceTest {

using SettingsTest::account;
using SettingsTest::BoxRecorder;

// Card types by slot; 0 leaves the slot empty.
struct Cards {
    QList<int> inputs;
    QList<int> outputs;
};

class Fixture : public SettingsTest::Fixture
{
public:
    // A chassis of `deviceType` ("{Qdevprop}" Type: 48 = 12 x 12, 64, 80, 96 = 80 x 80, 16 = 4 x 4)
    // in `mode` with these cards (slots beyond the lists hold HDMI cards), logged in with all
    // rights. `configure` may change the chassis further before the login.
    bool open(int deviceType, const Cards &cards, int mode = 2,
              const std::function<void(FakeChassis *)> &configure = {})
    {
        if (!start(mode, {account(0, QStringLiteral("qovet"), QStringLiteral("917"))}, 1))
            return false;
        chassis->setDevice(mode, deviceType);
        const int slotCount = FakeChassis::portCount(deviceType) / 4;
        for (int slot = 0; slot < slotCount; ++slot) {
            const int in = slot < cards.inputs.size() ? cards.inputs.at(slot) : 1;
            const int out = slot < cards.outputs.size() ? cards.outputs.at(slot) : 1;
            chassis->setInputCard(slot, {in, QStringLiteral("IH%1").arg(slot), QStringLiteral("IM%1").arg(slot),
                                         QStringLiteral("IF%1").arg(slot)});
            chassis->setOutputCard(slot, {out, QStringLiteral("OH%1").arg(slot), QStringLiteral("OM%1").arg(slot),
                                          QStringLiteral("OF%1").arg(slot)});
        }
        if (configure)
            configure(chassis.get());
        if (!login(0))
            return false;
        // The resolution list as a login reads it (the processor's default one written first).
        ResolutionManager *resolutions = ResolutionManager::getInstance();
        if (!resolutions->loadData()
            && (resolutions->lastLoadStatus() != DeviceListStatus::NoFile || !resolutions->import()))
            return false;
        ProcLinkManage *link = ProcLinkManage::getInstance();
        if (!link->getVersionInfo())
            return false;
        fake->clearReceived();
        return true;
    }

    DeviceWindow *device() const { return window ? window->findChild<DeviceWindow *>() : nullptr; }

    // Makes the Device tab current and waits until its chassis is drawn.
    DeviceWindow *showDevice()
    {
        DeviceWindow *page = device();
        if (!page)
            return nullptr;
        window->mainTabWidget()->setCurrentWidget(page);
        if (!QTest::qWaitForWindowExposed(window) || !page->isVisible())
            return nullptr;
        QCoreApplication::processEvents();
        return page;
    }

    // The view point of a scene point of the chassis view.
    static QPoint viewPoint(DeviceWindow *page, const QPointF &scene)
    {
        return page->ui()->graphicsView->mapFromScene(scene);
    }

    // A left click on the chassis view at a scene point.
    static void click(DeviceWindow *page, const QPointF &scene)
    {
        QTest::mouseClick(page->ui()->graphicsView->viewport(), Qt::LeftButton, Qt::NoModifier, viewPoint(page, scene));
    }

    // Lines sent since the last clear, without the heartbeat and the report subscriptions.
    QList<QByteArray> lines() const
    {
        QList<QByteArray> out;
        for (const QByteArray &line : fake->commands()) {
            if (!line.startsWith("{Subscribe:") && line != "{Qnet}")
                out << line;
        }
        return out;
    }
};

} // namespace DeviceTest
