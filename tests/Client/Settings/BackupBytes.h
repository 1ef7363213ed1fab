/*
 * Turns a configuration content into file bytes and back, so that the two directions can be
 * checked against each other. RawWriter appends primitives to one growing buffer and rawFile calls
 * it in file order; RawReader walks the same order with a cursor and a failure flag that stays set
 * once a read goes wrong. The layout carries no tags or field names, so a change to the order or
 * width of a field in rawFile has to be made in RawReader::read as well. The device mode, written
 * near the start, decides which tail follows the scenes in all three functions: rawFile, read and
 * dump. dump leaves out magic and version, because they are not part of the content; the reader
 * offers them separately.
 */
#pragma once

// The configuration backup file written and read byte by byte from its layout, without the
// Client's stream operators: big-endian qint32, one byte per bool, IEEE doubles, QString as a
// byte length (0xFFFFFFFF for a null text) and UTF-16BE, sets as a count and their records.
// `rawFile` builds the bytes of a content, `RawReader` takes them apart again, `dump` spells a
// content out field by field so that two can be compared with one QCOMPARE.
#include "Settings/BackupFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace BackupBytes {

// Appends to data and cannot fail or go back. Counts therefore have to be written before their
// records, from the size of the container.
class RawWriter
{
public:
    // The most significant byte comes first whatever the host's byte order: 300 becomes 00 00 01
    // 2C and -1 becomes FF FF FF FF.
    void i32(qint32 value)
    {
        uchar b[4];
        qToBigEndian<qint32>(value, b);
        data.append(reinterpret_cast<const char *>(b), 4);
    }
    // The cast keeps the bit pattern, so 0xFFFFFFFF goes out as the four FF bytes that mark a null
    // text.
    void u32(quint32 value) { i32(qint32(value)); }
    void flag(bool value) { data.append(char(value ? 1 : 0)); }
    void f64(double value)
    {
        // The bits are copied into an integer so that the byte order is changed on an integer and
        // not on a floating-point value. 1.0 becomes 3F F0 followed by six zero bytes.
        quint64 bits = 0;
        std::memcpy(&bits, &value, 8);
        uchar b[8];
        qToBigEndian<quint64>(bits, b);
        data.append(reinterpret_cast<const char *>(b), 8);
    }
    void text(const QString &value)
    {
        // Null and empty stay different in the file: null is the marker alone, empty is a length
        // of 0. The reader keeps them apart again.
        if (value.isNull()) {
            u32(0xFFFFFFFFu);
            return;
        }
        // The length counts bytes, not characters: "A" gives 00 00 00 02 00 41. A character
        // outside the basic plane is two QChars and so takes four bytes.
        u32(quint32(value.size() * 2));
        for (const QChar c : value) {
            data.append(char(c.unicode() >> 8));
            data.append(char(c.unicode() & 0xFF));
        }
    }
    // The same marker as for a text, but the length is the plain byte count because nothing is
    // widened to 16 bits.
    void bytes(const QByteArray &value)
    {
        if (value.isNull()) {
            u32(0xFFFFFFFFu);
            return;
        }
        u32(quint32(value.size()));
        data.append(value);
    }

    // One window takes 45 bytes: nine numbers, five flags and one more number. The same record is
    // used inside a scene and in the list behind the scenes, and RawReader::window mirrors it.
    void window(const NET_SDK::_WINDOW_INFO &w)
    {
        // windowIndex comes before screenGroup in the file, the other way round than dumpWindow
        // prints them.
        for (const int v : {w.windowIndex, w.screenGroup, w.zIndex, w.source, w.cropIndex, w.x, w.y, w.w, w.h})
            i32(v);
        for (const bool f : {w.prop2, w.max, w.lock, w.bkg, w.prop4})
            flag(f);
        i32(w.rev);
    }

    // The finished bytes. rawFile returns them as they are, with no trailer or checksum behind
    // them.
    QByteArray data;
};

