// The reply scanner without a socket: byte streams of the processor, fed whole, cut in two at
// every byte (inside CR LF, inside a key, inside an escape, at a "filelen" payload) and byte by
// byte, give the same items; tables of hex chunks cut at those places show that nothing comes
// out before the chunk that completes it. After a request's reply (or a pass that is over) the
// rest of the stream goes to a new pass, as the link's receive handler would read it.

#include "ReplyScanner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

namespace {

using Kind = ReplyScanner::Kind;

// An echo line as the processor sends it: the command text with CR LF escaped.
QByteArray echo(const QByteArray &command, int success = 1)
{
    return "{\"success\":" + QByteArray::number(success) + ",\"message\":\"\",\"data\":\"" + command + "\\r\\n\"}\r\n";
}

const QByteArray kMarker("{\"success\":1,\"message\":\"Subscribe\"}\r\n");

QByteArray exctrl(const QByteArray &payload)
{
    return "{\"success\":1,\"type\":2,\"size\":" + QByteArray::number(payload.size()) + "}\r\n" + payload;
}

// The answer line of a file read, without its CR LF, and with its bytes.
QByteArray fileLine(const QByteArray &command, int size)
{
    return "{\"success\":1,\"data\":\"" + command + "\\r\\n\",\"filelen\":" + QByteArray::number(size) + "}";
}

QByteArray fileRead(const QByteArray &command, const QByteArray &bytes)
{
    return fileLine(command, bytes.size()) + "\r\n" + bytes;
}

QString shown(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return text;
}

// A report item as itemText shows it: the line's object.
QString reported(const QByteArray &line)
{
    return QStringLiteral("report ") + shown(QJsonDocument::fromJson(line).toJson(QJsonDocument::Compact));
}

QString itemText(const ReplyScanner::Item &item)
{
    switch (item.kind) {
    case Kind::Reply:
        // The reply up to its raw part (what is behind depends on the chunks), and that part when
        // the reply line announces it.
        return QStringLiteral("reply ") + shown(item.bytes.left(item.payloadAt))
            + (item.bytes.mid(0, item.payloadAt).contains("filelen") ? QStringLiteral(" + ") + shown(item.payload())
                                                                      : QString());
    case Kind::Report:
        return QStringLiteral("report ") + shown(QJsonDocument(item.object).toJson(QJsonDocument::Compact));
    case Kind::Exctrl:
        return QStringLiteral("exctrl ") + shown(item.bytes);
    case Kind::FileData:
        return QStringLiteral("file ") + shown(item.bytes);
    case Kind::Refused:
        return QStringLiteral("refused ") + shown(item.bytes);
    case Kind::Failed:
        return QStringLiteral("failed ") + shown(item.bytes);
    case Kind::CutOff:
        return QStringLiteral("cut off");
    case Kind::TooLong:
        return QStringLiteral("too long %1").arg(item.size);
    case Kind::Malformed:
        return QStringLiteral("malformed %1").arg(item.byExctrl ? "size" : "filelen");
    }
    return QString();
}

// Feeds the chunks: the first scan answers command (a receive pass when it is empty); every
// chunk that comes after a scan is over starts a new pass. The items (with marks, a "." behind
// the items of each chunk), then how the last scan stands.
QStringList run(const QByteArray &command, const QList<QByteArray> &chunks, bool marks = false)
{
    ReplyScanner scanner;
    if (command.isEmpty())
        scanner.beginReceive();
    else
        scanner.beginRequest(command);
    QStringList log;
    ReplyScanner::Item item;
    for (const QByteArray &chunk : chunks) {
        if (scanner.finished())
            scanner.beginReceive();
        scanner.feed(chunk);
        while (scanner.next(item))
            log << itemText(item);
        if (marks)
            log << QStringLiteral(".");
    }
    log << (scanner.finished() ? QStringLiteral("over") : QStringLiteral("waiting"));
    return log;
}

QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('|'));
}

} // namespace

class tst_ReplyScanner : public QObject
{
    Q_OBJECT

private slots:
    void streams_data();
    void streams();
    void hexChunks_data();
    void hexChunks();
    void echoForms_data();
    void echoForms();
    void echoFormsMutated();
    void keptPartLineStartsTheNextScan();
    void reportMarkersAcrossCompaction();
    void limits_data();
    void limits();
};

