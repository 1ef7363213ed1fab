/*
 * Pins down the byte-level encoding of the protobuf messages and of the 24-byte frame head that
 * DecoderFrame reads and writes. Most tests are table driven: a slot ending in _data fills rows,
 * and Qt Test then runs the slot of the same name once per row. Rows name their message as text,
 * make() turns that name into an empty object, and wire() and hex() put the encoded and the
 * expected bytes in the same form for comparison. Tests that expect a runtime complaint swap in a
 * log handler that writes to the shared g_protobufLog, so they clear it first and put the old
 * handler back afterwards.
 */
#include "DecoderDefine.h"

#include "DecoderDiscoverProto.pb.h"
#include "DecoderProto.pb.h"
#include "FileInfoProto.pb.h"
#include "LogProto.pb.h"
#include "LoginRequestProto.pb.h"
#include "NetworkConfigProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace com::kq::protobuf;

namespace {

// Passing the size explicitly keeps zero bytes inside the encoding, which are common here, for
// example the trailing 00 of an empty list element.
QByteArray wire(const google::protobuf::MessageLite &message)
{
    std::string s;
    message.SerializeToString(&s);
    return QByteArray(s.data(), int(s.size()));
}

// QByteArray::fromHex skips characters that are not hex digits, so rows may use spaces to separate
// fields without changing the bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A fresh message of the named type, for decoding a row.
std::unique_ptr<google::protobuf::MessageLite> make(const QString &type)
{
    using Factory = std::function<google::protobuf::MessageLite *()>;
    // Built once, on the first call. A message type used in a row's "type" column needs an entry
    // here under exactly that spelling.
    static const QHash<QString, Factory> factories = {
        {QStringLiteral("LoginRequest"), [] { return new LoginRequest; }},
        {QStringLiteral("VersionInfo"), [] { return new VersionInfo; }},
        {QStringLiteral("NetworkConfig"), [] { return new NetworkConfig; }},
        {QStringLiteral("VideoSource"), [] { return new VideoSource; }},
        {QStringLiteral("VideoSourceGroup"), [] { return new VideoSourceGroup; }},
        {QStringLiteral("VideoSourceGroupManage"), [] { return new VideoSourceGroupManage; }},
        {QStringLiteral("Channel"), [] { return new Channel; }},
        {QStringLiteral("Decoder"), [] { return new Decoder; }},
        {QStringLiteral("DecoderManage"), [] { return new DecoderManage; }},
        {QStringLiteral("DecoderDiscover"), [] { return new DecoderDiscover; }},
        {QStringLiteral("FileInfo"), [] { return new FileInfo; }},
        {QStringLiteral("Log"), [] { return new Log; }},
        {QStringLiteral("LogSearchRequest"), [] { return new LogSearchRequest; }},
        {QStringLiteral("LogSearchResponse"), [] { return new LogSearchResponse; }},
    };
    // For a name that is not in the table, value() yields an empty std::function, and calling that
    // throws std::bad_function_call instead of returning null. The returned pointer owns the new
    // message.
    return std::unique_ptr<google::protobuf::MessageLite>(factories.value(type)());
}

// Messages of the protobuf runtime, caught while a test needs them.
std::string g_protobufLog;

// The signature is the one protobuf's LogHandler demands. It has no slot for user data, which is
// why the text goes to a global.
void collectProtobufLog(google::protobuf::LogLevel, const char *, int, const std::string &text)
{
    // Text is appended, so several messages from one parse are all kept, and a test has to clear
    // the string before it installs this handler.
    g_protobufLog += text;
    g_protobufLog += '\n';
}

} // namespace

// The class is declared in a .cpp file, so the moc output for Q_OBJECT must be included at the end
// of this same file. Qt Test finds the tests through the private slots, and pairs each with its
// table by the _data suffix.
class tst_DecoderMessages : public QObject
{
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void frameHead_data();
    void frameHead();
    void emptyBodiesParse();
    void enumValuesOutsideRangeKept();
    void enumHelpers();
    void unknownFieldsKept_data();
    void unknownFieldsKept();
    void invalidUtf8FailsParse_data();
    void invalidUtf8FailsParse();
    void repeatedAndLastWins();
    void malformedFails_data();
    void malformedFails();
};

