/*
 * Checks the address, mask and gateway texts of a network form and turns the first fault into a
 * message. check() tests each text alone before it compares networks, since sameSegment() reads
 * four octets from each without testing that they exist. The MAC comparison and the key chord test
 * stand apart from this.
 */
#include "NetworkForm.h"

#include "Helper.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStringList>

namespace NetworkForm {

namespace {

// Every octet of the address and of the gateway agrees under the mask.
bool sameSegment(const QString &address, const QString &mask, const QString &gateway)
{
    const QStringList a = address.split(QLatin1Char('.'));
    const QStringList m = mask.split(QLatin1Char('.'));
    const QStringList g = gateway.split(QLatin1Char('.'));
    for (int k = 0; k < 4; ++k) {
        const uint maskOctet = m.at(k).toUInt();
        if ((a.at(k).toUInt() & maskOctet) != (g.at(k).toUInt() & maskOctet))
            return false;
    }
    return true;
}

} // namespace

Fault check(const QString &address, const QString &mask, const QString &gateway)
{
    if (address.isEmpty() || !Helper::isIP(address))
        return BadAddress;
    if (mask.isEmpty() || !Helper::isIP(mask))
        return BadMask;
    if (gateway.isEmpty() || !Helper::isIP(gateway))
        return BadGateway;
    if (!sameSegment(address, mask, gateway))
        return OtherSegment;
    return NoFault;
}

QString text(Fault fault)
{
    switch (fault) {
    case BadAddress: return QCoreApplication::translate("NetworkForm", "IP地址不正确！");
    case BadMask: return QCoreApplication::translate("NetworkForm", "子网掩码不正确！");
    case BadGateway: return QCoreApplication::translate("NetworkForm", "默认网关不正确！");
    case OtherSegment: return QCoreApplication::translate("NetworkForm", "IP地址和默认网关网段不同！");
    case NoFault: break;
    }
    return QString();
}

bool isSameMac(QString a, QString b)
{
    // Both texts are copies, so removing the separators leaves the caller's strings alone. "AA-0B"
    // and "aa:0b" compare as equal, and so do two empty texts.
    static const QRegularExpression separators(QStringLiteral("[-:,]"));
    return a.remove(separators).compare(b.remove(separators), Qt::CaseInsensitive) == 0;
}

bool isMacUnlockChord(const QKeyEvent *event)
{
    return event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
           && (event->key() == Qt::Key_A || event->key() == Qt::Key_E);
}

} // namespace NetworkForm
