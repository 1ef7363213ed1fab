#include "PollingListWidget.h"

PollingListWidget::PollingListWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PollingListWidget"));
}

void PollingListWidget::refresh()
{
}