void tst_ReplyScanner::streams_data()
{
    QTest::addColumn<QByteArray>("command"); // empty: bytes outside a request
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("items");
    // Cuts are tried up to this byte (-1: everywhere). Outside a request a pass is decided by its
    // first answer, so a refused line that a cut makes the first of a new pass drops that pass.
    QTest::addColumn<int>("cutsBefore");

    const QByteArray qtime("{Qtime}\r\n");
    const QByteArray reply = echo("{Qtime}");
    const QString replyShown = shown(reply);

    // Requests
    QTest::newRow("echo reply") << qtime << reply << lines("reply " + replyShown + "|over") << -1;
    QTest::newRow("data lines stay in the reply")
        << qtime << "{\"Windows\":[1]}\r\n\r\n" + reply
        << lines("reply {\"Windows\":[1]}\\x0d\\x0a\\x0d\\x0a" + replyShown + "|over") << -1;
    QTest::newRow("reply key spelt with an escape")
        << qtime << QByteArray("{\"succ\\u0065ss\":1}\r\n")
        << lines("reply {\"succ\\x5cu0065ss\":1}\\x0d\\x0a|over") << -1;
    QTest::newRow("echo of another command is a report")
        << qtime << echo("{Wmove:1,5,1,2,3,4}") + reply
        << lines(reported(echo("{Wmove:1,5,1,2,3,4}")) + "|reply " + replyShown + "|over") << -1;
    // The command's own text without its CR LF is another command's echo, not the reply.
    const QByteArray bare("{\"success\":1,\"message\":\"\",\"data\":\"{Qtime}\"}\r\n");
    QTest::newRow("echo without the command's CR LF is a report")
        << qtime << bare + reply << lines(reported(bare) + "|reply " + replyShown + "|over") << -1;
    QTest::newRow("echo without the command's CR LF alone is no reply")
        << qtime << bare << lines(reported(bare) + "|waiting") << -1;
    QTest::newRow("marker hands on the reports in front of it")
        << qtime << "{\"data\":\"{Sx:2}\\r\\n\"}\r\n{\"pad\":1}\r\n" + kMarker + reply
        << lines("report {\"data\":\"{Sx:2}\\x5cr\\x5cn\"}|reply {\"pad\":1}\\x0d\\x0a" + replyShown + "|over") << -1;
    QTest::newRow("external-control data in front, CR LF in its payload")
        << qtime << exctrl("AB\r\nC") + reply << lines("exctrl AB\\x0d\\x0aC|reply " + replyShown + "|over") << -1;
    QTest::newRow("file reply with CR LF in its bytes, a report behind")
        << qtime << fileRead("{Qtime}", "x\r\ny\r\n") + echo("{Wclear:1}")
        << lines("reply " + shown(fileLine("{Qtime}", 6)) + "\\x0d\\x0a + x\\x0d\\x0ay\\x0d\\x0a"
                 + "|" + reported(echo("{Wclear:1}")) + "|over") << -1;
    QTest::newRow("empty and stray lines in front of a file reply")
        << QByteArray("{File:R,/S1}\r\n") << "\r\n{\"note\":1}\r\n" + fileRead("{File:R,/S1}", QByteArray("\r\nP1", 4))
        << lines("reply \\x0d\\x0a{\"note\":1}\\x0d\\x0a" + shown(fileLine("{File:R,/S1}", 4))
                 + "\\x0d\\x0a + \\x0d\\x0aP1|over") << -1;
    QTest::newRow("failure answer") << qtime << echo("{Qtime}", 0)
                                    << lines("failed " + shown(echo("{Qtime}", 0).chopped(2)) + "|over") << -1;
    QTest::newRow("late failure of another command")
        << qtime << echo("{Pload:3}", 0) + reply
        << lines("refused " + shown(echo("{Pload:3}", 0).chopped(2)) + "|reply " + replyShown + "|over") << -1;
    QTest::newRow("refused line and report behind the reply")
        << qtime << reply + echo("{Wmove:1,5}", 0) + echo("{Sx:2}")
        << lines("reply " + replyShown + "|refused " + shown(echo("{Wmove:1,5}", 0).chopped(2)) + "|" + reported(echo("{Sx:2}")) + "|over")
        << reply.size();
    QTest::newRow("external-control data behind the reply")
        << qtime << reply + exctrl("{\r\n}") + echo("{Sx:2}")
        << lines("reply " + replyShown + "|exctrl {\\x0d\\x0a}|" + reported(echo("{Sx:2}")) + "|over") << -1;
    QTest::newRow("late file read in front of the reply")
        << qtime << fileRead("{File:R,Sg.dat}", "\r\n\r\n") + reply
        << lines(reported(fileLine("{File:R,Sg.dat}", 4)) + "|file \\x0d\\x0a\\x0d\\x0a|reply "
                 + replyShown + "|over") << -1;
    QTest::newRow("NUL in a line") << qtime << QByteArray("{\"success\":1\0}\r\n", 16) + reply
                                   << lines("cut off|waiting") << -1;
    QTest::newRow("success true is no reply") << qtime << QByteArray("{\"success\":true}\r\n") << lines("waiting") << -1;
    QTest::newRow("filelen past the limit") << qtime << QByteArray("{\"success\":1,\"filelen\":1e300}\r\nab")
                                            << lines("malformed filelen|over") << -1;
    QTest::newRow("fractional size") << qtime << QByteArray("{\"success\":1,\"type\":1,\"size\":2.5}\r\nab")
                                     << lines("malformed size|over") << -1;

    // Outside a request
    QTest::newRow("two echoes") << QByteArray() << echo("{Wopen:1,2}") + echo("{Wtop:1,2}")
                                << lines(reported(echo("{Wopen:1,2}")) + "|" + reported(echo("{Wtop:1,2}")) + "|over") << -1;
    const QByteArray card("{\"CardChanged\":{\"Incards\":[]}}");
    QTest::newRow("card event decided by its marker")
        << QByteArray() << card + "\r\n" + kMarker
        << lines(reported(card) + "|" + reported(kMarker) + "|over") << -1;
    QTest::newRow("failure first drops the pass") << QByteArray() << echo("{Wopen:1}", 0) + echo("{Wtop:1,2}")
                                                  << lines("failed " + shown(echo("{Wopen:1}", 0).chopped(2)) + "|over")
                                                  << echo("{Wopen:1}", 0).size();
    QTest::newRow("refused line after the decision")
        << QByteArray() << echo("{Wtop:1,2}") + echo("{Wclose:1,1}", 0) + echo("{Sx:2}")
        << lines(reported(echo("{Wtop:1,2}")) + "|refused " + shown(echo("{Wclose:1,1}", 0).chopped(2))
                 + "|" + reported(echo("{Sx:2}")) + "|over")
        << echo("{Wtop:1,2}").size();
    QTest::newRow("report behind external-control data")
        << QByteArray() << exctrl("\x01{\r\n") + echo("{Sx:2}")
        << lines("exctrl \\x01{\\x0d\\x0a|" + reported(echo("{Sx:2}")) + "|over") << -1;
    QTest::newRow("card event around external-control data")
        << QByteArray() << card + "\r\n" + exctrl("xy") + kMarker
        << lines("exctrl xy|" + reported(card) + "|" + reported(kMarker) + "|over") << -1;
    QTest::newRow("late file read with a report behind")
        << QByteArray() << fileRead("{File:R,x}", "a\r\nb") + echo("{Sx:2}")
        << lines(reported(fileLine("{File:R,x}", 4)) + "|file a\\x0d\\x0ab|" + reported(echo("{Sx:2}")) + "|over") << -1;
    QTest::newRow("unbalanced text waits") << QByteArray() << QByteArray("{\"success\":1,\"data\":\"{Wtop:1,2\"}\r\n")
                                           << lines("waiting") << -1;
    QTest::newRow("no brace") << QByteArray() << QByteArray("garbage without braces\r\n") << lines("over") << -1;
    QTest::newRow("size past the limit") << QByteArray() << QByteArray("{\"success\":1,\"type\":1,\"size\":-1}\r\nabc")
                                         << lines("malformed size|over") << -1;
}

