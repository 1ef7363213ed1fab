#pragma once

#include "FakeProcessor.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

class FakeProcessor;
struct FakeRequest;
struct FakeResponse;

// The processor's file store for the fake: "{File:W,<name>,<size>}" takes the
// stored form in 1024-byte pieces (each answered on its own) and keeps it;
// "{File:R,<name>}" answers with "filelen" and the stored bytes behind the
// reply line. Also takes EDID uploads ("{Iedid:", "{Iedef:") and input caption
// bitmaps ("{Itextload:"). Attach one to a fake before the client connects. Raw pieces that belong
// to none of its transfers (the external-control data of a chassis) go to the handler that had
// them before.
class FakeFileStore
{
public:
    // How the next reads are served.
    enum class ReadMode {
        Whole,        // the reply line and the file in one chunk
        Chunked,      // re-cut into chunks of chunkSize bytes
        Truncated,    // the last cut bytes left out, "filelen" announcing what is sent
        WrongMagic,   // first content byte flipped
        WrongVersion, // version word (content bytes 4..7) plus one
        Refuse,       // "success" 0
        Silent,       // no answer
        ReportBehind, // a report line in the same chunk behind the file
    };

    explicit FakeFileStore(FakeProcessor *fake);
    ~FakeFileStore();

    FakeFileStore(const FakeFileStore &) = delete;
    FakeFileStore &operator=(const FakeFileStore &) = delete;

    // Files as stored: the 18-byte store header, then the content.
    void setStored(const QString &name, const QByteArray &stored);
    // A file whose content is given; the header is 18 zero bytes.
    void setContent(const QString &name, const QByteArray &content);
    QByteArray stored(const QString &name) const;
    QByteArray content(const QString &name) const; // stored form without the header
    bool contains(const QString &name) const;
    QStringList names() const;
    void remove(const QString &name);
    int writeCount(const QString &name) const; // completed writes of that file

    void setReadMode(ReadMode mode, int parameter = 0);
    // The same for the reads of one file only; it takes precedence over setReadMode.
    void setReadMode(const QString &name, ReadMode mode, int parameter = 0);
    // Refuse the write command (piece < 0) or the given 0-based piece with "success" 0.
    void setRefuseWrite(bool refuse, int piece = -1);
    // Sizes of the pieces of the last write, in arrival order.
    QList<int> lastPieceSizes() const;

    // EDID uploads: the size the fake expects behind "{Iedid:"/"{Iedef:". By default (0) it
    // reads the base block and, when its byte 126 counts an extension, one block more.
    void setEdidSize(int size);
    QByteArray edid(int wirePort) const;
    QByteArray customEdid(int wireSlot) const;
    // Caption bitmaps by 1-based port, complete once the closing command arrived.
    QByteArray caption(int wirePort) const;
    QList<int> captionPieceSizes() const;
    // Refuse the caption's opening command (step 0), a 0-based piece (1 + piece)
    // or the closing command (-2) with "success" 0; -1 refuses nothing.
    void setRefuseCaption(int step);

private:
    FakeResponse onFile(const FakeRequest &request);
    FakeResponse onEdid(const FakeRequest &request, bool custom);
    FakeResponse onCaption(const FakeRequest &request);
    FakeResponse onRaw(const FakeRequest &request);

    enum class Pending { None, File, Edid, CustomEdid, Caption };

    mutable QMutex m_mutex;
    FakeProcessor *m_fake = nullptr;
    FakeHandler m_otherRaw; // raw pieces that are no store transfer
    QMap<QString, QByteArray> m_files;
    QMap<QString, int> m_writes;
    ReadMode m_readMode = ReadMode::Whole;
    int m_readParameter = 0;
    QMap<QString, QPair<ReadMode, int>> m_fileReadModes;
    bool m_refuseWrite = false;
    int m_refusePiece = -1;

    Pending m_pending = Pending::None;
    QString m_pendingName;
    int m_pendingSize = 0;
    int m_pendingPort = 0;
    QByteArray m_pendingBytes;
    QList<int> m_pieceSizes;

    int m_edidSize = 0;
    QMap<int, QByteArray> m_edid;
    QMap<int, QByteArray> m_customEdid;
    QMap<int, QByteArray> m_caption;
    QList<int> m_captionPieces;
    int m_refuseCaption = -1;
};
