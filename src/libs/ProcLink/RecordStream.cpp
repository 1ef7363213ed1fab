/*
 * Converts group, resolution, user and window records to and from a binary stream, with ints in a
 * fixed 32-bit form. Fields carry no tags, so a writer, its reader and minimumSize in the header
 * must change together. Readers collect into locals and assign only while the stream is still Ok,
 * so a failed read leaves the caller's record as it was.
 */
#include "RecordStream.h"

#include "DeviceFileStore.h"

namespace RecordStream {

bool countFits(const QDataStream &in, qint32 count, int recordSize)
{
    // Multiplied in 64 bits, since 600,000,000 records of 4 bytes would overflow an int. With 40
    // bytes left, 10 such records fit and 11 do not.
    return count >= 0 && qint64(count) * recordSize <= DeviceFileStore::remaining(in);
}

} // namespace RecordStream

QDataStream &operator<<(QDataStream &out, const NET_SDK::INPUT_GROUP_INFO &group)
{
    out << qint32(group.index) << group.name;
    out << qint32(group.inputs.size());
    for (const int input : group.inputs)
        out << qint32(input);
    return out;
}

QDataStream &operator>>(QDataStream &in, NET_SDK::INPUT_GROUP_INFO &group)
{
    qint32 index = -1;
    QString name;
    in >> index >> name;
    std::set<int> inputs;
    qint32 count = 0;
    in >> count;
    // A count of 0 or less gives a group without inputs, which still replaces the target's. The
    // check before the loop stops a damaged count from driving a huge number of reads.
    if (in.status() == QDataStream::Ok && count > 0) {
        if (!RecordStream::countFits(in, count, 4)) {
            in.setStatus(QDataStream::ReadCorruptData);
            return in;
        }
        for (qint32 i = 0; i < count; ++i) {
            qint32 input = 0;
            in >> input;
            inputs.insert(input);
        }
    }
    if (in.status() != QDataStream::Ok)
        return in;
    group.index = index;
    group.name = name;
    group.inputs = inputs;
    return in;
}

QDataStream &operator<<(QDataStream &out, const NET_SDK::RESOLUTION_INFO &res)
{
    out << qint32(res.index) << res.name << qint32(res.timing) << qint32(res.HFront) << qint32(res.VFront)
        << qint32(res.HBack) << qint32(res.VBack) << qint32(res.HActive) << qint32(res.VActive)
        << qint32(res.HTotal) << qint32(res.VTotal) << qint32(res.HSync) << qint32(res.HPolarity)
        << qint32(res.VSync) << qint32(res.VPolarity) << res.ClockRate << qint32(res.Fps)
        << qint32(res.DClock) << qint32(res.MClock);
    return out;
}

QDataStream &operator>>(QDataStream &in, NET_SDK::RESOLUTION_INFO &res)
{
    // Starts as a copy, so a member that is not streamed would keep the target's value.
    NET_SDK::RESOLUTION_INFO r = res;
    // Slot 0 stands before the name, 1 to 13 between name and ClockRate, 14 to 16 behind it; the
    // assignments below follow that order.
    qint32 v[18] = {};
    in >> v[0] >> r.name;
    for (int i = 1; i <= 13; ++i)
        in >> v[i];
    in >> r.ClockRate;
    for (int i = 14; i <= 16; ++i)
        in >> v[i];
    if (in.status() != QDataStream::Ok)
        return in;
    r.index = v[0];
    r.timing = v[1];
    r.HFront = v[2];
    r.VFront = v[3];
    r.HBack = v[4];
    r.VBack = v[5];
    r.HActive = v[6];
    r.VActive = v[7];
    r.HTotal = v[8];
    r.VTotal = v[9];
    r.HSync = v[10];
    r.HPolarity = v[11];
    r.VSync = v[12];
    r.VPolarity = v[13];
    r.Fps = v[14];
    r.DClock = v[15];
    r.MClock = v[16];
    res = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const NET_SDK::USER_INFO &user)
{
    out << qint32(user.index) << user.name << user.password << user.comment;
    // No count is written for the flags, so the array's length is part of the format; minimumSize
    // reckons 16 bytes for them.
    for (const bool flag : user.flags)
        out << flag;
    return out;
}

QDataStream &operator>>(QDataStream &in, NET_SDK::USER_INFO &user)
{
    NET_SDK::USER_INFO u;
    qint32 index = -1;
    in >> index >> u.name >> u.password >> u.comment;
    for (bool &flag : u.flags)
        in >> flag;
    if (in.status() != QDataStream::Ok)
        return in;
    u.index = index;
    user = u;
    return in;
}

QDataStream &operator<<(QDataStream &out, const NET_SDK::WINDOW_INFO &w)
{
    out << qint32(w.windowIndex) << qint32(w.screenGroup) << qint32(w.zIndex) << qint32(w.source)
        << qint32(w.cropIndex) << qint32(w.x) << qint32(w.y) << qint32(w.w) << qint32(w.h) << w.prop2 << w.max
        << w.lock << w.bkg << w.prop4 << qint32(w.rev);
    return out;
}

QDataStream &operator>>(QDataStream &in, NET_SDK::WINDOW_INFO &w)
{
    // Nine ints, five one-byte flags and rev last make 36 + 5 + 4 = 45 bytes, the figure in
    // minimumSize. The flags start with prop2, unlike the bits of "Wprop", where max comes first.
    qint32 v[10] = {};
    bool flags[5] = {};
    for (int i = 0; i < 9; ++i)
        in >> v[i];
    for (bool &flag : flags)
        in >> flag;
    in >> v[9];
    if (in.status() != QDataStream::Ok)
        return in;
    w.windowIndex = v[0];
    w.screenGroup = v[1];
    w.zIndex = v[2];
    w.source = v[3];
    w.cropIndex = v[4];
    w.x = v[5];
    w.y = v[6];
    w.w = v[7];
    w.h = v[8];
    w.prop2 = flags[0];
    w.max = flags[1];
    w.lock = flags[2];
    w.bkg = flags[3];
    w.prop4 = flags[4];
    w.rev = v[9];
    return in;
}