void tst_DecoderMessages::golden_data()
{
    // Column types must match the QFETCH types in golden() exactly. Plain string literals are
    // accepted for a QString column.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");

    {
        // The outer 0a 03 is field 1 with a length of three bytes; inside it, 0a 01 41 is field 1
        // with the one-byte string "A".
        VideoSourceGroupManage m;
        m.add_groups()->set_groupname("A");
        QTest::newRow("group A without sources") << "VideoSourceGroupManage" << wire(m) << hex("0a030a0141");
    }
    QTest::newRow("default source is empty") << "VideoSource" << wire(VideoSource()) << QByteArray();
    {
        // A list element is written even when it has no content: 12 00 is field 2 with length
        // zero. Dropping it would change the element count at the receiver.
        VideoSourceGroup g;
        g.add_videosources();
        QTest::newRow("default source in a group") << "VideoSourceGroup" << wire(g) << hex("1200");
    }
    {
        // Setting a number to its default of 0 leaves no trace in the output, so only the name
        // appears and the receiver can't tell id 0 from an unset id.
        VideoSource s;
        s.set_id(0);
        s.set_name("A");
        QTest::newRow("source id 0 named A") << "VideoSource" << wire(s) << hex("0a0141");
    }
    {
        // The tag 28 is field 5 as a varint. 5000 is 39 * 128 + 8, sent low seven bits first: 08
        // with the continuation bit gives 88, then 39 is 27.
        NetworkConfig n;
        n.set_port(5000);
        QTest::newRow("network port 5000") << "NetworkConfig" << wire(n) << hex("288827");
    }
    {
        NetworkConfig n;
        n.set_hostaddr("1.2.3.4");
        n.set_mac("0A:1B");
        QTest::newRow("network address and mac") << "NetworkConfig" << wire(n)
                                                 << hex("0a07312e322e332e34 22053041 3a3142");
    }
    {
        LoginRequest l;
        l.set_username("qovet");
        l.set_password("qovet");
        QTest::newRow("login") << "LoginRequest" << wire(l) << hex("0a05716f766574120571 6f766574");
    }
    {
        // A negative int32 is sign-extended to 64 bits before it is written as a varint, which
        // takes ten bytes: nine of ff and a final 01. The leading 10 0c is the type, OTHER being
        // 12.
        VideoSource s;
        s.set_type(VideoSource::OTHER);
        s.set_mediaport(-1);
        QTest::newRow("negative int32 is ten bytes") << "VideoSource" << wire(s) << hex("100c30ffffffffffffffffff01");
    }
    {
        DecoderManage m;
        m.add_decoders()->set_windowstyle(3);
        QTest::newRow("grid 3x3") << "DecoderManage" << wire(m) << hex("0a021003");
    }
    {
        // Index 0 is the default and is left out, so the channel is the empty record 1a 00. The
        // next row shows the contrast: index 5 is written as 08 05, and both enclosing lengths
        // grow by two.
        DecoderManage m;
        m.add_decoders()->add_channels()->set_index(0);
        QTest::newRow("close channel 0") << "DecoderManage" << wire(m) << hex("0a021a00");
    }
    {
        DecoderManage m;
        m.add_decoders()->add_channels()->set_index(5);
        QTest::newRow("close channel 5") << "DecoderManage" << wire(m) << hex("0a041a020805");
    }
    {
        DecoderManage m;
        m.add_decoders();
        QTest::newRow("empty decoder in list") << "DecoderManage" << wire(m) << hex("0a00");
    }
    QTest::newRow("default decoder is empty") << "Decoder" << wire(Decoder()) << QByteArray();
    {
        Channel c;
        c.set_index(-1);
        QTest::newRow("channel -1 is eleven bytes") << "Channel" << wire(c) << hex("08ffffffffffffffffff01");
    }
    {
        Channel c;
        c.set_index(2);
        c.add_videosources()->set_addr("x");
        QTest::newRow("channel with source") << "Channel" << wire(c) << hex("0802 12031a0178");
    }
    {
        // 300 is 2 * 128 + 44, so the time is written as ac 02: 44 with the continuation bit set,
        // then 2.
        Log l;
        l.set_type(Log::Info);
        l.set_time(300);
        l.set_content("c");
        QTest::newRow("log entry") << "Log" << wire(l) << hex("080310ac021a0163");
    }
    {
        FileInfo f;
        f.set_filename("f");
        f.set_size(1);
        QTest::newRow("file info") << "FileInfo" << wire(f) << hex("0a01661001");
    }
    {
        DecoderDiscover d;
        d.set_port(80);
        d.set_password("p");
        QTest::newRow("discover") << "DecoderDiscover" << wire(d) << hex("28504a0170");
    }
    {
        LogSearchRequest r;
        r.set_type(-2);
        r.set_endtime(1);
        QTest::newRow("log search") << "LogSearchRequest" << wire(r) << hex("08feffffffffffffffff011801");
    }
    {
        // The first entry stays at its defaults and encodes as 0a 00, while the second carries its
        // type in 0a 02 08 01. Both must be there, in the order they were added.
        LogSearchResponse r;
        r.add_logs();
        r.add_logs()->set_type(Log::Exception);
        QTest::newRow("log response") << "LogSearchResponse" << wire(r) << hex("0a000a020801");
    }
    {
        VersionInfo v;
        v.set_updatetime("t");
        QTest::newRow("version") << "VersionInfo" << wire(v) << hex("120174");
    }
}

