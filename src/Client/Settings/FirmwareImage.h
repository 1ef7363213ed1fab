#pragma once

#include <QByteArray>
#include <QString>

// A firmware file as the processor takes it: the payload, then a 76-byte trailer with the
// signature "qpfn", the payload size (big-endian, at 12) and the target tag (28 bytes at 40,
// NUL-ended when shorter). The payload goes out in 1024-byte packets, the last one filled up
// with 0xFF, and the trailer as the final check packet.
class FirmwareImage
{
public:
    static constexpr int kTrailerSize = 76;
    static constexpr int kPacketSize = 1024;
    // The largest firmware file taken; the processor takes no larger upgrade.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

    enum class Status {
        Valid,
        Unreadable, // the file cannot be opened
        Invalid,    // too short or too large, wrong signature, or a size that is not the payload's
        Empty,      // the trailer says the payload is empty
    };

    FirmwareImage() = default;
    explicit FirmwareImage(const QByteArray &file);
    // Reads a file of at most kMaxFileSize bytes whose trailer names its payload; any other is
    // refused (Invalid) without being read whole.
    static FirmwareImage load(const QString &path);

    Status status() const { return m_status; }
    QByteArray payload() const { return m_file.left(m_file.size() - kTrailerSize); }
    QByteArray trailer() const { return m_file.right(kTrailerSize); }
    // The target tag as the trailer holds it, and cut before its last ")".
    QString targetTag() const { return m_targetTag; }
    QString fileTag() const;

    int packetCount() const;
    // Packet k (0-based) of the payload.
    QByteArray packet(int k) const;

    // Whether a file tagged fileTag may go to the target whose tag is expected: the tags are equal,
    // or the target's begins with the file's followed by "_" (a trailing ")" of the target's tag
    // does not count). So KQ(IN_MCU fits every input card's MCU and KQ(IN_MCU_HDMI only HDMI cards,
    // not HDMI-4K ones; an empty tag fits nothing.
    static bool fits(const QString &fileTag, const QString &expected);

private:
    QByteArray m_file;
    Status m_status = Status::Invalid;
    QString m_targetTag;
};
