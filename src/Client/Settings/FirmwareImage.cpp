#include "FirmwareImage.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr int kSizeOffset = 12;
constexpr int kTagOffset = 40;
constexpr int kTagSize = 28;

} // namespace

FirmwareImage::FirmwareImage(const QByteArray &file)
    : m_file(file)
{
    if (file.size() < kTrailerSize || file.mid(file.size() - kTrailerSize, 4) != QByteArrayLiteral("qpfn"))
        return;
    const auto *trailer = reinterpret_cast<const uchar *>(file.constData() + file.size() - kTrailerSize);
    const quint32 size = qFromBigEndian<quint32>(trailer + kSizeOffset);
    if (qint64(size) != qint64(file.size()) - kTrailerSize)
        return;
    const QByteArray tag = QByteArray(reinterpret_cast<const char *>(trailer) + kTagOffset, kTagSize);
    const int end = tag.indexOf('\0');
    m_targetTag = QString::fromLatin1(end >= 0 ? tag.left(end) : tag);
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
    return FirmwareImage(file.readAll());
}

QString FirmwareImage::fileTag() const
{
    const int cut = m_targetTag.lastIndexOf(QLatin1Char(')'));
    return cut >= 0 ? m_targetTag.left(cut) : m_targetTag;
}

int FirmwareImage::packetCount() const
{
    const int size = m_file.size() - kTrailerSize;
    return size > 0 ? (size + kPacketSize - 1) / kPacketSize : 0;
}

QByteArray FirmwareImage::packet(int k) const
{
    const int size = m_file.size() - kTrailerSize;
    QByteArray bytes = m_file.mid(k * kPacketSize, qMin(kPacketSize, size - k * kPacketSize));
    if (bytes.size() < kPacketSize)
        bytes.append(QByteArray(kPacketSize - bytes.size(), char(0xFF)));
    return bytes;
}

bool FirmwareImage::fits(const QString &fileTag, const QString &expected)
{
    QString target = expected;
    if (target.endsWith(QLatin1Char(')')))
        target.chop(1);
    if (fileTag.isEmpty())
        return false;
    return target == fileTag || target.startsWith(fileTag + QLatin1Char('_'));
}