void tst_ReplyScanner::streams()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, items);
    QFETCH(int, cutsBefore);

    QCOMPARE(run(command, {stream}), items);
    const int cuts = cutsBefore < 0 ? stream.size() : cutsBefore;
    for (int cut = 1; cut < cuts; ++cut) {
        const QStringList split = run(command, {stream.left(cut), stream.mid(cut)});
        QVERIFY2(split == items, qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(split.join(" | "))));
    }
    if (cutsBefore >= 0)
        return;
    QList<QByteArray> bytes;
    for (const char c : stream)
        bytes << QByteArray(1, c);
    QCOMPARE(run(command, bytes), items);
}

// Report lines in the forms an echo may take: each report item holds the line's object as the
// JSON parser reads it, and the echo text exactly when the line holds nothing but "success",
// "message" and "data". Outside a request every line behind the deciding one is a report; in a
// request the lines with "success" 1 (the others stay in the reply).
void tst_ReplyScanner::echoForms_data()
{
    QTest::addColumn<QByteArray>("line"); // without its CR LF
    QTest::addColumn<QString>("data");    // null: no echo text

    const QString sx = QStringLiteral("{Sx:2}\r\n");
    QTest::newRow("members as sent") << QByteArray(R"({"success":1,"message":"","data":"{Sx:2}\r\n"})") << sx;
    QTest::newRow("members sorted") << QByteArray(R"({"data":"{Sx:2}\r\n","message":"","success":1})") << sx;
    QTest::newRow("message text") << QByteArray(R"({"message":"done","success":1,"data":"{Sx:2}\r\n"})") << sx;
    QTest::newRow("escapes") << QByteArray(R"({"success":1,"message":"\"q\"","data":"{Rename:1,a\"b\\c\/d\te}\r\n"})")
                             << QStringLiteral("{Rename:1,a\"b\\c/d\te}\r\n");
    QTest::newRow("unicode escape") << QByteArray(R"({"success":1,"message":"","data":"{Rename:1,\u0041\u540d}"})")
                                    << QStringLiteral("{Rename:1,A\u540d}");
    QTest::newRow("rarer escapes") << QByteArray(R"({"success":1,"message":"","data":"a\bb\fc"})")
                                   << QStringLiteral("a\bb\fc");
    QTest::newRow("UTF-8 text") << QByteArray("{\"success\":1,\"message\":\"\",\"data\":\"{Rename:1,\xe5\x90\x8d}\"}")
                                << QStringLiteral("{Rename:1,\u540d}");
    QTest::newRow("blanks") << QByteArray(R"({ "success" : 1, "message" : "", "data" : "{Sx:2}\r\n" })") << sx;
    QTest::newRow("success 1.0") << QByteArray(R"({"success":1.0,"message":"","data":"{Sx:2}\r\n"})") << sx;
    QTest::newRow("success 10") << QByteArray(R"({"success":10,"message":"","data":"{Sx:2}\r\n"})") << QString();
    QTest::newRow("empty data") << QByteArray(R"({"success":1,"message":"","data":""})") << QStringLiteral("");
    QTest::newRow("data a number") << QByteArray(R"({"success":1,"message":"","data":5})") << QStringLiteral("");
    QTest::newRow("fourth member") << QByteArray(R"({"success":1,"message":"","data":"{Sx:2}\r\n","x":1})")
                                   << QString();
    QTest::newRow("no message") << QByteArray(R"({"success":1,"data":"{Sx:2}\r\n","x":1})") << QString();
    QTest::newRow("twice the data") << QByteArray(R"({"success":1,"message":"","data":"{Sx:2}\r\n","data":"{Sx:3}"})")
                                    << QStringLiteral("{Sx:3}");
    QTest::newRow("raw tab") << QByteArray("{\"success\":1,\"message\":\"\",\"data\":\"a\tb\"}")
                             << QStringLiteral("a\tb");
    QTest::newRow("cut string") << QByteArray(R"({"success":1,"message":"","data":"ab\"})") << QString();
    QTest::newRow("text behind") << QByteArray(R"({"success":1,"message":"","data":"{Sx:2}"}x)") << QString();
}