// Device properties, network settings and the sets, in file order.
inline QByteArray rawFile(const BackupFile &f, qint32 magic = BackupFile::kMagic, qint32 version = 0x01000004)
{
    // magic and version can be replaced by the caller, which gives a file that is intact except
    // for its header.
    RawWriter w;
    w.i32(magic);
    w.i32(version);
    const NET_SDK::_DEV_INFO &d = f.device;
    w.i32(d.mode);
    w.i32(d.type);
    w.text(d.name);
    w.text(d.serial);
    // Each input value is followed here by its output partner only after the port count: input
    // cards, inputs, output cards, outputs. dump groups them differently, as cards and then ports.
    for (const int v : {d.inputCardCount, d.inputCount, d.outputCardCount, d.outputCount, d.fanRpm, d.baudrate})
        w.i32(v);
    w.flag(d.join);
    w.i32(d.m);
    w.i32(d.n);
    w.text(d.lcdLine1Disp);
    w.text(d.lcdLine2Disp);

    w.text(f.network.ip);
    w.text(f.network.mac);
    w.text(f.network.submask);
    w.text(f.network.gateway);
    w.i32(f.network.port);

    // Every set from here on starts with its count, so the offset where a section begins is also
    // the offset of its count. The records follow in the iteration order of the container.
    w.i32(int(f.resolutions.size()));
    for (const NET_SDK::RESOLUTION_INFO &r : f.resolutions) {
        w.i32(r.index);
        w.text(r.name);
        for (const int v : {r.timing, r.HFront, r.VFront, r.HBack, r.VBack, r.HActive, r.VActive, r.HTotal, r.VTotal,
                            r.HSync, r.HPolarity, r.VSync, r.VPolarity})
            w.i32(v);
        w.f64(r.ClockRate);
        for (const int v : {r.Fps, r.DClock, r.MClock})
            w.i32(v);
    }
    w.i32(int(f.users.size()));
    for (const NET_SDK::USER_INFO &u : f.users) {
        w.i32(u.index);
        w.text(u.name);
        w.text(u.password);
        w.text(u.comment);
        // No count is written for the flags, so their number is fixed by USER_INFO and the reader
        // has to loop over the same array.
        for (const bool flag : u.flags)
            w.flag(flag);
    }
    w.i32(int(f.inputGroups.size()));
    for (const NET_SDK::INPUT_GROUP_INFO &g : f.inputGroups) {
        w.i32(g.index);
        w.text(g.name);
        w.i32(int(g.inputs.size()));
        for (const int input : g.inputs)
            w.i32(input);
    }
    w.i32(int(f.screenGroups.size()));
    for (const NET_SDK::_SCREEN_GROUP_INFO &g : f.screenGroups) {
        w.i32(g.index);
        w.text(g.name);
        w.flag(g.enabled);
        for (const int v : {g.type, g.row, g.col, g.subRow, g.subCol, g.hspacing, g.vspacing, g.brightness, g.mode})
            w.i32(v);
        w.flag(g.bkgValid);
        w.i32(g.res);
        w.flag(g.pollingStatus);
        w.i32(g.pollingIndex);
        w.i32(g.timeCycle);
        // Both counts stand together in front of both lists: first the polling count, then the
        // cell count, then the scenes, then the cells. Writing each count next to its own list
        // would shift everything behind it.
        w.i32(int(g.pollingList.size()));
        w.i32(int(g.cells.size()));
        for (const int scene : g.pollingList)
            w.i32(scene);
        for (const NET_SDK::_SCREEN_MAP_INFO &c : g.cells) {
            for (const int v : {c.index, c.screenGroup, c.outch, c.x, c.y, c.w, c.h})
                w.i32(v);
            w.f64(c.spacing);
        }
    }
    w.i32(int(f.scenes.size()));
    for (const NET_SDK::_SCENE_INFO &s : f.scenes) {
        w.i32(s.index);
        w.text(s.name);
        w.i32(s.screenGroup);
        for (const int v : {s.fileParam1, s.fileParam2, s.fileParam3, s.fileParam4, s.fileParam5, s.fileParam6})
            w.i32(v);
        w.i32(int(s.windows.size()));
        for (const NET_SDK::_WINDOW_INFO &window : s.windows)
            w.window(window);
    }
    // Mode 1 ends with the scene table and the routing, any other mode with a list of windows.
    // Changing only device.mode in a content therefore changes the layout of the tail too.
    if (f.device.mode == 1) {
        // The size of the table is in the file twice, here and as the length that bytes() writes.
        // For a null table the two differ, 0 against 0xFFFFFFFF, and RawReader refuses such a
        // file.
        w.i32(f.sceneTable.size());
        w.bytes(f.sceneTable);
        w.i32(int(f.routing.size()));
        for (const auto &entry : f.routing) {
            w.i32(entry.first);
            w.i32(entry.second);
        }
    } else {
        w.i32(int(f.windows.size()));
        for (const NET_SDK::_WINDOW_INFO &window : f.windows)
            w.window(window);
    }
    return w.data;
}

