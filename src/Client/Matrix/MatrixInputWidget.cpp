#include "MatrixInputWidget.h"

MatrixInputWidget::MatrixInputWidget(QWidget *parent)
    : InputSignalWidget(parent)
{
    setObjectName(QStringLiteral("MatrixInputWidget"));
}

bool MatrixInputWidget::showsGroupMember(const NET_SDK::CARD_PORT_INFO &port) const
{
    // A member index that names no port yields an empty record (type 0) and is left out.
    return NET_SDK::isCardPresent(port.type) && port.direction == 1;
}

bool MatrixInputWidget::offersNewClip(int free) const
{
    // In matrix mode a port keeps at most one clip here: only while number 0 is free.
    return free == 0;
}
