/*
 * Keeps files, EDIDs and captions in memory and serves them through handlers registered on the
 * fake. A command handler answers, notes the transfer in the m_pending fields and sets rawFollows;
 * the fake then hands that many bytes to onRaw, which collects them and asks for more or stores
 * the result. There is one set of pending fields, so an accepted new transfer replaces an
 * unfinished one. Handlers run on the fake's thread and the accessors on the caller's, so m_mutex
 * guards both sides.
 */
#include "FakeFileStore.h"

#include "FakeProcessor.h"

#include <QJsonObject>
#include <QMutexLocker>

namespace {

constexpr int kHeaderSize = 18;
constexpr int kPieceSize = 1024;

QByteArray pieceAnswer(int success, const QString &message = QString())
{
    return FakeProcessor::line(QJsonObject{{QStringLiteral("success"), success},
                                           {QStringLiteral("message"), message}});
}

// The request parser splits at commas, which a file name may hold. "{File:W,a,b.bin,2500}" arrives
// as W, a, b.bin and 2500, and joining entries 1 and 2 restores "a,b.bin".
QByteArray joined(const QList<QByteArray> &params, int from, int to)
{
    QList<QByteArray> parts;
    for (int i = from; i < to && i < params.size(); ++i)
        parts.append(params.at(i));
    return parts.join(',');
}

} // namespace

// m_otherRaw is read in the initialiser list, before "#raw" is replaced below; read later, it
// would be this store's own handler and onRaw would call itself without end.
FakeFileStore::FakeFileStore(FakeProcessor *fake) : m_fake(fake), m_otherRaw(fake->handler("#raw"))
{
    fake->setHandler("File", [this](const FakeRequest &r) { return onFile(r); });
    fake->setHandler("Iedid", [this](const FakeRequest &r) { return onEdid(r, false); });
    fake->setHandler("Iedef", [this](const FakeRequest &r) { return onEdid(r, true); });
    fake->setHandler("Itextload", [this](const FakeRequest &r) { return onCaption(r); });
    fake->setHandler("#raw", [this](const FakeRequest &r) { return onRaw(r); });
}

// The handlers capture this, so they have to leave the fake before the store is gone, and the fake
// must outlive the store.
FakeFileStore::~FakeFileStore()
{
    for (const char *word : {"File", "Iedid", "Iedef", "Itextload", "#raw"})
        m_fake->removeHandler(word);
}

void FakeFileStore::setStored(const QString &name, const QByteArray &stored)
{
    QMutexLocker locker(&m_mutex);
    m_files.insert(name, stored);
}

// Takes no lock itself: setStored locks m_mutex, which is not recursive, so locking here as well
// would deadlock.
void FakeFileStore::setContent(const QString &name, const QByteArray &content)
{
    setStored(name, QByteArray(kHeaderSize, '\0') + content);
}

// An unknown name gives an empty array, just as an empty file does; contains() tells them apart.
QByteArray FakeFileStore::stored(const QString &name) const
{
    QMutexLocker locker(&m_mutex);
    return m_files.value(name);
}

QByteArray FakeFileStore::content(const QString &name) const
{
    return stored(name).mid(kHeaderSize);
}

bool FakeFileStore::contains(const QString &name) const
{
    QMutexLocker locker(&m_mutex);
    return m_files.contains(name);
}

QStringList FakeFileStore::names() const
{
    QMutexLocker locker(&m_mutex);
    return m_files.keys();
}

void FakeFileStore::remove(const QString &name)
{
    QMutexLocker locker(&m_mutex);
    m_files.remove(name);
}

int FakeFileStore::writeCount(const QString &name) const
{
    QMutexLocker locker(&m_mutex);
    return m_writes.value(name);
}

void FakeFileStore::setReadMode(ReadMode mode, int parameter)
{
    QMutexLocker locker(&m_mutex);
    m_readMode = mode;
    m_readParameter = parameter;
}

// An entry stays until the same name is set again, so Whole is what returns a file to normal
// reads.
void FakeFileStore::setReadMode(const QString &name, ReadMode mode, int parameter)
{
    QMutexLocker locker(&m_mutex);
    m_fileReadModes.insert(name, qMakePair(mode, parameter));
}

void FakeFileStore::setRefuseWrite(bool refuse, int piece)
{
    QMutexLocker locker(&m_mutex);
    m_refuseWrite = refuse;
    m_refusePiece = piece;
}

QList<int> FakeFileStore::lastPieceSizes() const
{
    QMutexLocker locker(&m_mutex);
    return m_pieceSizes;
}

