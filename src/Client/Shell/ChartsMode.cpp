/*
 * Names a mode and gives it an icon, registering the shell resources first.
 */
#include "ChartsMode.h"

#include "Common/ShellResources.h"

ChartsMode::ChartsMode(QWidget *parent)
    : QCanpool::FancyMode(parent)
{
    initShellResources();
    setObjectName(QStringLiteral("ChartsMode"));
    setName(tr("Charts"));
    setIcon(QIcon(QStringLiteral(":/mode/chart")));
}
