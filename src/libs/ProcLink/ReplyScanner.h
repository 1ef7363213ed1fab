#pragma once

// Internal to the library (exported for its suites only).

#include "proclink_export.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <vector>

// Reads the processor's byte stream: text lines that end in CR LF, each one JSON object, and the
// raw payloads that some lines announce right behind their own CR LF (external-control data by
// "type" and "size", file bytes by "filelen"). The link feeds it the chunks it reads and takes what
// they hold, in order, as items; it owns no socket and no timer.
//
// A scan runs either for the request in flight (beginRequest) or over bytes that arrive outside
// any request (beginReceive):
// - Request: report markers hand on the lines skipped in front of them that are reports (the
//   others stay in the reply), echoes of other commands are reports, external-control data is cut
//   out, a failure answer of another command is refused, and the first other line with "success"
//   1 is the reply (complete once its "filelen" bytes are in). Its own "success" 0 fails it.
// - Receive: the first line with "success" 0 or 1 decides the pass, once the text up to it holds
//   as many "{" as "}": 0 drops it; 1 makes that line and those in front of it reports.
//   External-control data is cut out before or after the decision and the scan goes on behind it.
//   Text without any "{" is dropped.
// Behind the reply or the decision every line is a report, except a refused one ("success" 0) and
// the raw payloads. A part line at the end is kept and starts the next scan.
class PROCLINK_EXPORT ReplyScanner
{
public:
    // Bytes a reply, a payload or a part line may take.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    enum class Kind : quint8 {
        Reply,     // the reply of the request: bytes(); its raw part is payload()
        Report,    // a report line: object(), empty for a line that is no JSON object
        Exctrl,    // external-control data: bytes()
        FileData,  // file bytes that do not answer the request (a late file read): bytes()
        Refused,   // a line with "success" 0 that is not the answer of the request: bytes()
        Failed,    // the request's answer, or the deciding line of a pass, has "success" 0: bytes(), object()
        CutOff,    // a NUL byte ended the readable text: nothing behind it is read
        TooLong,   // size() bytes without a complete line (or a part line), more than kMaxBytes
        Malformed, // a line announces a byte count that is no whole number from 0 to kMaxBytes: announced()
    };

    struct Item {
        Kind kind = Kind::Report;
        QByteArray bytes;
        QJsonObject object;
        // Report: the text of "data" when the line holds nothing but "success", "message" and
        // "data", so that it can be nothing but an echo; null otherwise.
        QString data;
        int payloadAt = 0;   // Reply: where its raw part starts in bytes
        int payloadSize = 0; // Reply: the "filelen" bytes, or all behind the reply line when it gives none
        qint64 size = 0;     // TooLong
        QJsonValue announced; // Malformed: the count as the line gives it
        bool byExctrl = false; // Malformed: "size" of external-control data, else "filelen"
        QByteArray payload() const { return bytes.mid(payloadAt, payloadSize); }
    };

    // Scans for the answer to command (the bytes as sent); kept bytes of the last scan come first.
    void beginRequest(const QByteArray &command);
    // Scans bytes that arrive outside a request; kept bytes of the last scan come first.
    void beginReceive();
    void feed(const QByteArray &chunk);
    // The next item, or false when the scan needs more bytes or is over.
    bool next(Item &item);
    // No more bytes are wanted: the reply (and all behind it that had arrived) or a failure was
    // read, or the pass is over. A cut-off request is not over; its wait runs out.
    bool finished() const { return m_phase == Phase::Done; }
    // The raw bytes ("filelen") the request's reply line announces, once that line was read; 0
    // before it and for a reply that announces none.
    qint64 announcedBytes() const { return m_replyEnd >= 0 ? m_fileLen : 0; }
    // Drops every byte the scan holds, the part line kept for the next scan included.
    void reset();
    // The bytes an ended scan keeps for the next one (a part line, or lines a pass could not decide).
    QByteArray kept() const { return m_phase == Phase::Done || m_phase == Phase::Idle ? m_buffer : QByteArray(); }

private:
    enum class Mode : quint8 { Request, Receive };
    enum class Phase : quint8 { Idle, Lines, Reports, Done };
    // Whether a line skipped in front of a report marker is a report, once known.
    enum class Judged : quint8 { Unknown, No, Yes };
    struct Skipped {
        int at;     // in m_held
        int length; // without the CR LF
        Judged judged;
        QJsonObject object; // when judged Yes
    };
    struct Pending {
        QByteArray line;
        QJsonObject object;
    };
    // Raw bytes announced by a line, at a known place in the buffer.
    struct Payload {
        bool active = false;
        bool exctrl = false;   // external-control data, else file bytes
        bool decides = false;  // the file line decides a pass: its pending lines and itself are reports
        bool report = false;   // the file line is a report, handed on with its bytes
        int head = 0;          // start of the announcing line
        int at = 0;
        int size = 0;
        QJsonObject object; // of the announcing line
    };

    void start(Mode mode);
    bool step();
    bool requestLine();
    bool completeReply();
    bool receiveLine();
    bool reportLine();
    bool takePayload();
    void judgeSkipped();
    void decide(const QJsonObject &object);
    void finish(int keepFrom);
    void keepWithPending();
    // A new item: the caller's of next() when it has none yet, else one that waits in m_items.
    Item &add(Kind kind);
    Item &push(Kind kind, QByteArray bytes, QJsonObject object = QJsonObject());
    // The line at start announces size raw bytes behind it (size is a checked byte count).
    void awaitPayload(Payload payload, int start, qint64 size);
    // The line at start announces external-control data of its "size"; a malformed item when
    // that is no byte count.
    void awaitExctrl(const QJsonObject &object, int start);
    void malformed(const QJsonValue &announced, bool byExctrl);
    void compact();
    void lookForBrace();

    Mode m_mode = Mode::Receive;
    Phase m_phase = Phase::Idle;
    QString m_command;
    QByteArray m_buffer;
    QByteArray m_view; // the line being parsed, a raw view into m_buffer
    int m_scan = 0;   // start of the first line not yet examined
    int m_search = 0; // where the search for its CR LF goes on
    Payload m_payload;
    bool m_stalled = false; // no line can end the scan any more (a NUL, or unbalanced braces)

    // Request: the lines that stay in the reply, each with its CR LF; first those judged at a
    // report marker (up to m_heldJudged), then those skipped since.
    QByteArray m_held;
    int m_heldJudged = 0;
    std::vector<Skipped> m_skipped;
    int m_replyStart = -1;
    int m_replyEnd = -1; // behind the reply line's CR LF
    qint64 m_fileLen = 0;
    bool m_fileLenGiven = false;

    // Receive: lines in front of the deciding one, the braces counted so far.
    std::vector<Pending> m_pending;
    qint64 m_pendingBytes = 0;
    int m_opens = 0;
    int m_closes = 0;
    bool m_anyBrace = false; // the text up to its first NUL holds a "{"
    bool m_braceLookDone = false;
    int m_braceFrom = 0;
    bool m_cut = false; // the pass cut external-control data out

    std::vector<Item> m_items;
    int m_next = 0;
    Item *m_direct = nullptr;
    bool m_directFilled = false;
};
