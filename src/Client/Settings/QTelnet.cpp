/*
 * Runs both directions of a telnet session. Incoming bytes are read in chunks into one buffer,
 * passed through a byte-wise state machine that removes commands and answers option requests, and
 * the remaining data is emitted from a second buffer. The machine's state lives in members, so a
 * command split between two reads continues where it stopped; resetProtocol() must run before a
 * new session. Outgoing text goes through transpose(), while negotiation and control bytes are
 * written directly. The option tables remember the last request and answer, which keeps repeated
 * requests from being answered again.
 */
#include "QTelnet.h"

#include <QHostAddress>

#include <cstring>

// These arrays are static: a custom line end set through one object applies to every QTelnet in
// the process.
char QTelnet::_arrCRLF[2] = {13, 10};
char QTelnet::_arrCR[2] = {13, 0};
char QTelnet::_sendCodeArray[2] = {char(IAC), 0};

namespace {

const char kTerminalType[] = "PelvoraTerminal";
constexpr unsigned char kSend = 1; // terminal type SEND
constexpr unsigned char kIs = 0;   // terminal type IS

const char IACSB[2] = {char(QTelnet::IAC), char(QTelnet::SB)};
const char IACSE[2] = {char(QTelnet::IAC), char(QTelnet::SE)};

} // namespace

QTelnet::QTelnet(QObject *parent)
    : QTcpSocket(parent)
{
    // The option tables have no initialisers in the class, so they must be cleared before the
    // first byte is handled.
    resetProtocol();
    connect(this, &QAbstractSocket::errorOccurred, this, &QTelnet::socketError);
    connect(this, &QIODevice::readyRead, this, &QTelnet::onReadyRead);
}

QTelnet::~QTelnet() = default;

