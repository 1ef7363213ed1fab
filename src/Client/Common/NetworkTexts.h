#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Comparisons of the network texts that the network pages check and send.

// The same network: every octet of the address and of the gateway agrees under the mask. The
// three texts are dotted IPv4 addresses (checked before).
inline bool isSameSegment(const QString &ip, const QString &mask, const QString &gateway)
{
    const QStringList a = ip.split(QLatin1Char('.'));
    const QStringList m = mask.split(QLatin1Char('.'));
    const QStringList g = gateway.split(QLatin1Char('.'));
    if (a.size() != 4 || m.size() != 4 || g.size() != 4)
        return false;
    for (int k = 0; k < 4; ++k) {
        const uint maskOctet = m.at(k).toUInt();
        if ((a.at(k).toUInt() & maskOctet) != (g.at(k).toUInt() & maskOctet))
            return false;
    }
    return true;
}

// Two MAC texts with the same twelve digits, whatever separates them.
inline bool isSameMac(QString a, QString b)
{
    static const QRegularExpression separators(QStringLiteral("[-:,]"));
    return a.remove(separators).compare(b.remove(separators), Qt::CaseInsensitive) == 0;
}
