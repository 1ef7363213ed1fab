// The telnet client's receive path: a server on loopback sends the fuzz input in pieces cut at
// points the input chooses, and the client reads each piece from its socket through the option
// negotiation and line handling, answering the server as it does a board's shell.
// Properties: nothing crashes, hangs or reads out of bounds; no data piece handed on is larger
// than the client's data buffer.
#include "FuzzSupport.h"
#include "Settings/QTelnet.h"

#include <QTcpServer>
#include <QTcpSocket>

using FuzzSupport::check;

namespace {

QTcpServer *server = nullptr;
QTelnet *telnet = nullptr;
QTcpSocket *peer = nullptr;

bool connectPair()
{
    delete peer;
    peer = nullptr;
    telnet->abort();
    telnet->connectToHost(QStringLiteral("127.0.0.1"), server->serverPort());
    if (!telnet->waitForConnected(2000) || !server->waitForNewConnection(2000))
        return false;
    peer = server->nextPendingConnection();
    return peer != nullptr;
}

// A board shell's greeting with its option requests, the terminal-type subnegotiation and the
// login prompt, whole and one byte a piece.
void writeSeeds(const QString &folder)
{
    const QByteArray greeting = QByteArray::fromHex("fffd18fffd20fffd23fffd27fffb01fffb03fffd1f")
        + QByteArray::fromHex("fffa1801fff0") + "\r\nboard login: " + QByteArray::fromHex("ffff00")
        + QByteArray("\r\0Password: \r\n# ", 17);
    for (const int piece : {QTelnet::kBufferSize, 1}) {
        FuzzSupport::Seed seed;
        seed.text(greeting);
        for (int at = 0; at < greeting.size(); at += piece)
            seed.integer(qMin(piece, greeting.size() - at), 1, 2 * QTelnet::kBufferSize);
        FuzzSupport::writeSeed(folder, QStringLiteral("greeting-%1").arg(piece), seed.bytes());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    server = new QTcpServer;
    check(server->listen(QHostAddress::LocalHost), "the server listens");
    telnet = new QTelnet;
    QObject::connect(telnet, &QTelnet::newData, [](const char *, int len) {
        check(len >= 0 && len <= QTelnet::kBufferSize, "a data piece fits the data buffer");
    });
    check(connectPair(), "the telnet client connects");
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (peer == nullptr || peer->state() != QAbstractSocket::ConnectedState || !telnet->isConnected()) {
        if (!connectPair())
            return 0;
    }
    FuzzedDataProvider input(data, size);
    telnet->resetProtocol();
    const QByteArray bytes = FuzzSupport::bytes(input, 64 * 1024);
    const QList<QByteArray> pieces = FuzzSupport::cut(input, bytes, 2 * QTelnet::kBufferSize);
    for (const QByteArray &piece : pieces) {
        peer->write(piece);
        peer->waitForBytesWritten(1000);
        // readyRead reads everything that arrived; the rest of a piece comes with the next one.
        telnet->waitForReadyRead(50);
        peer->readAll(); // the client's answers
    }
    while (telnet->waitForReadyRead(5))
        peer->readAll();
    return 0;
}