// Takes a file apart by its layout; ok() is false when a field runs past the end, a count is
// negative, or bytes are left over.
class RawReader
{
public:
    // Parsing starts with read(), not here; until then magic and version are 0 and there are no
    // section ends.
    explicit RawReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }

    // Meant to be called once per reader, since the cursor is not rewound and the section ends are
    // appended. After a failure the content still comes back, with zero, false or null in the
    // fields that could not be read, so look at ok() before using it. A wrong magic or version
    // does not clear ok().
    BackupFile read()
    {
        BackupFile f;
        m_magic = i32();
        m_version = i32();
        NET_SDK::_DEV_INFO &d = f.device;
        d.mode = i32();
        d.type = i32();
        d.name = text();
        d.serial = text();
        d.inputCardCount = i32();
        d.inputCount = i32();
        d.outputCardCount = i32();
        d.outputCount = i32();
        d.fanRpm = i32();
        d.baudrate = i32();
        d.join = flag();
        d.m = i32();
        d.n = i32();
        d.lcdLine1Disp = text();
        d.lcdLine2Disp = text();
        // The header of 8 bytes has no entry of its own, so the first end covers it together with
        // the device properties.
        m_ends << m_at;
        f.network.ip = text();
        f.network.mac = text();
        f.network.submask = text();
        f.network.gateway = text();
        f.network.port = i32();
        m_ends << m_at;

        // The count is read once, when the loop starts. Testing m_ok in the condition stops a
        // count such as 0x7FFFFFFF at the first record that runs past the end instead of looping
        // on; that unfinished record is still inserted.
        for (int k = count(); k > 0 && m_ok; --k) {
            NET_SDK::RESOLUTION_INFO r {};
            r.index = i32();
            r.name = text();
            for (int *v : {&r.timing, &r.HFront, &r.VFront, &r.HBack, &r.VBack, &r.HActive, &r.VActive, &r.HTotal,
                           &r.VTotal, &r.HSync, &r.HPolarity, &r.VSync, &r.VPolarity})
                *v = i32();
            r.ClockRate = f64();
            for (int *v : {&r.Fps, &r.DClock, &r.MClock})
                *v = i32();
            f.resolutions.insert(r);
        }
        m_ends << m_at;
        for (int k = count(); k > 0 && m_ok; --k) {
            NET_SDK::USER_INFO u;
            u.index = i32();
            u.name = text();
            u.password = text();
            u.comment = text();
            for (bool &flagValue : u.flags)
                flagValue = flag();
            f.users.insert(u);
        }
        m_ends << m_at;
        for (int k = count(); k > 0 && m_ok; --k) {
            NET_SDK::INPUT_GROUP_INFO g;
            g.index = i32();
            g.name = text();
            for (int n = count(); n > 0 && m_ok; --n)
                g.inputs.insert(i32());
            f.inputGroups.insert(g);
        }
        m_ends << m_at;
        for (int k = count(); k > 0 && m_ok; --k) {
            NET_SDK::_SCREEN_GROUP_INFO g;
            g.index = i32();
            g.name = text();
            g.enabled = flag();
            for (int *v : {&g.type, &g.row, &g.col, &g.subRow, &g.subCol, &g.hspacing, &g.vspacing, &g.brightness,
                           &g.mode})
                *v = i32();
            g.bkgValid = flag();
            g.res = i32();
            g.pollingStatus = flag();
            g.pollingIndex = i32();
            g.timeCycle = i32();
            // Both counts have to be taken before the first list is read, because they are
            // adjacent in the file.
            const int polls = count();
            const int cells = count();
            // Appending keeps the polling order, which is part of the content: 1, 0 is not the
            // same plan as 0, 1.
            for (int n = polls; n > 0 && m_ok; --n)
                g.pollingList.push_back(i32());
            for (int n = cells; n > 0 && m_ok; --n) {
                NET_SDK::_SCREEN_MAP_INFO c {};
                for (int *v : {&c.index, &c.screenGroup, &c.outch, &c.x, &c.y, &c.w, &c.h})
                    *v = i32();
                c.spacing = f64();
                g.cells.insert(c);
            }
            f.screenGroups.insert(g);
        }
        m_ends << m_at;
        for (int k = count(); k > 0 && m_ok; --k) {
            NET_SDK::_SCENE_INFO s;
            s.index = i32();
            s.name = text();
            s.screenGroup = i32();
            for (int *v : {&s.fileParam1, &s.fileParam2, &s.fileParam3, &s.fileParam4, &s.fileParam5, &s.fileParam6})
                *v = i32();
            for (int n = count(); n > 0 && m_ok; --n)
                s.windows.insert(window());
            f.scenes.insert(s);
        }
        m_ends << m_at;
        if (d.mode == 1) {
            const int size = i32();
            const quint32 length = quint32(i32());
            // A null table fails here as well: its length 0xFFFFFFFF either differs from the size
            // or, if the size is -1 too, is larger than what is left. The comparison is done in 64
            // bits so that such a length does not turn negative.
            if (length != quint32(size) || qint64(length) > m_bytes.size() - m_at) {
                // This return skips the last entry of m_ends, which then holds seven ends and not
                // eight.
                m_ok = false;
                return f;
            }
            f.sceneTable = m_bytes.mid(m_at, int(length));
            m_at += int(length);
            for (int n = count(); n > 0 && m_ok; --n) {
                // The output gets a statement of its own because the order in which function
                // arguments are evaluated is not fixed; two i32() calls in one argument list could
                // swap output and input.
                const int output = i32();
                f.routing.emplace(output, i32());
            }
        } else {
            for (int n = count(); n > 0 && m_ok; --n)
                f.windows.insert(window());
        }
        m_ends << m_at;
        // Leftover bytes count as a failure, so a file with one extra zero byte at the end is
        // refused although each field was read.
        if (m_at != m_bytes.size())
            m_ok = false;
        return f;
    }

    qint32 magic() const { return m_magic; }
    // Where each section ends: device properties, network, resolutions, accounts, input groups,
    // screen groups, scenes, mode part.
    QList<int> sectionEnds() const { return m_ends; }
    qint32 version() const { return m_version; }