void tst_ReplyScanner::echoForms()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, data);
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    const QByteArray decider = echo("{Sx:1}");
    const bool accepted = object.value(QLatin1String("success")) == QJsonValue(1);
    for (const bool request : {false, true}) {
        if (request && !accepted)
            continue;
        ReplyScanner scanner;
        if (request)
            scanner.beginRequest("{Qtime}\r\n");
        else
            scanner.beginReceive();
        scanner.feed((request ? QByteArray() : decider) + line + "\r\n" + (request ? echo("{Qtime}") : QByteArray()));
        ReplyScanner::Item item;
        QVERIFY(scanner.next(item));
        if (!request) {
            QCOMPARE(item.kind, Kind::Report); // the deciding line
            QVERIFY(scanner.next(item));
        }
        QCOMPARE(item.kind, Kind::Report);
        QCOMPARE(item.object, object);
        QCOMPARE(QJsonDocument(item.object).toJson(), QJsonDocument(object).toJson());
        QCOMPARE(item.data.isNull(), data.isNull());
        QCOMPARE(item.data, data);
    }
}

// Echo lines with bytes changed, inserted or dropped at random places (a fixed seed): every
// report the scanner gives for such a line holds what the JSON parser makes of the line, with
// the echo text of a plain echo, in a request and outside one, whichever way the scanner read it.
void tst_ReplyScanner::echoFormsMutated()
{
    const QByteArray seeds[] = {
        R"({"success":1,"message":"","data":"{Sx:2}\r\n"})",
        R"({"data":"{Rename:1,a\"b\\c\/d\te}\r\n","message":"done","success":1})",
        R"({"success":1,"message":"Subscribe","data":"{Qtime}\r\n"})",
    };
    const QByteArray alphabet("\"\\{}:,1 \tux/0abr\x01\x7f\xc3\xa9");
    const QByteArray decider = echo("{Sx:1}");
    const QByteArray reply = echo("{Qtime}");
    QRandomGenerator random(20261228);
    int reports = 0;
    for (int round = 0; round < 6000; ++round) {
        QByteArray line = seeds[round % std::size(seeds)];
        for (int edits = 1 + random.bounded(3); edits > 0; --edits) {
            const int at = random.bounded(line.size() + 1);
            const char c = alphabet.at(random.bounded(alphabet.size()));
            switch (random.bounded(3)) {
            case 0: line.insert(at, c); break;
            case 1: if (at < line.size()) line[at] = c; break;
            default: line.remove(at, 1); break;
            }
        }
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const QJsonValue data = object.value(QLatin1String("data"));
        const bool plainEcho = object.value(QLatin1String("success")) == QJsonValue(1) && object.size() == 3
            && object.contains(QLatin1String("message")) && data.isString();
        for (const bool request : {false, true}) {
            ReplyScanner scanner;
            if (request)
                scanner.beginRequest("{Qtime}\r\n");
            else
                scanner.beginReceive();
            scanner.feed((request ? QByteArray() : decider) + line + "\r\n" + reply);
            ReplyScanner::Item item;
            bool decided = request;
            while (scanner.next(item)) {
                if (item.kind != Kind::Report)
                    continue;
                if (!decided) { // the deciding echo in front
                    decided = true;
                    continue;
                }
                if (item.object == QJsonDocument::fromJson(reply).object())
                    continue; // the echo behind, a report outside a request
                ++reports;
                QVERIFY2(item.object == object, line.toHex().constData());
                if (plainEcho)
                    QVERIFY2(item.data == data.toString(), line.toHex().constData());
            }
        }
    }
    QVERIFY(reports > 1000); // most mutants stay reports
}