void FakeFileStore::setEdidSize(int size)
{
    QMutexLocker locker(&m_mutex);
    m_edidSize = size;
}

QByteArray FakeFileStore::edid(int wirePort) const
{
    QMutexLocker locker(&m_mutex);
    return m_edid.value(wirePort);
}

QByteArray FakeFileStore::customEdid(int wireSlot) const
{
    QMutexLocker locker(&m_mutex);
    return m_customEdid.value(wireSlot);
}

QByteArray FakeFileStore::caption(int wirePort) const
{
    QMutexLocker locker(&m_mutex);
    return m_caption.value(wirePort);
}

QList<int> FakeFileStore::captionPieceSizes() const
{
    QMutexLocker locker(&m_mutex);
    return m_captionPieces;
}

void FakeFileStore::setRefuseCaption(int step)
{
    QMutexLocker locker(&m_mutex);
    m_refuseCaption = step;
}

FakeResponse FakeFileStore::onFile(const FakeRequest &request)
{
    QMutexLocker locker(&m_mutex);
    const QByteArray mode = request.params.value(0);
    if (mode == "W") {
        if (m_refuseWrite && m_refusePiece < 0)
            return FakeResponse::send(FakeProcessor::echo(request.line, 0, QStringLiteral("write refused")));
        const int size = request.params.value(request.params.size() - 1).toInt();
        m_pending = Pending::File;
        m_pendingName = QString::fromUtf8(joined(request.params, 1, request.params.size() - 1));
        m_pendingSize = size;
        m_pendingBytes.clear();
        m_pieceSizes.clear();
        FakeResponse response = FakeResponse::send(FakeProcessor::echo(request.line));
        // The first piece only; onRaw asks for the rest. A size of 2500 is taken as 1024, 1024 and
        // 452 bytes.
        response.rawFollows = qMin(kPieceSize, qMax(size, 0));
        return response;
    }
    if (mode != "R")
        return FakeResponse::send(FakeProcessor::echo(request.line, 0, QStringLiteral("unknown mode")));

    const QString name = QString::fromUtf8(joined(request.params, 1, request.params.size()));
    const QPair<ReadMode, int> own = m_fileReadModes.value(name, qMakePair(m_readMode, m_readParameter));
    const ReadMode readMode = own.first;
    // Tested before the name is looked up, so a missing file gets no answer either.
    if (readMode == ReadMode::Silent)
        return FakeResponse::silent();
    if (readMode == ReadMode::Refuse || !m_files.contains(name))
        return FakeResponse::send(FakeProcessor::echo(request.line, 0, QStringLiteral("no such file")));

    // A copy, so the changes below do not reach the stored file.
    QByteArray bytes = m_files.value(name);
    switch (readMode) {
    case ReadMode::Truncated:
        bytes.chop(qMin(own.second, bytes.size()));
        break;
    case ReadMode::WrongMagic:
        // XOR with a value other than zero is sure to change the byte, and the length stays the
        // same. A file without content is sent unchanged.
        if (bytes.size() > kHeaderSize)
            bytes[kHeaderSize] = char(bytes.at(kHeaderSize) ^ 0x5A);
        break;
    case ReadMode::WrongVersion:
        // Index 25 is changed, so 26 stored bytes are needed. Nothing is carried into the bytes
        // before it: 0xFF turns into 0x00.
        if (bytes.size() >= kHeaderSize + 8)
            bytes[kHeaderSize + 7] = char(bytes.at(kHeaderSize + 7) + 1);
        break;
    default:
        break;
    }
    QJsonObject reply{{QStringLiteral("success"), 1},
                      {QStringLiteral("message"), QString()},
                      {QStringLiteral("data"), QString::fromUtf8(request.line + "\r\n")},
                      {QStringLiteral("filelen"), bytes.size()}};
    // Line and file form one chunk, so Chunked below may cut inside the JSON line as well as
    // inside the file.
    QByteArray answer = FakeProcessor::line(reply) + bytes;
    if (readMode == ReadMode::ReportBehind)
        answer += FakeProcessor::echo("{Qtime}");
    FakeResponse response = FakeResponse::send(answer);
    if (readMode == ReadMode::Chunked)
        response.split(qMax(1, own.second), 2);
    return response;
}

FakeResponse FakeFileStore::onEdid(const FakeRequest &request, bool custom)
{
    QMutexLocker locker(&m_mutex);
    m_pending = custom ? Pending::CustomEdid : Pending::Edid;
    m_pendingPort = request.params.value(0).toInt();
    FakeResponse response = FakeResponse::send(FakeProcessor::echo(request.line));
    m_pendingBytes.clear();
    response.rawFollows = m_edidSize > 0 ? m_edidSize : 128;
    return response;
}

