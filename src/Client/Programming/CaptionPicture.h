#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The wall caption as a picture: the operator's line of text padded to the wall width,
// measured, drawn black on white and cut into the slices the media board takes.
namespace CaptionPicture {

constexpr int kSliceWidth = 1792;
constexpr int kWidthStep = 256;
constexpr int kMaxWidth = 28672;
constexpr int kMaxHeight = 1080;
// The caption text in the parameter command takes fewer UTF-8 bytes than this.
constexpr int kContentLimit = 512;

// One line of command text: CR and LF become spaces; "{", "}" and other control characters
// are dropped.
QString lineText(const QString &text);
// The text with its last character dropped until it takes fewer than kContentLimit bytes.
QString fitContent(const QString &text);

struct Layout {
    QString padded;      // the text with the spaces that fill the wall width
    QString content;     // what the caption record keeps: padded, its padding cut to fit
    int textWidth = 0;   // bounding width of the padded text
    int height = 0;      // bounding height of the padded text
    int width = 0;       // picture width: textWidth rounded up to kWidthStep
};

// Pads a text narrower than the wall with spaces on both sides (one more at the end when the
// count is odd) and measures it in the font.
Layout measure(const QString &text, const QFont &font, int wallWidth);

// The picture: width x height, white, the text filled black with its baseline at the font's
// descent above the bottom, strike-out and underline as bars of the font's line width.
QImage render(const QString &text, const QFont &font, int width, int height);

// The slice rectangles of a picture this wide and high, from the left.
QList<QRect> slices(int width, int height);

} // namespace CaptionPicture
