#pragma once

// Firmware files as the processor takes them, for the firmware suites.
#include <QByteArray>
#include <QtEndian>

namespace TestSupport {

// A firmware file: `payload`, then the 76-byte trailer ("qpfn", the size at 12 big-endian, the
// tag at 40). `announced` >= 0 puts another size into the trailer.
inline QByteArray firmware(const QByteArray &payload, const QByteArray &tag, qint64 announced = -1,
                           const QByteArray &signature = QByteArrayLiteral("qpfn"))
{
    QByteArray trailer(76, '\0');
    trailer.replace(0, 4, signature.left(4));
    for (int i = 4; i < 12; ++i)
        trailer[i] = char(0x40 + i); // not examined
    qToBigEndian<quint32>(quint32(announced >= 0 ? announced : payload.size()),
                          reinterpret_cast<uchar *>(trailer.data()) + 12);
    trailer.replace(40, qMin(28, tag.size()), tag.left(28));
    return payload + trailer;
}

// Bytes that differ from packet to packet, so a lost or repeated packet shows.
inline QByteArray payloadOf(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 1024) & 0xFF);
    return bytes;
}

} // namespace TestSupport