// Chunks as the processor's bytes arrive, in hex ("|" between chunks), cut where a scanner that
// read a chunk as a whole would go wrong. Nothing comes out before the chunk that completes it.
void tst_ReplyScanner::hexChunks_data()
{
    QTest::addColumn<QByteArray>("command"); // empty: bytes outside a request
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QStringList>("items");

    const QByteArray qtime("{Qtime}\r\n");
    const QString reply = "reply " + shown(echo("{Qtime}"));
    // {"success":1,"message":"","data":"{Qtime}\r\n"} CR | LF
    QTest::newRow("inside CR LF")
        << qtime
        << QByteArray("7b2273756363657373223a312c226d657373616765223a22222c2264617461223a227b5174696d657d5c725c6e227d0d"
                      "|0a")
        << lines(".|" + reply + "|.|over");
    // {"succ | ess":1,"message":"","data":"{Wtop:1,2}\r\n"} CR LF, outside a request
    QTest::newRow("inside a key")
        << QByteArray()
        << QByteArray("7b2273756363"
                      "|657373223a312c226d657373616765223a22222c2264617461223a227b57746f703a312c327d5c725c6e227d0d0a")
        << lines(".|" + reported(echo("{Wtop:1,2}")) + "|.|over");
    // {"succ\ | u00 | 65ss":1} CR LF: the key is spelt with an escape cut twice
    QTest::newRow("inside a key's escape")
        << qtime << QByteArray("7b22737563635c|753030|36357373223a317d0d0a")
        << lines(".|.|reply {\"succ\\x5cu0065ss\":1}\\x0d\\x0a|.|over");
    // {"success":1,"message":"","data":"{Qtime}\ | r\n"} CR LF: the data's escaped CR LF cut
    QTest::newRow("inside the data's escape")
        << qtime
        << QByteArray("7b2273756363657373223a312c226d657373616765223a22222c2264617461223a227b5174696d657d5c"
                      "|725c6e227d0d0a")
        << lines(".|" + reply + "|.|over");
    // {"success":1,"data":"{File:R,/S1}\r\n","filelen":4} CR LF | CR LF "P1" | a report
    QTest::newRow("at filelen")
        << QByteArray("{File:R,/S1}\r\n")
        << QByteArray("7b2273756363657373223a312c2264617461223a227b46696c653a522c2f53317d5c725c6e222c2266696c656c656e22"
                      "3a347d0d0a"
                      "|0d0a5031"
                      "|7b2273756363657373223a312c226d657373616765223a22222c2264617461223a227b57636c6561723a317d5c725c"
                      "6e227d0d0a")
        << lines(".|reply " + shown(fileLine("{File:R,/S1}", 4)) + "\\x0d\\x0a + \\x0d\\x0aP1|.|"
                 + reported(echo("{Wclear:1}")) + "|.|over");
    // ..."filelen":1 | 2} CR LF "0123456789" CR LF: the count cut between its digits
    QTest::newRow("inside the filelen count")
        << QByteArray("{File:R,/S1}\r\n")
        << QByteArray("7b2273756363657373223a312c2264617461223a227b46696c653a522c2f53317d5c725c6e222c2266696c656c656e22"
                      "3a31"
                      "|327d0d0a303132333435363738390d0a")
        << lines(".|reply " + shown(fileLine("{File:R,/S1}", 12)) + "\\x0d\\x0a + 0123456789\\x0d\\x0a|.|over");
    // {"success":1,"type":2,"size":5} CR LF "AB" CR | LF "C" and a report, outside a request
    QTest::newRow("inside CR LF of external-control data")
        << QByteArray()
        << QByteArray("7b2273756363657373223a312c2274797065223a322c2273697a65223a357d0d0a41420d"
                      "|0a437b2273756363657373223a312c226d657373616765223a22222c2264617461223a227b53783a327d5c725c6e22"
                      "7d0d0a")
        << lines(".|exctrl AB\\x0d\\x0aC|" + reported(echo("{Sx:2}")) + "|.|over");
}

