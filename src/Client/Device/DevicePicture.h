#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

// One picture of the Device page (a chassis, a card, a port or an LED), read from its resource
// once and kept as a chain of halved copies: a smooth scale to any width then reads at most
// about twice the pixels it writes, so the chassis view re-scales on a resize without decoding
// or walking the whole picture again. The full-size copy of a large picture is let go once the
// chain is built, unless a width above half of it was asked for. The last scaled pixmap
// is kept, so the cards of one type share one scaling per width.
class DevicePicture
{
public:
    // The process-wide picture of this resource; null when the file does not exist or is not a
    // picture. GUI thread only.
    static DevicePicture *get(const QString &path);
    // Forgets every picture (their memory); the next get() reads the resource again.
    static void releaseAll();

    QString path() const { return m_path; }
    QSize size() const { return m_size; }
    // The picture at this width, height in proportion, smooth; null when it cannot be decoded
    // or width < 1.
    QPixmap scaledToWidth(int width);

private:
    explicit DevicePicture(const QString &path, const QSize &size);
    bool decode();
    const QImage *levelFor(int width);

    QString m_path;
    QSize m_size;
    QImage m_full;          // null while not needed
    QVector<QImage> m_halves; // m_halves[k]: the picture at 1 / 2^(k+1)
    bool m_failed = false;
    bool m_keepFull = false;
    int m_cachedWidth = -1;
    QPixmap m_cached;
};