private:
    // Checks that n bytes are left but does not move the cursor; the caller advances m_at after
    // using them. Once m_ok is false each later call fails too, so read() need not test after
    // every field.
    bool take(int n)
    {
        if (!m_ok || m_bytes.size() - m_at < n) {
            m_ok = false;
            return false;
        }
        return true;
    }
    qint32 i32()
    {
        if (!take(4))
            return 0;
        const qint32 v = qFromBigEndian<qint32>(reinterpret_cast<const uchar *>(m_bytes.constData() + m_at));
        m_at += 4;
        return v;
    }
    // A failed or negative count comes back as 0, so the loop that uses it does not run at all.
    int count()
    {
        const qint32 n = i32();
        if (n < 0)
            m_ok = false;
        return m_ok ? n : 0;
    }
    // Any byte other than 0 reads as true, so a 2 in the file would be dumped as 1.
    bool flag()
    {
        if (!take(1))
            return false;
        return m_bytes.at(m_at++) != 0;
    }
    // The reverse of RawWriter::f64: the byte order is restored on the integer before the bits are
    // copied into the double.
    double f64()
    {
        if (!take(8))
            return 0;
        const quint64 bits = qFromBigEndian<quint64>(reinterpret_cast<const uchar *>(m_bytes.constData() + m_at));
        m_at += 8;
        double v = 0;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    QString text()
    {
        const quint32 length = quint32(i32());
        // The null marker has to be tested before the parity below, since 0xFFFFFFFF is odd and
        // would be refused there.
        if (!m_ok || length == 0xFFFFFFFFu)
            return QString();
        // Two bytes make one character, so an odd length cannot be a text. The comma expression
        // clears m_ok and returns a null text in one statement.
        if (length % 2 || !take(int(length)))
            return m_ok = false, QString();
        QString s(int(length / 2), Qt::Uninitialized);
        // The casts to uchar keep a byte of 0x80 or more from being sign-extended, which would set
        // bits of the other half. 59 04 gives 0x5904.
        for (int i = 0; i < s.size(); ++i)
            s[i] = QChar(ushort((uchar(m_bytes.at(m_at + 2 * i)) << 8) | uchar(m_bytes.at(m_at + 2 * i + 1))));
        m_at += int(length);
        // A length of 0 has to come back as an empty text that is not null, or it would be dumped
        // like a null one.
        return s.isNull() ? QString::fromLatin1("") : s;
    }
    NET_SDK::_WINDOW_INFO window()
    {
        NET_SDK::_WINDOW_INFO w;
        for (int *v : {&w.windowIndex, &w.screenGroup, &w.zIndex, &w.source, &w.cropIndex, &w.x, &w.y, &w.w, &w.h})
            *v = i32();
        for (bool *f : {&w.prop2, &w.max, &w.lock, &w.bkg, &w.prop4})
            *f = flag();
        w.rev = i32();
        return w;
    }

    QByteArray m_bytes;
    // Offset of the next unread byte. It moves only after a successful take, so after a failure it
    // stays where the failing field's data would have begun.
    int m_at = 0;
    // Goes from true to false only; nothing in the class sets it back.
    bool m_ok = true;
    qint32 m_magic = 0;
    qint32 m_version = 0;
    // Offsets from the start of the file, in file order. Entry k - 1 is therefore where section k
    // begins.
    QList<int> m_ends;
};