// A second parameter of 1 opens the transfer, and another value closes it. The bitmap is filed on
// closing, under the port the closing command names. A refusal returns before any state changes,
// so after a refused close the collected bytes are still there.
FakeResponse FakeFileStore::onCaption(const FakeRequest &request)
{
    QMutexLocker locker(&m_mutex);
    const int port = request.params.value(0).toInt();
    const bool opening = request.params.value(1) == "1";
    if ((opening && m_refuseCaption == 0) || (!opening && m_refuseCaption == -2))
        return FakeResponse::send(FakeProcessor::echo(request.line, 0, QStringLiteral("caption refused")));
    FakeResponse response = FakeResponse::send(FakeProcessor::echo(request.line));
    if (opening) {
        m_pending = Pending::Caption;
        m_pendingPort = port;
        m_pendingSize = request.params.value(2).toInt();
        m_pendingBytes.clear();
        m_captionPieces.clear();
        response.rawFollows = qMin(kPieceSize, qMax(m_pendingSize, 0));
    } else {
        m_caption.insert(port, m_pendingBytes);
        m_pending = Pending::None;
    }
    return response;
}

FakeResponse FakeFileStore::onRaw(const FakeRequest &request)
{
    QMutexLocker locker(&m_mutex);
    switch (m_pending) {
    case Pending::File: {
        // Noted before the refusal test, so a refused piece shows in lastPieceSizes too. The piece
        // just noted has the 0-based number size() - 1.
        m_pieceSizes.append(request.line.size());
        if (m_refuseWrite && m_refusePiece == m_pieceSizes.size() - 1) {
            m_pending = Pending::None;
            return FakeResponse::send(pieceAnswer(0, QStringLiteral("piece refused")));
        }
        m_pendingBytes.append(request.line);
        // Of 2500 bytes, 1476 remain after the first piece and 452 after the second; at 0 the file
        // is stored. Until then reads still get the earlier file.
        const int remaining = m_pendingSize - m_pendingBytes.size();
        FakeResponse response = FakeResponse::send(pieceAnswer(1));
        if (remaining > 0) {
            response.rawFollows = qMin(kPieceSize, remaining);
        } else {
            m_files.insert(m_pendingName, m_pendingBytes);
            m_writes[m_pendingName] += 1;
            m_pending = Pending::None;
        }
        return response;
    }
    case Pending::Edid:
    case Pending::CustomEdid:
        m_pendingBytes.append(request.line);
        // A base block that announces an extension: the processor takes the second block too.
        if (m_edidSize == 0 && m_pendingBytes.size() == 128 && quint8(m_pendingBytes.at(126)) >= 1) {
            // Returned without an answer, so the client hears nothing between the blocks. When the
            // second block is in, the length is 256, the test fails and the upload is stored, so
            // one extension is taken even if byte 126 counts more. The quint8 cast keeps counts
            // above 127 from reading as negative where char is signed.
            FakeResponse more;
            more.rawFollows = 128;
            return more;
        }
        (m_pending == Pending::Edid ? m_edid : m_customEdid).insert(m_pendingPort, m_pendingBytes);
        m_pendingBytes.clear();
        m_pending = Pending::None;
        return FakeResponse::send(pieceAnswer(1));
    case Pending::Caption: {
        m_captionPieces.append(request.line.size());
        // After the append the size counts from 1, so step 1 refuses the first piece, and 0, -1
        // and -2 cannot match here.
        if (m_refuseCaption == m_captionPieces.size()) {
            m_pending = Pending::None;
            return FakeResponse::send(pieceAnswer(0, QStringLiteral("piece refused")));
        }
        m_pendingBytes.append(request.line);
        FakeResponse response = FakeResponse::send(pieceAnswer(1));
        const int remaining = m_pendingSize - m_pendingBytes.size();
        // Once the last piece is in, m_pending stays Caption until the closing command files the
        // bytes.
        if (remaining > 0)
            response.rawFollows = qMin(kPieceSize, remaining);
        return response;
    }
    case Pending::None:
        break;
    }
    if (m_otherRaw) {
        // Copied and called without the lock, because a handler that calls back into this store
        // would otherwise deadlock on m_mutex.
        const FakeHandler other = m_otherRaw;
        locker.unlock();
        return other(request);
    }
    return FakeResponse::send(pieceAnswer(1));
}