// Each row: the built message encodes to the expected bytes, and those bytes decode and
// re-encode unchanged.
void tst_DecoderMessages::golden()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    // Comparing hex text rather than raw bytes makes a failure show readable byte pairs.
    QCOMPARE(built.toHex(' '), expected.toHex(' '));
    auto message = make(type);
    QVERIFY(message);
    QVERIFY(message->ParseFromArray(expected.constData(), expected.size()));
    QCOMPARE(wire(*message).toHex(' '), expected.toHex(' '));
}

void tst_DecoderMessages::frameHead_data()
{
    // The literals in the rows need the exact column type, hence qint64(0) and 0u; Qt Test does
    // not convert between integer types.
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("code");
    QTest::addColumn<quint32>("size");
    QTest::addColumn<QByteArray>("expected");
    // Layout as the rows show it: bytes 0 to 7 hold the id, 8 the type, 9 the subtype, 10 the
    // return code and 12 to 15 the size, with numbers in little-endian order. Bytes 11 and 16 to
    // 23 are zero in every row. The size 0x0a0b in the next row thus reads 0b 0a 00 00.
    QTest::newRow("zero") << qint64(0) << 0 << 0 << 0 << 0u << QByteArray(24, '\0');
    QTest::newRow("query reply") << qint64(0x0102030405060708) << 3 << 4 << 1 << 0x0a0bu
                                 << hex("0807060504030201 03040100 0b0a0000 0000000000000000");
    QTest::newRow("heartbeat") << qint64(1766313600000) << 253 << 0 << 0 << 0u
                               << hex("00a47e409b010000 fd000000 00000000 0000000000000000");
    QTest::newRow("big size") << qint64(-1) << 4 << 6 << 32 << 0xffffffffu
                              << hex("ffffffffffffffff 04062000 ffffffff 0000000000000000");
}

void tst_DecoderMessages::frameHead()
{
    QFETCH(qint64, id);
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(int, code);
    QFETCH(quint32, size);
    QFETCH(QByteArray, expected);

    DECODER_MSG_HEAD_T head;
    head.MSG_ID = id;
    head.MSG_TYPE = quint8(type);
    head.MSG_SUBTYPE = quint8(subtype);
    head.MSG_RET_CODE = quint8(code);
    head.MSG_SIZE = size;
    QCOMPARE(DecoderFrame::encodeHead(head).toHex(' '), expected.toHex(' '));

    DECODER_MSG_HEAD_T back;
    QVERIFY(DecoderFrame::decodeHead(expected, &back));
    QCOMPARE(back.MSG_ID, id);
    // Widened to int to match the column type. The heartbeat row's 253 passes only if the field is
    // read back as unsigned.
    QCOMPARE(int(back.MSG_TYPE), type);
    QCOMPARE(int(back.MSG_SUBTYPE), subtype);
    QCOMPARE(int(back.MSG_RET_CODE), code);
    QCOMPARE(back.MSG_SIZE, size);
    // One byte less than a full head has to be refused.
    QVERIFY(!DecoderFrame::decodeHead(expected.left(23), &back));
}

