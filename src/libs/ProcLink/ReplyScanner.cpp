#include "ReplyScanner.h"

#include "WireNumber.h"

#include <QJsonDocument>

#include <cstring>
#include <string_view>
#include <utility>

namespace {

const QByteArray kLineEnd("\r\n");
constexpr int kLineEndSize = 2;

// The scan drops the bytes in front of it once they are this many and half the buffer.
constexpr int kCompactAt = 64 * 1024;

bool isNumber(const QJsonValue &value, int number)
{
    return value.isDouble() && value.toDouble() == number;
}

bool isSet(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

QJsonObject lineObject(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

// The object of the line at bytes, read through view: a raw view into the buffer that keeps its
// header from line to line, so that no line is copied and none allocates a header.
QJsonObject lineObject(QByteArray &view, const char *bytes, int length)
{
    view.setRawData(bytes, uint(length));
    QJsonObject object = QJsonDocument::fromJson(view).object();
    view.setRawData(nullptr, 0); // no view outlives its line
    return object;
}

// The next CR LF at or behind from, or -1.
int lineEnd(const QByteArray &buffer, int from)
{
    const char *bytes = buffer.constData();
    const int size = buffer.size();
    while (from < size - 1) {
        const void *cr = std::memchr(bytes + from, '\r', size - 1 - from);
        if (!cr)
            return -1;
        const int at = int(static_cast<const char *>(cr) - bytes);
        if (bytes[at + 1] == '\n')
            return at;
        from = at + 1;
    }
    return -1;
}

bool holdsNul(const char *bytes, int size)
{
    return size > 0 && std::memchr(bytes, '\0', size) != nullptr;
}

// Whether the line holds a \u escape, the only escape that spells a letter.
bool holdsLetterEscape(std::string_view text)
{
    return text.find("\\u") != std::string_view::npos;
}

// False only for a line that cannot hold the word in a key or a text: the word is not in it, and
// no \u escape is. A query's long data lines are passed over that way without being parsed (their
// reader parses them once), and most lines without a look at their "message".
bool mayHold(std::string_view text, std::string_view word, bool letterEscape)
{
    return letterEscape || text.find(word) != std::string_view::npos;
}

// A member that is there and not null, looked up without building its value when it is absent.
bool has(const QJsonObject &object, QLatin1String key)
{
    return object.contains(key) && isSet(object.value(key));
}

bool isMarker(const QJsonObject &object)
{
    const QJsonValue message = object.value(QLatin1String("message"));
    return message.isString() && message.toString() == QLatin1String("Subscribe");
}

// The text of "data" (never null) when the line holds nothing but "success", "message" and
// "data": an echo, which no other member can make more. Null otherwise.
QString plainEcho(const QJsonObject &object)
{
    if (object.size() != 3 || !object.contains(QLatin1String("message")))
        return QString();
    const QJsonValue data = object.value(QLatin1String("data"));
    if (data.isUndefined() || data.isNull())
        return QString();
    const QString text = data.toString();
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// A line the report parser acts on: a card event, a polling play or an echo.
bool isReport(const QJsonObject &object)
{
    return has(object, QLatin1String("CardChanged")) || has(object, QLatin1String("Splayback"))
        || has(object, QLatin1String("data"));
}

// The file bytes a line with "success" 1 announces that is no reply: a "{File" read with its
// "filelen". 0 for none, -1 for a count the link does not take.
qint64 fileBytes(const QJsonObject &object, QJsonValue &announced)
{
    if (!object.contains(QLatin1String("filelen")))
        return 0;
    announced = object.value(QLatin1String("filelen"));
    if (!isSet(announced) || !object.value(QLatin1String("data")).toString().startsWith(QLatin1String("{File")))
        return 0;
    return WireNumber::byteCount(announced, ReplyScanner::kMaxBytes);
}

} // namespace

void ReplyScanner::beginRequest(const QByteArray &command)
{
    start(Mode::Request);
    const int nul = command.indexOf('\0');
    m_command = QString::fromUtf8(nul < 0 ? command : command.left(nul));
}

void ReplyScanner::beginReceive()
{
    start(Mode::Receive);
    m_command.clear();
}

void ReplyScanner::start(Mode mode)
{
    if (m_phase == Phase::Lines || m_phase == Phase::Reports)
        reset(); // a scan that was given up leaves nothing for the next one
    m_mode = mode;
    m_phase = Phase::Lines;
    m_scan = 0;
    m_search = 0;
    m_payload = Payload();
    m_stalled = false;
    m_held.clear();
    m_heldJudged = 0;
    m_skipped.clear();
    m_replyStart = -1;
    m_replyEnd = -1;
    m_fileLen = 0;
    m_fileLenGiven = false;
    m_pending.clear();
    m_pendingBytes = 0;
    m_opens = 0;
    m_closes = 0;
    m_anyBrace = false;
    m_braceLookDone = false;
    m_braceFrom = 0;
    m_cut = false;
    m_items.clear();
    m_next = 0;
    if (mode == Mode::Receive)
        lookForBrace();
}

void ReplyScanner::reset()
{
    m_buffer.clear();
    m_held.clear();
    m_skipped.clear();
    m_pending.clear();
    m_payload = Payload();
    m_items.clear();
    m_next = 0;
    m_phase = Phase::Idle;
}

void ReplyScanner::feed(const QByteArray &chunk)
{
    if (m_phase != Phase::Lines)
        return;
    if (m_replyEnd < 0 && m_scan >= kCompactAt && m_scan > m_buffer.size() / 2)
        compact();
    if (m_buffer.isEmpty())
        m_buffer = chunk; // shared, not copied
    else
        m_buffer.append(chunk);
    const qint64 unscanned = m_buffer.size() - m_scan;
    if (m_mode == Mode::Request) {
        if (m_replyEnd < 0 && m_held.size() + unscanned > kMaxBytes) {
            Item &item = add(Kind::TooLong);
            item.size = m_held.size() + unscanned;
            finish(-1);
        }
        return;
    }
    lookForBrace();
    if (!m_payload.active && m_pendingBytes + unscanned > kMaxBytes) {
        Item &item = add(Kind::TooLong);
        item.size = m_pendingBytes + unscanned;
        finish(-1);
    }
}

bool ReplyScanner::next(Item &item)
{
    if (m_next < int(m_items.size())) {
        item = std::move(m_items[m_next++]);
        return true;
    }
    m_items.clear();
    m_next = 0;
    // The first item a step yields is written to the caller's, the others wait in m_items.
    m_direct = &item;
    m_directFilled = false;
    while (!m_directFilled && step()) {
    }
    m_direct = nullptr;
    return m_directFilled;
}

ReplyScanner::Item &ReplyScanner::add(Kind kind)
{
    if (m_direct && !m_directFilled) {
        m_directFilled = true;
        // The caller's item is reused: what the last one left in it goes (most of it was moved out).
        Item &item = *m_direct;
        item.kind = kind;
        if (!item.bytes.isNull())
            item.bytes = QByteArray();
        if (!item.object.isEmpty())
            item.object = QJsonObject();
        if (!item.data.isNull())
            item.data = QString();
        item.payloadAt = 0;
        item.payloadSize = 0;
        item.size = 0;
        if (!item.announced.isNull())
            item.announced = QJsonValue();
        item.byExctrl = false;
        return item;
    }
    m_items.emplace_back();
    m_items.back().kind = kind;
    return m_items.back();
}

bool ReplyScanner::step()
{
    if (m_phase != Phase::Lines && m_phase != Phase::Reports)
        return false;
    if (m_payload.active)
        return takePayload();
    if (m_phase == Phase::Reports)
        return reportLine();
    if (m_mode == Mode::Receive)
        return receiveLine();
    return m_replyEnd < 0 ? requestLine() : completeReply();
}

void ReplyScanner::compact()
{
    // Everything in front of the scan position is held, pending or was cut.
    m_buffer.remove(0, m_scan);
    m_search -= m_scan;
    m_braceFrom = qMax(0, m_braceFrom - m_scan);
    if (m_payload.active) {
        m_payload.head -= m_scan;
        m_payload.at -= m_scan;
    }
    m_scan = 0;
}

void ReplyScanner::lookForBrace()
{
    if (m_anyBrace || m_braceLookDone)
        return;
    const char *bytes = m_buffer.constData();
    for (int i = m_braceFrom; i < m_buffer.size(); ++i) {
        if (bytes[i] == '{') {
            m_anyBrace = true;
            return;
        }
        if (bytes[i] == '\0') {
            m_braceLookDone = true; // the text ends here
            return;
        }
    }
    m_braceFrom = m_buffer.size();
}

ReplyScanner::Item &ReplyScanner::push(Kind kind, QByteArray bytes, QJsonObject object)
{
    Item &item = add(kind);
    item.bytes = std::move(bytes);
    item.object = std::move(object);
    return item;
}

void ReplyScanner::awaitPayload(Payload payload, int start, qint64 size)
{
    // The announcing line stays in front of the scan until its bytes are in.
    payload.active = true;
    payload.head = start;
    payload.at = m_scan;
    payload.size = int(size);
    m_payload = std::move(payload);
    m_scan = start;
}

void ReplyScanner::awaitExctrl(const QJsonObject &object, int start)
{
    const QJsonValue announced = object.value(QLatin1String("size"));
    const qint64 size = WireNumber::byteCount(announced, kMaxBytes);
    if (size < 0)
        return malformed(announced, true);
    Payload payload;
    payload.exctrl = true;
    awaitPayload(std::move(payload), start, size);
}

void ReplyScanner::malformed(const QJsonValue &announced, bool byExctrl)
{
    Item &item = add(Kind::Malformed);
    item.announced = announced;
    item.byExctrl = byExctrl;
    finish(-1); // where the payload would end is not known: nothing behind the line is read
}

bool ReplyScanner::requestLine()
{
    if (m_stalled)
        return false;
    const int eol = lineEnd(m_buffer, m_search);
    if (eol < 0) {
        m_search = qMax(m_scan, m_buffer.size() - 1);
        return false;
    }
    const int start = m_scan;
    const int length = eol - start;
    const char *bytes = m_buffer.constData() + start;
    const std::string_view piece(bytes, size_t(length));
    if (holdsNul(bytes, length)) {
        m_stalled = true; // the reply cannot be read past it; the request's wait runs out
        push(Kind::CutOff, QByteArray());
        return true;
    }
    m_scan = m_search = eol + kLineEndSize;
    auto skip = [&](Judged judged, const QJsonObject &object) {
        m_skipped.push_back({m_held.size(), length, judged, judged == Judged::Yes ? object : QJsonObject()});
        m_held.append(m_buffer.constData() + start, length + kLineEndSize);
    };
    const bool letterEscape = holdsLetterEscape(piece);
    if (length == 0 || !mayHold(piece, "success", letterEscape)) {
        skip(Judged::Unknown, QJsonObject());
        return true;
    }
    QJsonObject object = lineObject(m_view, bytes, length);
    const QJsonValue success = object.value(QLatin1String("success"));
    const QJsonValue data = object.value(QLatin1String("data"));
    QString dataText = isSet(data) ? data.toString() : QString();
    const bool otherCommand = isSet(data) && dataText != m_command;
    if (isNumber(success, 1)) {
        if (mayHold(piece, "Subscribe", letterEscape) && isMarker(object)) {
            judgeSkipped();
            return true;
        }
        if (otherCommand && object.size() == 3 && object.contains(QLatin1String("message"))) {
            // An echo of another command with nothing more in the line: a report.
            push(Kind::Report, QByteArray(), std::move(object)).data =
                dataText.isNull() ? QString(QLatin1String("")) : std::move(dataText);
            return true;
        }
        if (has(object, QLatin1String("type"))) {
            // External-control data pushed during the request: not its reply.
            awaitExctrl(object, start);
            return true;
        }
        if (otherCommand) {
            QJsonValue announced;
            const qint64 file = fileBytes(object, announced);
            if (file < 0) {
                malformed(announced, false);
                return true;
            }
            push(Kind::Report, QByteArray(), std::move(object));
            if (file > 0)
                awaitPayload(Payload(), start, file);
            return true;
        }
        const QJsonValue announced = object.value(QLatin1String("filelen"));
        m_fileLen = WireNumber::byteCount(announced, kMaxBytes);
        if (m_fileLen < 0) {
            malformed(announced, false);
            return true;
        }
        m_fileLenGiven = isSet(announced);
        m_replyStart = start;
        m_replyEnd = m_scan;
        return true;
    }
    if (isNumber(success, 0)) {
        push(otherCommand ? Kind::Refused : Kind::Failed, QByteArray(bytes, length), std::move(object));
        if (!otherCommand)
            finish(-1);
        return true;
    }
    skip(isReport(object) ? Judged::Yes : Judged::No, object);
    return true;
}

void ReplyScanner::judgeSkipped()
{
    // Reports in front of the marker go on; the other skipped lines stay in the reply.
    QByteArray kept;
    for (Skipped &line : m_skipped) {
        const char *bytes = m_held.constData() + line.at;
        if (line.judged == Judged::Unknown) {
            // A line that cannot name a report's member is none; only the others are parsed.
            const std::string_view piece(bytes, size_t(line.length));
            const bool escape = holdsLetterEscape(piece);
            if (mayHold(piece, "data", escape) || mayHold(piece, "CardChanged", escape)
                || mayHold(piece, "Splayback", escape)) {
                line.object = lineObject(m_view, bytes, line.length);
                line.judged = isReport(line.object) ? Judged::Yes : Judged::No;
            } else {
                line.judged = Judged::No;
            }
        }
        if (line.judged == Judged::Yes) {
            push(Kind::Report, QByteArray(), line.object);
        } else {
            kept.append(bytes, line.length);
            kept.append(kLineEnd);
        }
    }
    m_held.truncate(m_heldJudged);
    m_held.append(kept);
    m_heldJudged = m_held.size();
    m_skipped.clear();
}

bool ReplyScanner::completeReply()
{
    if (m_buffer.size() - m_replyEnd < m_fileLen)
        return false;
    Item &item = add(Kind::Reply);
    item.bytes.reserve(m_held.size() + m_buffer.size() - m_replyStart);
    item.bytes.append(m_held);
    item.bytes.append(m_buffer.constData() + m_replyStart, m_buffer.size() - m_replyStart);
    item.payloadAt = m_held.size() + (m_replyEnd - m_replyStart);
    item.payloadSize = m_fileLenGiven ? int(m_fileLen) : m_buffer.size() - m_replyEnd;
    m_held.clear();
    m_skipped.clear();
    // What came behind the reply (and its file bytes) is read as reports.
    m_phase = Phase::Reports;
    m_scan = m_search = m_replyEnd + int(m_fileLen);
    return true;
}

bool ReplyScanner::receiveLine()
{
    if (m_stalled)
        return false;
    const int eol = lineEnd(m_buffer, m_search);
    if (eol < 0) {
        m_search = qMax(m_scan, m_buffer.size() - 1);
        if (!m_anyBrace)
            finish(-1); // no command text at all
        else if (m_cut)
            keepWithPending(); // the pass already handed data on; the rest waits for the next bytes
        else
            return false;
        return true;
    }
    const int start = m_scan;
    const int length = eol - start;
    const char *bytes = m_buffer.constData() + start;
    if (holdsNul(bytes, length)) {
        push(Kind::CutOff, QByteArray());
        finish(-1);
        return true;
    }
    m_scan = m_search = eol + kLineEndSize;
    if (length == 0)
        return true;
    for (int i = 0; i < length; ++i) {
        if (bytes[i] == '{')
            ++m_opens;
        else if (bytes[i] == '}')
            ++m_closes;
    }
    QByteArray line(bytes, length);
    QJsonObject object = lineObject(line);
    const QJsonValue success = object.value(QLatin1String("success"));
    const bool accepted = isNumber(success, 1);
    if (!accepted && !isNumber(success, 0)) {
        m_pendingBytes += length + kLineEndSize;
        m_pending.push_back({std::move(line), std::move(object)});
        return true;
    }
    if (m_opens != m_closes) {
        // The text up to the deciding line is not whole: it waits, until the wait runs out.
        m_stalled = true;
        return false;
    }
    if (!accepted) {
        push(Kind::Failed, std::move(line), object);
        finish(-1);
        return true;
    }
    if (has(object, QLatin1String("type"))) {
        awaitExctrl(object, start);
        return true;
    }
    QJsonValue announced;
    const qint64 file = fileBytes(object, announced);
    if (file < 0) {
        malformed(announced, false);
        return true;
    }
    if (file > 0) {
        // A file read that arrived late: its line decides, its bytes are no reports.
        Payload payload;
        payload.decides = true;
        payload.object = object;
        awaitPayload(std::move(payload), start, file);
        return true;
    }
    decide(object);
    return true;
}

void ReplyScanner::decide(const QJsonObject &object)
{
    for (Pending &pending : m_pending)
        push(Kind::Report, QByteArray(), std::move(pending.object));
    m_pending.clear();
    m_pendingBytes = 0;
    push(Kind::Report, QByteArray(), object);
    m_phase = Phase::Reports;
}

bool ReplyScanner::reportLine()
{
    const int eol = lineEnd(m_buffer, m_search);
    if (eol < 0) {
        const int rest = m_buffer.size() - m_scan;
        finish(holdsNul(m_buffer.constData() + m_scan, rest) ? -1 : m_scan);
        return true;
    }
    const int start = m_scan;
    const int length = eol - start;
    const char *bytes = m_buffer.constData() + start;
    if (holdsNul(bytes, length)) {
        push(Kind::CutOff, QByteArray());
        finish(-1);
        return true;
    }
    m_scan = m_search = eol + kLineEndSize;
    if (length == 0)
        return true;
    QJsonObject object = lineObject(m_view, bytes, length);
    const QJsonValue success = object.value(QLatin1String("success"));
    if (isNumber(success, 0)) {
        push(Kind::Refused, QByteArray(bytes, length));
        return true;
    }
    if (isNumber(success, 1)) {
        QString data = plainEcho(object);
        if (!data.isNull()) { // the common report: no payload behind it
            push(Kind::Report, QByteArray(), std::move(object)).data = std::move(data);
            return true;
        }
        if (has(object, QLatin1String("type"))) {
            awaitExctrl(object, start);
            return true;
        }
        QJsonValue announced;
        const qint64 file = fileBytes(object, announced);
        if (file < 0) {
            malformed(announced, false);
            return true;
        }
        if (file > 0) {
            Payload payload;
            payload.report = true;
            payload.object = std::move(object);
            awaitPayload(std::move(payload), start, file);
            return true;
        }
    }
    push(Kind::Report, QByteArray(), std::move(object));
    return true;
}

bool ReplyScanner::takePayload()
{
    if (m_buffer.size() - m_payload.at < m_payload.size) {
        if (m_phase == Phase::Reports) {
            finish(m_payload.head); // the announcing line starts the next scan
            return true;
        }
        return false;
    }
    Payload payload = std::move(m_payload);
    m_payload = Payload();
    m_scan = m_search = payload.at + payload.size;
    QByteArray bytes = m_buffer.mid(payload.at, payload.size);
    if (payload.exctrl) {
        push(Kind::Exctrl, std::move(bytes));
        m_cut = true;
        return true;
    }
    if (payload.decides)
        decide(payload.object);
    else if (payload.report)
        push(Kind::Report, QByteArray(), std::move(payload.object));
    push(Kind::FileData, std::move(bytes));
    return true;
}

void ReplyScanner::keepWithPending()
{
    QByteArray kept;
    kept.reserve(int(m_pendingBytes) + m_buffer.size() - m_scan);
    for (const Pending &pending : m_pending) {
        kept.append(pending.line);
        kept.append(kLineEnd);
    }
    kept.append(m_buffer.constData() + m_scan, m_buffer.size() - m_scan);
    m_buffer = kept;
    finish(0);
}

void ReplyScanner::finish(int keepFrom)
{
    QByteArray kept;
    if (keepFrom >= 0)
        kept = m_buffer.mid(keepFrom);
    if (kept.size() > kMaxBytes) {
        Item &item = add(Kind::TooLong);
        item.size = kept.size();
        kept.clear();
    }
    m_buffer = kept;
    m_phase = Phase::Done;
    m_payload = Payload();
    m_held.clear();
    m_skipped.clear();
    m_pending.clear();
    m_pendingBytes = 0;
}
