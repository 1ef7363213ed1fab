#pragma once

// The Peripherals suites: a logged-in Client against the simulated chassis (the settings pages'
// fixture), the Peripherals tab opened as an operator opens it, and what reached the processor.
#include "SettingsFixture.h"

#include "Peripherals/PeripheralsWidget.h"
#include "ui_PeripheralsWidget.h"

namespace PeripheralsTest {

using SettingsTest::BoxRecorder;
using SettingsTest::Fixture;

// One operator account with every right.
inline bool loginAll(Fixture &f, int mode = 2, int groups = 2)
{
    return f.start(mode, {SettingsTest::account(0, QStringLiteral("qovet"), QStringLiteral("917"))}, groups)
        && f.login(0);
}

// The Peripherals tab made current, which shows it.
inline PeripheralsWidget *openTab(Fixture &f)
{
    auto *page = f.window->findChild<PeripheralsWidget *>();
    if (page)
        f.window->mainTabWidget()->setCurrentWidget(page);
    return page;
}

// Every byte the processor received since the last clear, as it came over the wire.
inline QByteArray wire(const Fixture &f)
{
    return f.fake->receivedBytes();
}

} // namespace PeripheralsTest