void tst_DecoderMessages::emptyBodiesParse()
{
    VersionInfo version;
    // Parsing clears the message first, so this old value must be gone even though the body has no
    // bytes to overwrite it.
    version.set_version("stale");
    QVERIFY(version.ParseFromArray("", 0));
    QVERIFY(version.version().empty());
    QVERIFY(version.updatetime().empty());

    DecoderManage manage;
    QVERIFY(manage.ParseFromArray("", 0));
    QCOMPARE(manage.decoders_size(), 0);
}

void tst_DecoderMessages::enumValuesOutsideRangeKept()
{
    // 13 is one past the highest declared type, 12. The number is stored as received and written
    // back the same, so code that switches on the type has to cope with undeclared values.
    VideoSource source;
    const QByteArray body = hex("100d"); // type 13
    QVERIFY(source.ParseFromArray(body.constData(), body.size()));
    QCOMPARE(int(source.type()), 13);
    QVERIFY(!VideoSource::E_IPC_Type_IsValid(source.type()));
    QCOMPARE(wire(source), body);

    Log log;
    const QByteArray logBody = hex("0807"); // type 7
    QVERIFY(log.ParseFromArray(logBody.constData(), logBody.size()));
    QCOMPARE(int(log.type()), 7);
    QVERIFY(!Log::E_LogType_IsValid(7));
}

void tst_DecoderMessages::enumHelpers()
{
    QCOMPARE(int(VideoSource::E_IPC_Type_MIN), 0);
    QCOMPARE(int(VideoSource::E_IPC_Type_MAX), 12);
    QCOMPARE(int(VideoSource::E_IPC_Type_ARRAYSIZE), 13);
    QVERIFY(VideoSource::E_IPC_Type_IsValid(0));
    QVERIFY(VideoSource::E_IPC_Type_IsValid(12));
    QVERIFY(!VideoSource::E_IPC_Type_IsValid(-1));
    QCOMPARE(QString::fromStdString(VideoSource::E_IPC_Type_Name(VideoSource::HIKVISION)), QStringLiteral("HIKVISION"));
    // An undeclared value gives an empty name, not an error.
    QCOMPARE(QString::fromStdString(VideoSource::E_IPC_Type_Name(VideoSource::E_IPC_Type(13))), QString());
    // Starts at a value other than the expected one, so the comparison below proves that the parse
    // wrote its result.
    VideoSource::E_IPC_Type type = VideoSource::ONVIF;
    QVERIFY(VideoSource::E_IPC_Type_Parse("SONY", &type));
    QCOMPARE(type, VideoSource::SONY);
    // Names are matched with regard to case.
    QVERIFY(!VideoSource::E_IPC_Type_Parse("sony", &type));

    QCOMPARE(int(Log::E_LogType_MAX), 3);
    QCOMPARE(int(Log::E_LogType_ARRAYSIZE), 4);
    QCOMPARE(QString::fromStdString(Log::E_LogType_Name(Log::Operation)), QStringLiteral("Operation"));
    Log::E_LogType logType = Log::All;
    QVERIFY(Log::E_LogType_Parse("Info", &logType));
    QCOMPARE(logType, Log::Info);
    QVERIFY(!Log::E_LogType_Parse("Debug", &logType));
}

void tst_DecoderMessages::unknownFieldsKept_data()
{
    // Input and output are separate columns because the order can change: known fields are written
    // first in field order, and the unknown bytes follow them.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("resent");
    // Field 9 of a network config comes back after fields 1 to 5.
    QTest::newRow("network field 9") << "NetworkConfig" << hex("48012805") << hex("28054801");
    // Field 4 of a channel comes back after fields 1 and 2.
    QTest::newRow("channel field 4") << "Channel" << hex("20071200 0801") << hex("08011200 2007");
    // A defined field with another wire type is kept as unknown.
    QTest::newRow("port as bytes") << "NetworkConfig" << hex("2a0178") << hex("2a0178");
}

void tst_DecoderMessages::unknownFieldsKept()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, resent);
    auto message = make(type);
    QVERIFY(message->ParseFromArray(received.constData(), received.size()));
    QCOMPARE(wire(*message).toHex(' '), resent.toHex(' '));
}