void QTelnet::connectToHost(const QString &host, quint16 port)
{
    if (isConnected())
        return;
    resetProtocol();
    // Drops an attempt that is still under way; the check above stops only for an established
    // connection.
    abort();
    QTcpSocket::connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void QTelnet::resetProtocol()
{
    // Zero is none of the codes WILL to DONT (251 to 254), so it means nothing was exchanged yet
    // and the first request for each option gets an answer.
    std::memset(m_receivedDX, 0, sizeof m_receivedDX);
    std::memset(m_receivedWX, 0, sizeof m_receivedWX);
    std::memset(m_sentDX, 0, sizeof m_sentDX);
    std::memset(m_sentWX, 0, sizeof m_sentWX);
    m_state = StateData;
    m_buffSB.clear();
    m_curSB = 0;
    m_sbDropped = false;
    m_oldWinWidth = -1;
    m_oldWinHeight = -1;
}

bool QTelnet::isConnected() const
{
    return state() == QAbstractSocket::ConnectedState;
}

bool QTelnet::testBinaryMode() const
{
    return m_receivedDX[OptionBinary] == DO;
}

QString QTelnet::peerInfo() const
{
    return QStringLiteral("%1 (%2):%3").arg(peerName(), peerAddress().toString()).arg(peerPort());
}

void QTelnet::sendData(const QByteArray &data)
{
    // Without a connection the data is dropped, not queued for later.
    if (isConnected())
        transpose(data.constData(), data.size());
}

void QTelnet::writeBytes(const char *bytes, int len)
{
    QTcpSocket::write(bytes, len);
}

// Translates byte by byte. In text mode with the default line ends, 65 10 255 goes out as 65 13 10
// 255 255, and a lone 13 as 13 0. In binary mode 10 and 13 pass unchanged.
void QTelnet::transpose(const char *buf, int len)
{
    for (int i = 0; i < len; ++i) {
        const char c = buf[i];
        switch (static_cast<unsigned char>(c)) {
        case 10:
            if (testBinaryMode())
                writeBytes(&c, 1);
            else
                writeBytes(_arrCRLF, 2);
            break;
        case 13:
            if (testBinaryMode())
                writeBytes(&c, 1);
            else
                writeBytes(_arrCR, 2);
            break;
        case IAC: {
            // Doubled in binary mode too, because the peer would otherwise take a data byte 255 as
            // the start of a command.
            const char escaped[2] = {char(IAC), char(IAC)};
            writeBytes(escaped, 2);
            break;
        }
        default:
            writeBytes(&c, 1);
            break;
        }
    }
}

void QTelnet::write(char c)
{
    writeBytes(&c, 1);
}

void QTelnet::setCustomCR(char a, char b)
{
    _arrCR[0] = a;
    _arrCR[1] = b;
}

void QTelnet::setCustomCRLF(char a, char b)
{
    _arrCRLF[0] = a;
    _arrCRLF[1] = b;
}

void QTelnet::sendTelnetControl(char c)
{
    _sendCodeArray[1] = c;
    writeBytes(_sendCodeArray, 2);
}

void QTelnet::writeCustomCRLF()
{
    writeBytes(_arrCRLF, 2);
}

void QTelnet::writeCustomCR()
{
    writeBytes(_arrCR, 2);
}

// Frames the data as 255 250 option data 255 240. A len of 0 or less sends an empty
// subnegotiation.
void QTelnet::sendSB(char option, char *data, int len)
{
    writeBytes(IACSB, 2);
    writeBytes(&option, 1);
    if (len > 0)
        writeBytes(data, len);
    writeBytes(IACSE, 2);
}

void QTelnet::sendWindowSize()
{
    // Reported only after the peer asked with DO, and only if the size differs from the last one
    // sent.
    if (!isConnected() || m_receivedDX[OptionWindowSize] != DO)
        return;
    if (m_winWidth == m_oldWinWidth && m_winHeight == m_oldWinHeight)
        return;
    m_oldWinWidth = m_winWidth;
    m_oldWinHeight = m_winHeight;
    // Two bytes each for width and height, high byte first: a width of 300 becomes 1, 44.
    char size[4] = {char((m_winWidth >> 8) & 0xFF), char(m_winWidth & 0xFF), char((m_winHeight >> 8) & 0xFF),
                    char(m_winHeight & 0xFF)};
    sendSB(char(OptionWindowSize), size, 4);
}

void QTelnet::handleSB()
{
    // Runs before the caller clears m_curSB and m_buffSB. Only a terminal-type request starting
    // with SEND is answered; other subnegotiations are ignored.
    if (m_curSB != OptionTerminalType || m_buffSB.isEmpty() || static_cast<unsigned char>(m_buffSB.at(0)) != kSend)
        return;
    QByteArray answer;
    answer.append(char(kIs));
    // The size is reduced by one to leave out the string's closing zero.
    answer.append(kTerminalType, int(sizeof kTerminalType) - 1);
    sendSB(char(OptionTerminalType), answer.data(), answer.size());
}

void QTelnet::reply(unsigned char *requests, unsigned char *answers, unsigned char request, char option,
                    char answer)
{
    // Converted to unsigned because char may be signed, and option 200 would then index before the
    // table.
    const auto index = static_cast<unsigned char>(option);
    const auto code = static_cast<unsigned char>(answer);
    // Stops two peers from confirming each other forever. A first WILL 1 answered with DO sends
    // 255 253 1; the same WILL again sends nothing; a later WONT 1 differs, so 255 254 1 goes out.
    if (answers[index] == code && requests[index] == request)
        return;
    const char bytes[3] = {char(IAC), answer, option};
    writeBytes(bytes, 3);
    answers[index] = code;
    requests[index] = request;
}

void QTelnet::willsReply(char option, char answer)
{
    // The peer's WILL and WONT concern its own options and are answered with DO or DONT, so they
    // use a different pair of tables from its DO and DONT.
    reply(m_receivedWX, m_sentDX, WILL, option, answer);
}

void QTelnet::wontsReply(char option, char answer)
{
    reply(m_receivedWX, m_sentDX, WONT, option, answer);
}

void QTelnet::doesReply(char option, char answer)
{
    reply(m_receivedDX, m_sentWX, DO, option, answer);
}

void QTelnet::dontsReply(char option, char answer)
{
    reply(m_receivedDX, m_sentWX, DONT, option, answer);
}

qint64 QTelnet::doTelnetInProtocol(qint64 len)
{
    if (len < 1)
        return 0;
    len = qMin<qint64>(len, kBufferSize);
    qint64 out = 0;
    // Each input byte delivers at most one data byte, so out cannot pass len and the data buffer
    // needs no check of its own.
    auto deliver = [&](unsigned char b) { m_buffProcessed[out++] = char(b); };
    auto appendSB = [&](unsigned char b) {
        // A peer that never ends its subnegotiation gets it dropped, not a growing buffer.
        if (m_sbDropped)
            return;
        // Past the limit the content is thrown away but the bytes are still scanned, so the end
        // mark is found and normal data resumes after it.
        if (m_buffSB.size() >= kMaxSubnegotiation) {
            m_sbDropped = true;
            m_buffSB.clear();
            return;
        }
        m_buffSB.append(char(b));
    };
    auto finishSB = [&] {
        if (!m_sbDropped)
            handleSB();
        // Cleared after the handler, so one oversized subnegotiation does not silence the next.
        m_sbDropped = false;
        m_buffSB.clear();
    };

    for (qint64 i = 0; i < len; ++i) {
        const auto b = static_cast<unsigned char>(m_buffIncoming[i]);
        switch (m_state) {
        case StateData:
            if (b == 10)
                m_state = StateLf;
            else if (b == 13)
                m_state = StateCr;
            else if (b == IAC)
                m_state = StateIac;
            else
                deliver(b);
            break;
        case StateCr:
        case StateLf:
            // A held line end pairs with the next CR or LF into one LF; any other byte takes its place.
            if (b == 10 || b == 13) {
                deliver(10);
                m_state = StateData;
            } else if (b == IAC) {
                m_state = StateIac;
            } else {
                deliver(b);
                m_state = StateData;
            }
            break;
        case StateIac:
            switch (b) {
            case EOR:
                // Emitted while the chunk is still being parsed, so it comes before the newData()
                // that carries the chunk's bytes.
                emit endOfRecord();
                m_state = StateData;
                break;
            case SB:
                m_buffSB.clear();
                m_sbDropped = false;
                m_state = StateSb;
                break;
            case WILL: m_state = StateWill; break;
            case WONT: m_state = StateWont; break;
            case DO: m_state = StateDo; break;
            case DONT: m_state = StateDont; break;
            case IAC:
                // A doubled 255 is one data byte 255.
                deliver(IAC);
                m_state = StateData;
                break;
            default:
                // Other two-byte commands carry no option and are skipped.
                m_state = StateData;
                break;
            }
            break;
        case StateSb:
            // The byte after SB is the option number. A 255 here may be the first half of a
            // doubled 255, so the next byte decides.
            if (b == IAC) {
                m_state = StateSbIac;
            } else {
                m_buffSB.clear();
                m_sbDropped = false;
                m_curSB = b;
                m_state = StateSbData;
            }
            break;
        case StateSbIac:
            if (b == IAC) {
                m_buffSB.clear();
                m_sbDropped = false;
                m_curSB = IAC;
                m_state = StateSbData;
            } else {
                m_state = StateData;
            }
            break;
        case StateSbData:
            if (b == IAC)
                m_state = StateSbDataIac;
            else
                appendSB(b);
            break;
        case StateSbDataIac:
            if (b == SE) {
                finishSB();
                m_curSB = 0;
                // A new SB without a closing SE ends the previous subnegotiation, which is still
                // handled; the next byte is then read as the new option.
                m_state = StateData;
            } else if (b == SB) {
                finishSB();
                m_state = StateSb;
            } else if (b == IAC) {
                appendSB(IAC);
                m_state = StateSbData;
            } else {
                // Any other command inside a subnegotiation abandons it without handling what was
                // collected.
                m_buffSB.clear();
                m_sbDropped = false;
                m_curSB = 0;
                m_state = StateData;
            }
            break;
        case StateWill: {
            const char option = char(b);
            if (b == OptionBinary || b == OptionTwo || b == OptionEndOfRecord) {
                willsReply(option, char(DO));
            } else if (b == OptionEcho) {
                // When the peer offers to echo, local echo is turned off so that typed text does
                // not appear twice.
                emit echoLocal(false);
                willsReply(option, char(DO));
            } else {
                willsReply(option, char(DONT));
            }
            m_state = StateData;
            break;
        }
        case StateWont: {
            const char option = char(b);
            if (b == OptionEcho)
                emit echoLocal(true);
            wontsReply(option, char(DONT));
            m_state = StateData;
            break;
        }
        case StateDo: {
            const char option = char(b);
            if (b == OptionBinary || b == OptionTwo || b == OptionTerminalType) {
                doesReply(option, char(WILL));
            } else if (b == OptionEcho) {
                doesReply(option, char(WILL));
                emit echoLocal(true);
            } else if (b == OptionWindowSize) {
                // Always answered, then the size report (which only a changed size sends).
                const char bytes[3] = {char(IAC), char(WILL), option};
                writeBytes(bytes, 3);
                // Recorded by hand because doesReply() is bypassed. It must come before
                // sendWindowSize(), which returns unless DO is stored for this option.
                m_receivedDX[b] = DO;
                m_sentWX[b] = WILL;
                sendWindowSize();
            } else {
                doesReply(option, char(WONT));
            }
            m_state = StateData;
            break;
        }
        case StateDont: {
            const char option = char(b);
            // DONT is answered with WONT for every option, and WONT above with DONT, so switching
            // an option off is never refused.
            dontsReply(option, char(WONT));
            if (b == OptionEcho)
                emit echoLocal(false);
            m_state = StateData;
            break;
        }
        default:
            m_state = StateData;
            break;
        }
    }
    return out;
}

void QTelnet::socketError(QAbstractSocket::SocketError err)
{
    Q_UNUSED(err)
    disconnectFromHost();
}

void QTelnet::onReadyRead()
{
    while (true) {
        // Repeats until the socket is empty: 4000 waiting bytes are handled as 1500, 1500 and
        // 1000.
        const qint64 readed = read(m_buffIncoming, kBufferSize);
        if (readed == 0)
            return;
        if (readed < 0) {
            disconnectFromHost();
            return;
        }
        const qint64 processed = doTelnetInProtocol(readed);
        // A chunk of pure negotiation leaves no data and raises no signal. The pointer refers to a
        // member buffer that the next pass overwrites, so a receiver must use or copy the bytes
        // before returning.
        if (processed > 0)
            emit newData(m_buffProcessed, int(processed));
    }
}
