/*
 * Converts the frame header between its struct and its 24 wire bytes one field at a time, so
 * neither struct padding nor host byte order reaches the network. Both functions rely on the same
 * offsets (id 0, four single bytes 8 to 11, size 12, reserved 16), so a change in one must be
 * mirrored in the other.
 */
#include "DecoderDefine.h"

#include <QtEndian>

#include <cstring>

namespace DecoderFrame {

QByteArray encodeHead(const DECODER_MSG_HEAD_T &head)
{
    QByteArray bytes(HeadSize, '\0');
    uchar *p = reinterpret_cast<uchar *>(bytes.data());
    qToLittleEndian<qint64>(head.MSG_ID, p);
    p[8] = head.MSG_TYPE;
    p[9] = head.MSG_SUBTYPE;
    p[10] = head.MSG_RET_CODE;
    p[11] = head.RESERVED1;
    qToLittleEndian<quint32>(head.MSG_SIZE, p + 12);
    std::memcpy(p + 16, head.RESERVED2, sizeof head.RESERVED2);
    return bytes;
}

bool decodeHead(const QByteArray &bytes, DECODER_MSG_HEAD_T *head)
{
    if (!head || bytes.size() < HeadSize)
        return false;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    head->MSG_ID = qFromLittleEndian<qint64>(p);
    head->MSG_TYPE = p[8];
    head->MSG_SUBTYPE = p[9];
    head->MSG_RET_CODE = p[10];
    head->RESERVED1 = p[11];
    head->MSG_SIZE = qFromLittleEndian<quint32>(p + 12);
    std::memcpy(head->RESERVED2, p + 16, sizeof head->RESERVED2);
    return true;
}

} // namespace DecoderFrame