void tst_ReplyScanner::hexChunks()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, hex);
    QFETCH(QStringList, items);
    QList<QByteArray> chunks;
    for (const QByteArray &part : hex.split('|'))
        chunks << QByteArray::fromHex(part);
    QCOMPARE(run(command, chunks, true), items);
}

// A part line behind a reply (or behind the reports of a pass) is kept and read by the next scan.
void tst_ReplyScanner::keptPartLineStartsTheNextScan()
{
    const QByteArray report = echo("{Wclose:1,5}");
    ReplyScanner scanner;
    ReplyScanner::Item item;
    scanner.beginRequest("{Qtime}\r\n");
    scanner.feed(echo("{Qtime}") + report.left(10));
    QVERIFY(scanner.next(item));
    QCOMPARE(item.kind, Kind::Reply);
    QVERIFY(!scanner.next(item));
    QVERIFY(scanner.finished());
    QCOMPARE(scanner.kept(), report.left(10));

    scanner.beginReceive();
    scanner.feed(report.mid(10));
    QVERIFY(scanner.next(item));
    QCOMPARE(item.kind, Kind::Report);
    QCOMPARE(item.object, QJsonDocument::fromJson(report).object());
    QVERIFY(!scanner.next(item));
    QVERIFY(scanner.finished());
    QVERIFY(scanner.kept().isEmpty());

    // A part line with a NUL is not kept; reset drops what is kept.
    scanner.beginReceive();
    scanner.feed(report + QByteArray("{\"a\0", 4));
    while (scanner.next(item)) {
    }
    QVERIFY(scanner.kept().isEmpty());
    scanner.beginReceive();
    scanner.feed(report + "{\"a\":");
    while (scanner.next(item)) {
    }
    QCOMPARE(scanner.kept(), QByteArray("{\"a\":"));
    scanner.reset();
    QVERIFY(scanner.kept().isEmpty());
}

