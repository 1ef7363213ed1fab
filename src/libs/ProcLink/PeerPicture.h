#pragma once

// Pictures that a peer sends (the media board's background tiles): the size is read from the
// picture's header first, and a picture larger than the one asked for, with a small margin,
// is refused before any pixel memory is taken, and so is a JPEG picture with more scans than
// a picture needs. Not exported.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace PeerPicture {

// Pixels a picture may exceed the requested size by, on each side.
constexpr int kMargin = 64;
// Scans a JPEG picture may hold: a baseline picture has one (or one per component), a
// progressive one from the usual encoders about ten.
constexpr int kMaxScans = 32;

// The scan headers (SOS) of JPEG bytes, counted up to the first one above stopAbove; 0 for bytes
// that are no JPEG.
int jpegScans(const QByteArray &bytes, int stopAbove);

// Decodes bytes in the given format when the header names a size within requested + kMargin.
// A null image otherwise, with the reason in why.
QImage decode(const QByteArray &bytes, const char *format, const QSize &requested, QString *why);

} // namespace PeerPicture
