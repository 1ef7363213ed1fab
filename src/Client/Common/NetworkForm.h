#pragma once

#include <QString>

class QKeyEvent;

// What the network settings pages (the processor's and a decoder's) check in their forms.
namespace NetworkForm {

enum Fault {
    NoFault,
    BadAddress,   // empty or not a dotted IPv4 address
    BadMask,      // likewise; any dotted address passes as a mask
    BadGateway,   // likewise
    OtherSegment, // address and gateway differ under the mask
};

// The first fault of the three texts, in the order the forms report them.
Fault check(const QString &address, const QString &mask, const QString &gateway);
// What the forms tell the operator of a fault.
QString text(Fault fault);

// Two MAC texts with the same twelve digits, whatever separates them.
bool isSameMac(QString a, QString b);

// The service chord that unlocks the MAC field: Ctrl+Shift+A or Ctrl+Shift+E, nothing else held.
bool isMacUnlockChord(const QKeyEvent *event);

} // namespace NetworkForm
