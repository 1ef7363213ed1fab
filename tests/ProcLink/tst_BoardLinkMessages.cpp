/*
 * Checks that protobuf messages serialize to exact byte sequences and that such bytes parse back
 * to the same values. Hand-written hex strings are the reference, so a changed number of a field
 * used here fails the comparison even when writing and parsing still agree with each other. Two
 * helpers bring a serialized message and the hex text to the same byte array type, and the test
 * slots compare the two or hand the bytes to a parser.
 */
#include "ProtoImageManger.pb.h"
#include "ProtoLogin.pb.h"

#include <QtTest>

#include <string>

using com::kq::protobuf::ImageGroupMange;
using com::kq::protobuf::ImageIndex;
using com::kq::protobuf::ProtoLogin;
using com::kq::protobuf::ProtoVersion;

namespace {

QByteArray toBytes(const google::protobuf::MessageLite &message)
{
    // The length is passed on because serialized data may hold zero bytes, where a plain C string
    // would end.
    const std::string bytes = message.SerializeAsString();
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', QByteArray()));
}

} // namespace

// The board-link schema: exact wire bytes of the messages the link sends, and proto3 rules.
class tst_BoardLinkMessages : public QObject
{
    Q_OBJECT

private slots:
    void imageIndexEncoding_data();
    void imageIndexEncoding();
    void imageIndexDefaultsAreEmpty();
    void imageIndexAbsentFieldsParseAsDefaults();
    void loginEncoding();
    void unknownFieldsSurviveRoundTrip();
    void invalidUtf8FailsToParse();
};

// Each key byte is the field number times 8 plus the wire type: 0x20 is field 4 as a varint, and
// the 80 0F after it is 0 + 15 * 128 = 1920. Fields at zero are not written, so size 0 and plan 0
// add no bytes.
void tst_BoardLinkMessages::imageIndexEncoding_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("plan");
    QTest::addColumn<QByteArray>("expected");

    // group is already 1-based here, as the link fills it.
    QTest::newRow("download group 0 screen 2 output 5")
        << 0 << 2 << 5 << 1 << 0 << hex("08 01 18 02 20 80 0F 28 B8 08 30 05 38 01");
    QTest::newRow("upload group 1 screen 0 output 3, 245760 bytes")
        << 245760 << 0 << 3 << 2 << 0 << hex("08 01 10 80 80 0F 20 80 0F 28 B8 08 30 03 38 02");
    QTest::newRow("plan 1 is written")
        << 0 << 0 << 0 << 1 << 1 << hex("08 01 20 80 0F 28 B8 08 38 01 40 01");
    // A negative value is sign-extended to 64 bits before encoding, and 64 bits at 7 per byte need
    // ten bytes.
    QTest::newRow("negative size takes ten bytes")
        << -1 << 0 << 0 << 1 << 0 << hex("08 01 10 FF FF FF FF FF FF FF FF FF 01 20 80 0F 28 B8 08 38 01");
}

void tst_BoardLinkMessages::imageIndexEncoding()
{
    QFETCH(int, size);
    QFETCH(int, screen);
    QFETCH(int, output);
    QFETCH(int, group);
    QFETCH(int, plan);
    QFETCH(QByteArray, expected);

    ImageIndex index;
    index.set_valid(true);
    index.set_size(size);
    index.set_screen(screen);
    index.set_width(1920);
    index.set_height(1080);
    index.set_output(output);
    index.set_group(group);
    index.set_plan(plan);
    // Both sides are compared as spaced hex so that a failure prints readable bytes.
    QCOMPARE(toBytes(index).toHex(' '), expected.toHex(' '));
    QCOMPARE(static_cast<int>(index.ByteSizeLong()), expected.size());

    ImageIndex parsed;
    QVERIFY(parsed.ParseFromArray(expected.constData(), expected.size()));
    QCOMPARE(parsed.valid(), true);
    QCOMPARE(parsed.size(), size);
    QCOMPARE(parsed.screen(), screen);
    QCOMPARE(parsed.width(), 1920);
    QCOMPARE(parsed.height(), 1080);
    QCOMPARE(parsed.output(), output);
    QCOMPARE(parsed.group(), group);
    QCOMPARE(parsed.plan(), plan);
}

void tst_BoardLinkMessages::imageIndexDefaultsAreEmpty()
{
    QCOMPARE(toBytes(ImageIndex()).size(), 0);
    QCOMPARE(toBytes(ProtoLogin()).size(), 0);
    QCOMPARE(toBytes(ImageGroupMange()).size(), 0);
}

void tst_BoardLinkMessages::imageIndexAbsentFieldsParseAsDefaults()
{
    // Only screen (3) and output (6).
    const QByteArray bytes = hex("18 04 30 07");
    ImageIndex index;
    QVERIFY(index.ParseFromArray(bytes.constData(), bytes.size()));
    QCOMPARE(index.valid(), false);
    QCOMPARE(index.size(), 0);
    QCOMPARE(index.screen(), 4);
    QCOMPARE(index.width(), 0);
    QCOMPARE(index.output(), 7);
    QCOMPARE(index.group(), 0);

    // An empty buffer is a valid message with all fields at their defaults, so parsing it
    // succeeds.
    ProtoVersion version;
    QVERIFY(version.ParseFromArray("", 0));
    QVERIFY(version.version().empty());
    QVERIFY(version.updatetime().empty());
}

void tst_BoardLinkMessages::loginEncoding()
{
    // 0A and 12 are the keys of fields 1 and 2 with wire type 2; a length byte (05, 02) and the
    // text follow each.
    ProtoLogin login;
    login.set_username("kiosk");
    login.set_password("pw");
    QCOMPARE(toBytes(login).toHex(' '), hex("0A 05 6B 69 6F 73 6B 12 02 70 77").toHex(' '));
}

void tst_BoardLinkMessages::unknownFieldsSurviveRoundTrip()
{
    // Field 9 (varint 5) is not in the schema.
    const QByteArray bytes = hex("08 01 48 05");
    // Key 48 is 9 * 8 + 0. The parser keeps the field and serializing writes it out again, so data
    // from a newer schema is not lost.
    ImageIndex index;
    QVERIFY(index.ParseFromArray(bytes.constData(), bytes.size()));
    QCOMPARE(index.valid(), true);
    QCOMPARE(toBytes(index).toHex(' '), bytes.toHex(' '));
}

void tst_BoardLinkMessages::invalidUtf8FailsToParse()
{
    // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte. A proto3 string must be
    // valid UTF-8, so the whole parse fails.
    const QByteArray bytes = hex("0A 02 C3 28");
    ProtoLogin login;
    QVERIFY(!login.ParseFromArray(bytes.constData(), bytes.size()));
}

QTEST_GUILESS_MAIN(tst_BoardLinkMessages)
#include "tst_BoardLinkMessages.moc"