// QString treats a null and an empty text as equal, so the difference has to be spelled out:
// <null> without quotes against a pair of quotes with nothing between them.
inline QString quoted(const QString &text)
{
    return text.isNull() ? QStringLiteral("<null>") : QLatin1Char('"') + text + QLatin1Char('"');
}

// Each arg() call fills the lowest placeholder still present, so the calls have to follow the
// numbering. Wall 0, window 1 on source 2 without a crop starts as "window 0/1 z1 src2 crop-1".
inline QString dumpWindow(const NET_SDK::_WINDOW_INFO &w)
{
    return QStringLiteral("window %1/%2 z%3 src%4 crop%5 %6,%7 %8x%9 flags %10%11%12%13%14 rev%15")
        .arg(w.screenGroup).arg(w.windowIndex).arg(w.zIndex).arg(w.source).arg(w.cropIndex).arg(w.x).arg(w.y)
        .arg(w.w).arg(w.h).arg(int(w.prop2)).arg(int(w.max)).arg(int(w.lock)).arg(int(w.bkg)).arg(int(w.prop4))
        .arg(w.rev);
}

// Every field of a content, one line each, for comparisons.
inline QString dump(const BackupFile &f)
{
    // A line break joins the entries at the end, so the first difference between two contents
    // shows up as one line and not somewhere in a long record.
    QStringList lines;
    const NET_SDK::_DEV_INFO &d = f.device;
    lines << QStringLiteral("device mode %1 type %2 name %3 serial %4 cards %5/%6 ports %7/%8 fan %9")
                 .arg(d.mode).arg(d.type).arg(quoted(d.name), quoted(d.serial)).arg(d.inputCardCount)
                 .arg(d.outputCardCount).arg(d.inputCount).arg(d.outputCount).arg(d.fanRpm);
    lines << QStringLiteral("device baud %1 join %2 %3x%4 lcd %5 %6").arg(d.baudrate).arg(int(d.join)).arg(d.m)
                 .arg(d.n).arg(quoted(d.lcdLine1Disp), quoted(d.lcdLine2Disp));
    lines << QStringLiteral("network %1 %2 %3 %4 %5").arg(quoted(f.network.ip), quoted(f.network.mac),
                                                          quoted(f.network.submask), quoted(f.network.gateway))
                 .arg(f.network.port);
    for (const NET_SDK::RESOLUTION_INFO &r : f.resolutions) {
        QStringList values;
        for (const int v : {r.timing, r.HFront, r.VFront, r.HBack, r.VBack, r.HActive, r.VActive, r.HTotal, r.VTotal,
                            r.HSync, r.HPolarity, r.VSync, r.VPolarity, r.Fps, r.DClock, r.MClock})
            values << QString::number(v);
        // 17 significant digits are enough to tell any two different doubles apart; the default of
        // six would hide small differences in the clock.
        lines << QStringLiteral("resolution %1 %2 %3 clock %4").arg(r.index).arg(quoted(r.name), values.join(','))
                     .arg(r.ClockRate, 0, 'g', 17);
    }
    for (const NET_SDK::USER_INFO &u : f.users) {
        QString flags;
        for (const bool flag : u.flags)
            flags += flag ? QLatin1Char('1') : QLatin1Char('0');
        // The four texts go in through a single arg() call, which replaces them in one pass. With
        // one call each, a password containing "%4" would be taken for a placeholder.
        lines << QStringLiteral("user %1 %2 %3 %4 %5").arg(u.index).arg(quoted(u.name), quoted(u.password),
                                                                       quoted(u.comment), flags);
    }
    for (const NET_SDK::INPUT_GROUP_INFO &g : f.inputGroups) {
        QStringList inputs;
        for (const int input : g.inputs)
            inputs << QString::number(input);
        lines << QStringLiteral("input group %1 %2 %3").arg(g.index).arg(quoted(g.name), inputs.join(','));
    }
    for (const NET_SDK::_SCREEN_GROUP_INFO &g : f.screenGroups) {
        QStringList polls;
        for (const int scene : g.pollingList)
            polls << QString::number(scene);
        lines << QStringLiteral("group %1 %2 enabled %3 type %4 grid %5x%6 sub %7x%8 spacing %9,%10 bright %11 "
                                "mode %12 bkg %13 res %14 polling %15 at %16 cycle %17 plan %18")
                     .arg(g.index).arg(quoted(g.name)).arg(int(g.enabled)).arg(g.type).arg(g.row).arg(g.col)
                     .arg(g.subRow).arg(g.subCol).arg(g.hspacing).arg(g.vspacing).arg(g.brightness).arg(g.mode)
                     .arg(int(g.bkgValid)).arg(g.res).arg(int(g.pollingStatus)).arg(g.pollingIndex).arg(g.timeCycle)
                     .arg(polls.join(','));
        for (const NET_SDK::_SCREEN_MAP_INFO &c : g.cells)
            lines << QStringLiteral("  cell %1 group %2 out %3 %4,%5 %6x%7 spacing %8").arg(c.index).arg(c.screenGroup)
                         .arg(c.outch).arg(c.x).arg(c.y).arg(c.w).arg(c.h).arg(c.spacing, 0, 'g', 17);
    }
    for (const NET_SDK::_SCENE_INFO &s : f.scenes) {
        lines << QStringLiteral("scene %1 %2 group %3 params %4,%5,%6,%7,%8,%9").arg(s.index).arg(quoted(s.name))
                     .arg(s.screenGroup).arg(s.fileParam1).arg(s.fileParam2).arg(s.fileParam3).arg(s.fileParam4)
                     .arg(s.fileParam5).arg(s.fileParam6);
        // The indent marks a window that belongs to the scene above it; the windows of the mode
        // part are printed without one.
        for (const NET_SDK::_WINDOW_INFO &w : s.windows)
            lines << QStringLiteral("  ") + dumpWindow(w);
    }
    // Only the part that belongs to the mode is shown, as in the file. A scene table left in a
    // content of another mode is not written and not dumped.
    if (f.device.mode == 1) {
        lines << QStringLiteral("scene table %1 bytes %2").arg(f.sceneTable.size())
                     .arg(QString::fromLatin1(f.sceneTable.toHex()));
        for (const auto &entry : f.routing)
            lines << QStringLiteral("route %1 <- %2").arg(entry.first).arg(entry.second);
    } else {
        for (const NET_SDK::_WINDOW_INFO &w : f.windows)
            lines << dumpWindow(w);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace BackupBytes