// A long request in small chunks: the scan drops the bytes behind it, the reply keeps its lines
// in order, and each report comes once.
void tst_ReplyScanner::reportMarkersAcrossCompaction()
{
    QByteArray stream;
    QByteArray judged;      // in front of the last marker only the data lines stay
    QByteArray keptSince;   // data lines since the last marker
    QByteArray sinceMarker; // every line since the last marker: none of them is judged yet
    QStringList reports;
    QStringList waiting;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray keep = "{\"n\":" + QByteArray::number(i) + ",\"pad\":\"" + QByteArray(60, 'p') + "\"}\r\n";
        stream += keep;
        keptSince += keep;
        sinceMarker += keep;
        if (i % 9 == 0) {
            const QByteArray line = "{\"data\":\"{Sx:" + QByteArray::number(i) + "}\\r\\n\"}";
            stream += line + "\r\n";
            sinceMarker += line + "\r\n";
            waiting << QString::fromLatin1(line);
        }
        if (i % 90 == 89) {
            stream += kMarker;
            judged += keptSince;
            reports << waiting;
            keptSince.clear();
            sinceMarker.clear();
            waiting.clear();
        }
    }
    const QByteArray reply = echo("{Qtime}");
    stream += reply;
    const QByteArray expected = judged + sinceMarker + reply;
    QVERIFY(stream.size() > 3 * 64 * 1024);

    ReplyScanner scanner;
    scanner.beginRequest("{Qtime}\r\n");
    QStringList seen;
    QByteArray replyBytes;
    ReplyScanner::Item item;
    for (int at = 0; at < stream.size() && !scanner.finished(); at += 700) {
        scanner.feed(stream.mid(at, 700));
        while (scanner.next(item)) {
            if (item.kind == Kind::Report)
                seen << QString::fromLatin1(QJsonDocument(item.object).toJson(QJsonDocument::Compact));
            else if (item.kind == Kind::Reply)
                replyBytes = item.bytes;
            else
                QFAIL(qPrintable(itemText(item)));
        }
    }
    QVERIFY(replyBytes == expected);
    QCOMPARE(seen, reports);
}

void tst_ReplyScanner::limits_data()
{
    QTest::addColumn<bool>("request");
    QTest::addColumn<QString>("item");
    QTest::newRow("request") << true << "too long";
    QTest::newRow("outside a request") << false << "too long";
}

// An endless line is given up once it passes the limit, in both kinds of scan.
void tst_ReplyScanner::limits()
{
    QFETCH(bool, request);
    QFETCH(QString, item);
    ReplyScanner scanner;
    if (request)
        scanner.beginRequest("{Qtime}\r\n");
    else
        scanner.beginReceive();
    const QByteArray piece(1024 * 1024, 'x');
    scanner.feed("{\"success\":1,\"blob\":\"");
    ReplyScanner::Item next;
    QStringList items;
    for (int i = 0; i <= 16 && !scanner.finished(); ++i) {
        scanner.feed(piece);
        while (scanner.next(next))
            items << itemText(next);
    }
    QVERIFY(scanner.finished());
    QCOMPARE(items.size(), 1);
    QVERIFY2(items.first().startsWith(item), qPrintable(items.first()));
    QVERIFY(scanner.kept().isEmpty());
}

QTEST_MAIN(tst_ReplyScanner)
#include "tst_ReplyScanner.moc"
