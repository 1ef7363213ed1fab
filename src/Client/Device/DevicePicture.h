#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// One picture of the Device page (a chassis, a card, a port or an LED), read from its resource
// and kept decoded for the scalings the page asks for. A large opaque picture (a chassis) is not
// decoded whole: the reader averages its rows into the widest width asked for so far while it
// inflates them, so the whole picture never sits in memory. It is decoded again only when a
// wider width is asked for; a narrower one is scaled from the decoded copy. Smaller pictures are
// decoded whole, once. The last scaled pixmap is kept, so the cards of one type share one
// scaling per width.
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
    // The width of the decoded copy (0 before the first scaling) and how often it was decoded.
    int decodedWidth() const { return m_decoded.width(); }
    int decodeCount() const { return m_decodes; }

private:
    explicit DevicePicture(const QString &path, const QSize &size, bool decodeScaled);
    bool decode(int width);
    // The height of the picture scaled to this width, rounded as QImage::scaledToWidth does.
    int heightAt(int width) const;

    QString m_path;
    QSize m_size;
    bool m_decodeScaled;
    QImage m_decoded; // null before the first scaling
    int m_decodes = 0;
    bool m_failed = false;
    int m_cachedWidth = -1;
    QPixmap m_cached;
};