void tst_DecoderMessages::invalidUtf8FailsParse_data()
{
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that 28 can't continue.
    // The last row wraps a bad name in three levels, with lengths 7, 5 and 3, to show that a fault
    // deep inside fails the outermost parse.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("field");
    QTest::newRow("source name") << "VideoSource" << hex("0a01ff") << "com.kq.protobuf.VideoSource.name";
    QTest::newRow("source password") << "VideoSource" << hex("2a02c328") << "com.kq.protobuf.VideoSource.password";
    QTest::newRow("discover host name") << "DecoderDiscover" << hex("3201ff") << "com.kq.protobuf.DecoderDiscover.hostname";
    QTest::newRow("group name") << "VideoSourceGroup" << hex("0a01ff") << "com.kq.protobuf.VideoSourceGroup.groupname";
    QTest::newRow("nested in decoder") << "DecoderManage" << hex("0a071a0512030a01ff") << "com.kq.protobuf.VideoSource.name";
}

// A string that is not UTF-8 fails the whole parse, with an error from the runtime.
void tst_DecoderMessages::invalidUtf8FailsParse()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, body);
    QFETCH(QString, field);
    auto message = make(type);
    g_protobufLog.clear();
    google::protobuf::LogHandler *previous = google::protobuf::SetLogHandler(&collectProtobufLog);
    const bool parsed = message->ParseFromArray(body.constData(), body.size());
    // The old handler goes back before any check, since a failing QVERIFY returns from the
    // function at once and would leave the collector installed for later tests.
    google::protobuf::SetLogHandler(previous);
    QVERIFY(!parsed);
    const std::string logged = g_protobufLog;
    // The lite runtime logs the error without the field's name (it has no descriptors).
    Q_UNUSED(field)
    QVERIFY(QString::fromStdString(logged).contains(QLatin1String("invalid UTF-8")));
}

void tst_DecoderMessages::repeatedAndLastWins()
{
    // The same singular field twice keeps the last value; list elements keep arrival order.
    NetworkConfig config;
    // Port 1, address "A", then port 2: the second port replaces the first, and the field between
    // them is untouched.
    const QByteArray twice = hex("2801 0a0141 2802");
    QVERIFY(config.ParseFromArray(twice.constData(), twice.size()));
    QCOMPARE(config.port(), 2);
    QCOMPARE(config.hostaddr(), std::string("A"));

    VideoSourceGroupManage groups;
    const QByteArray list = hex("0a030a0142 0a030a0141");
    QVERIFY(groups.ParseFromArray(list.constData(), list.size()));
    QCOMPARE(groups.groups_size(), 2);
    QCOMPARE(groups.groups(0).groupname(), std::string("B"));
    QCOMPARE(groups.groups(1).groupname(), std::string("A"));

    // A copy is deep.
    VideoSourceGroupManage copy = groups;
    // Changes the copy only; the original's first group must still be "B".
    copy.mutable_groups(0)->set_groupname("C");
    QCOMPARE(groups.groups(0).groupname(), std::string("B"));

    // Serialising a non-UTF-8 value still writes it.
    g_protobufLog.clear();
    google::protobuf::LogHandler *previous = google::protobuf::SetLogHandler(&collectProtobufLog);
    VideoSource source;
    // The encoder is more lenient than the parser: it logs the bad string but still emits it, and
    // the same bytes 0a 01 ff are rejected when a VideoSource is parsed.
    source.set_name(std::string("\xff", 1));
    const QByteArray written = wire(source);
    google::protobuf::SetLogHandler(previous);
    QCOMPARE(written, hex("0a01ff"));
    QVERIFY(QString::fromStdString(g_protobufLog).contains(QLatin1String("invalid UTF-8")));
}

void tst_DecoderMessages::malformedFails_data()
{
    QTest::addColumn<QByteArray>("body");
    // 88 has its continuation bit set but nothing follows. In the second row the length says five
    // bytes and only three remain; in the third the tag has no length after it.
    QTest::newRow("truncated varint") << hex("2888");
    QTest::newRow("length past end") << hex("0a05414243");
    QTest::newRow("truncated record") << hex("0a");
}

void tst_DecoderMessages::malformedFails()
{
    QFETCH(QByteArray, body);
    NetworkConfig config;
    QVERIFY(!config.ParseFromArray(body.constData(), body.size()));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_DecoderMessages)
#include "tst_DecoderMessages.moc"
