#ifndef TILEWRITER_H
#define TILEWRITER_H

#include "PictureRows.h"

#include <QRect>
#include <QString>

#include <memory>

// Encodes one tile, the part of a picture inside a rectangle, as a baseline JPEG while the
// picture's rows go by. Pixels of the rectangle outside the picture come out black. The file is
// written under a temporary name and renamed when complete, so nobody reads half a tile.
class TileWriter
{
public:
    // quality -1 is the image library's default, 75.
    TileWriter(const QRect &rect, int pictureWidth, PixelLayout layout, const QString &fileName, int quality = -1);
    ~TileWriter();
    TileWriter(const TileWriter &) = delete;
    TileWriter &operator=(const TileWriter &) = delete;

    QRect rect() const { return m_rect; }
    QString fileName() const { return m_fileName; }

    bool start();
    // Adds the tile's part of the next row; nullptr stands for a row above or below the picture.
    bool addRow(const uchar *pictureRow);
    // Ends the tile; true when the complete file stands under its name.
    bool finish();
    // Drops the tile and its temporary file.
    void discard();

private:
    struct Jpeg;

    QRect m_rect;
    int m_pictureWidth;
    PixelLayout m_layout;
    QString m_fileName;
    int m_quality;
    std::unique_ptr<Jpeg> m_jpeg;
};

#endif // TILEWRITER_H
