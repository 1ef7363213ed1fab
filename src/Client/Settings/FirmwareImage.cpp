/*
 * Checks a firmware file by the trailer at its end, cuts the payload into packets and decides
 * which target a tag fits. load() tests size and trailer first and then hands the whole file to
 * the constructor, which repeats the trailer test on the bytes actually read. The bytes are kept
 * even when the image is refused, so status() has to be Valid before the payload or packets are
 * used.
 */
#include "FirmwareImage.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// Offsets count from the trailer's first byte; the tag ends at 68, within the 76 bytes.
constexpr int kSizeOffset = 12;
constexpr int kTagOffset = 40;
constexpr int kTagSize = 28;

// A trailer with the signature that names the payload in front of it in a file of fileSize bytes.
bool namesPayload(const uchar *trailer, qint64 fileSize)
{
    return std::memcmp(trailer, "qpfn", 4) == 0
           && qint64(qFromBigEndian<quint32>(trailer + kSizeOffset)) == fileSize - FirmwareImage::kTrailerSize;
}

} // namespace

FirmwareImage::FirmwareImage(const QByteArray &file)
    : m_file(file)
{
    if (file.size() < kTrailerSize)
        return;
    const auto *trailer = reinterpret_cast<const uchar *>(file.constData() + file.size() - kTrailerSize);
    const quint32 size = qFromBigEndian<quint32>(trailer + kSizeOffset);
    if (!namesPayload(trailer, file.size()))
        return;
    const QByteArray tag = QByteArray(reinterpret_cast<const char *>(trailer) + kTagOffset, kTagSize);
    const int end = tag.indexOf('\0');
    m_targetTag = QString::fromLatin1(end >= 0 ? tag.left(end) : tag);
    // A file of exactly 76 bytes that announces size 0 passes the trailer test, hence the separate
    // status.
    m_status = size == 0 ? Status::Empty : Status::Valid;
}

FirmwareImage FirmwareImage::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FirmwareImage image;
        image.m_status = Status::Unreadable;
        return image;
    }
    // The size and the trailer are checked before the file is read whole: a file chosen by
    // mistake may be of any size.
    const qint64 size = file.size();
    if (size > kMaxFileSize) {
        qWarning().noquote() << QStringLiteral("firmware file of %1 bytes, more than any firmware (%2); not read")
                                    .arg(size)
                                    .arg(kMaxFileSize);
        return FirmwareImage();
    }
    if (size < kTrailerSize || !file.seek(size - kTrailerSize))
        return FirmwareImage();
    const QByteArray trailer = file.read(kTrailerSize);
    if (trailer.size() != kTrailerSize || !namesPayload(reinterpret_cast<const uchar *>(trailer.constData()), size)
        || !file.seek(0))
        return FirmwareImage();
    return FirmwareImage(file.readAll());
}

QString FirmwareImage::fileTag() const
{
    // "KQ(IN_MCU)" becomes "KQ(IN_MCU"; anything behind the last bracket goes too.
    const int cut = m_targetTag.lastIndexOf(QLatin1Char(')'));
    return cut >= 0 ? m_targetTag.left(cut) : m_targetTag;
}

int FirmwareImage::packetCount() const
{
    const int size = m_file.size() - kTrailerSize;
    // Rounds up: 2500 bytes give (2500 + 1023) / 1024 = 3 packets, 2048 give 2. A default image
    // has size -76 and gives 0.
    return size > 0 ? (size + kPacketSize - 1) / kPacketSize : 0;
}

QByteArray FirmwareImage::packet(int k) const
{
    const int size = m_file.size() - kTrailerSize;
    // For 2500 bytes, packet 2 takes 452 bytes from offset 2048 and gets 572 filler bytes. The
    // limit keeps the trailer out; k must be below packetCount().
    QByteArray bytes = m_file.mid(k * kPacketSize, qMin(kPacketSize, size - k * kPacketSize));
    if (bytes.size() < kPacketSize)
        bytes.append(QByteArray(kPacketSize - bytes.size(), char(0xFF)));
    return bytes;
}

bool FirmwareImage::fits(const QString &fileTag, const QString &expected)
{
    QString target = expected;
    // Only the target's bracket is dropped here, so the file's tag should come from fileTag(),
    // already cut.
    if (target.endsWith(QLatin1Char(')')))
        target.chop(1);
    if (fileTag.isEmpty())
        return false;
    // The underscore makes the match end at a whole part of the tag, so "-4K" after "HDMI" does
    // not match.
    return target == fileTag || target.startsWith(fileTag + QLatin1Char('_'));
}
