/*
 * Checks the conversions from Common.h between text and scaled decimals, integers and hex bytes,
 * along with its small string and character helpers. Table-driven slots run one conversion per
 * row; the others call the functions directly on local buffers. Numbers share two reserved markers
 * per type: absent stands for empty text, invalid for text that can't be converted. Writing
 * mirrors this, with absent giving an empty string and invalid being refused. Several checks feed
 * the output of one direction into the other, so a change to either side has to keep the pair in
 * step.
 */
#include "Common.h"

#include <QtTest>

#include <cstring>

class tst_EdidCommon : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the _data slot fills the table first, then its partner runs
    // once per row. Renaming one without the other breaks the pairing.
    void textToDecimal_data();
    void textToDecimal();
    void decimalToText_data();
    void decimalToText();
    void decimalToTextMarkers();
    void textToInteger_data();
    void textToInteger();
    void integerToText();
    void hexToData_data();
    void hexToData();
    void dataToHex();
    void trimAndUpper();
    void characterClasses();
};

void tst_EdidCommon::textToDecimal_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("decimals");
    // Qt Test matches the type of each streamed value with its column, hence the LL suffix on the
    // literals below.
    QTest::addColumn<qlonglong>("value");

    // The value is the number times ten to the power of decimals: 2.5 with 3 decimals is 2.5 *
    // 1000 = 2500.
    QTest::newRow("2.5") << QByteArray("2.5") << 3 << 2500LL;
    // Surplus digits are dropped, not rounded: -1.23456 gives -1234, where rounding would give
    // -1235.
    QTest::newRow("spaces and truncated fraction") << QByteArray(" -1.23456 ") << 3 << -1234LL;
    QTest::newRow("trailing point") << QByteArray("5.") << 3 << 5000LL;
    QTest::newRow("empty is absent") << QByteArray("") << 3 << DecimalAbsent;
    QTest::newRow("spaces are absent") << QByteArray("   ") << 3 << DecimalAbsent;
    QTest::newRow("comma") << QByteArray("1,5") << 3 << DecimalInvalid;
    QTest::newRow("inner space") << QByteArray("1 5") << 3 << DecimalInvalid;
    QTest::newRow("fraction below resolution") << QByteArray("0.0005") << 3 << 0LL;
    QTest::newRow("lone minus") << QByteArray("-") << 3 << DecimalInvalid;
    QTest::newRow("lone point") << QByteArray(".") << 3 << DecimalInvalid;
    QTest::newRow("plus point five") << QByteArray("+.5") << 1 << 5LL;
    // With no decimals kept, ".5" has no whole digit to give a value, so it is invalid rather than
    // 0. "7.9" below still has its 7.
    QTest::newRow("point digits without decimals") << QByteArray(".5") << 0 << DecimalInvalid;
    QTest::newRow("fraction ignored without decimals") << QByteArray("7.9") << 0 << 7LL;
    QTest::newRow("letters") << QByteArray("12a") << 3 << DecimalInvalid;
    QTest::newRow("largest") << QByteArray("9223372036854775806") << 0 << 9223372036854775806LL;
    QTest::newRow("overflow in digits") << QByteArray("9223372036854775808") << 0 << DecimalInvalid;
    QTest::newRow("overflow in long digits") << QByteArray("99999999999999999999999") << 0 << DecimalInvalid;
    // The digits alone fit 64 bits, but multiplying by 10000 gives about 9.2e19, above the limit
    // of about 9.2e18. Overflow has to be caught in the scaling step too.
    QTest::newRow("overflow by scaling") << QByteArray("9223372036854775") << 4 << DecimalInvalid;
    QTest::newRow("negative overflow") << QByteArray("-9223372036854775808") << 0 << DecimalInvalid;
    // Ten to the power of 40 exceeds 64 bits, so even the digit 1 can't be scaled.
    QTest::newRow("huge decimals") << QByteArray("1") << 40 << DecimalInvalid;
}

void tst_EdidCommon::textToDecimal()
{
    QFETCH(QByteArray, text);
    QFETCH(int, decimals);
    QFETCH(qlonglong, value);
    QCOMPARE(TextToDecimal(text.constData(), decimals), static_cast<long long>(value));
}

void tst_EdidCommon::decimalToText_data()
{
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("2.500") << 2500LL << 10 << 3 << QByteArray("2.500");
    // The length limit counts characters, point included, and cuts without rounding: "2.500"
    // becomes "2.50".
    QTest::newRow("cut to 4") << 2500LL << 4 << 3 << QByteArray("2.50");
    // Two characters of "6.000" would be "6."; a point left at the end is dropped as well.
    QTest::newRow("cut before point") << 6000LL << 2 << 3 << QByteArray("6");
    QTest::newRow("small negative") << -5LL << 10 << 3 << QByteArray("-0.005");
    QTest::newRow("zero") << 0LL << 10 << 2 << QByteArray("0.00");
    QTest::newRow("integer") << 1234LL << 10 << 0 << QByteArray("1234");
    QTest::newRow("largest") << 9223372036854775807LL << 255 << 3 << QByteArray("9223372036854775.807");
    // The number just above the invalid marker is still an ordinary value and must be written in
    // full.
    QTest::newRow("smallest number") << (DecimalInvalid + 1) << 255 << 0 << QByteArray("-9223372036854775806");
}

void tst_EdidCommon::decimalToText()
{
    QFETCH(qlonglong, value);
    QFETCH(int, maxLength);
    QFETCH(int, decimals);
    QFETCH(QByteArray, text);
    char buffer[256];
    // The longest maxLength in the table is 255, which leaves room for the terminator in the 256
    // bytes.
    QVERIFY(DecimalToText(value, maxLength, decimals, buffer, sizeof buffer));
    QCOMPARE(QByteArray(buffer), text);
    // Every text written reads back to the same value when it was not cut.
    if (maxLength >= 255)
        QCOMPARE(TextToDecimal(buffer, decimals), static_cast<long long>(value));
}

void tst_EdidCommon::decimalToTextMarkers()
{
    // The preset text shows that a refused value leaves the buffer as it was.
    char buffer[256] = "untouched";
    QVERIFY(!DecimalToText(DecimalInvalid, 10, 3, buffer, sizeof buffer));
    QCOMPARE(QByteArray(buffer), QByteArray("untouched"));
    QVERIFY(DecimalToText(DecimalAbsent, 10, 3, buffer, sizeof buffer));
    QCOMPARE(QByteArray(buffer), QByteArray(""));
    // A short buffer holds what fits and stays terminated.
    char small[4];
    // Here the buffer is the tighter limit: 4 bytes hold three digits and the terminator. The cut
    // still counts as success, so the return value doesn't tell a caller that digits were lost.
    QVERIFY(DecimalToText(123456, 100, 0, small, sizeof small));
    QCOMPARE(QByteArray(small), QByteArray("123"));
}

void tst_EdidCommon::textToInteger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << QByteArray("1920") << 1920;
    QTest::newRow("spaces and sign") << QByteArray("  -42 ") << -42;
    QTest::newRow("ignored fraction") << QByteArray("60.94") << 60;
    QTest::newRow("empty") << QByteArray("") << IntegerAbsent;
    // A whole digit must come before the point, as with decimals when none are kept.
    QTest::newRow("point first") << QByteArray(".5") << IntegerInvalid;
    QTest::newRow("lone sign") << QByteArray("+") << IntegerInvalid;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("overflow") << QByteArray("2147483648") << IntegerInvalid;
    QTest::newRow("long overflow") << QByteArray("99999999999999999999") << IntegerInvalid;
    // This number fits an int but is still refused, so such input can't come back as an ordinary
    // value.
    QTest::newRow("marker value") << QByteArray("-2147483648") << IntegerInvalid;
    QTest::newRow("smallest number") << QByteArray("-2147483646") << -2147483646;
    QTest::newRow("garbage") << QByteArray("12x") << IntegerInvalid;
}

void tst_EdidCommon::textToInteger()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(TextToInteger(text.constData()), value);
}

void tst_EdidCommon::integerToText()
{
    char buffer[256] = "untouched";
    QVERIFY(!IntegerToText(IntegerInvalid, buffer, sizeof buffer));
    QCOMPARE(QByteArray(buffer), QByteArray("untouched"));
    QVERIFY(IntegerToText(IntegerAbsent, buffer, sizeof buffer));
    QCOMPARE(QByteArray(buffer), QByteArray(""));
    QVERIFY(IntegerToText(-768, buffer, sizeof buffer));
    QCOMPARE(QByteArray(buffer), QByteArray("-768"));
}

void tst_EdidCommon::hexToData_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("spaces around") << QByteArray("  0a1B ") << false << true << QByteArray("\x0a\x1b", 2);
    // Reversing swaps whole bytes, not digits: the pair 0a goes to the last byte and 1B to the
    // first.
    QTest::newRow("reversed") << QByteArray("  0a1B ") << true << true << QByteArray("\x1b\x0a", 2);
    QTest::newRow("too short") << QByteArray("0a1") << false << false << QByteArray();
    // Spaces are skipped around the text only; between the digits they make it invalid.
    QTest::newRow("separator") << QByteArray("0a 1b") << false << false << QByteArray();
    QTest::newRow("too long") << QByteArray("0a1b2c") << false << false << QByteArray();
    QTest::newRow("not hex") << QByteArray("0g1b") << false << false << QByteArray();
}

void tst_EdidCommon::hexToData()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, reversed);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    unsigned char data[2] = {0, 0};
    QCOMPARE(HexToData(text.constData(), data, 2, reversed), ok);
    // A null target only validates the text, and must give the same answer as the converting call.
    QCOMPARE(HexToData(text.constData(), nullptr, 2, reversed), ok);
    if (ok)
        QCOMPARE(QByteArray(reinterpret_cast<char *>(data), 2), bytes);
}

void tst_EdidCommon::dataToHex()
{
    const unsigned char data[3] = {0x00, 0xAB, 0x7F};
    // Two digits for each of the 3 bytes, plus the terminator.
    char text[7];
    QVERIFY(DataToHex(data, 3, text, false));
    QCOMPARE(QByteArray(text), QByteArray("00AB7F"));
    QVERIFY(DataToHex(data, 3, text, true));
    QCOMPARE(QByteArray(text), QByteArray("7FAB00"));
    unsigned char back[3];
    // The text still holds the reversed digits 7FAB00, so reading it reversed must restore the
    // original order.
    QVERIFY(HexToData(text, back, 3, true));
    QCOMPARE(memcmp(back, data, 3), 0);
}

void tst_EdidCommon::trimAndUpper()
{
    // A writable array is needed because Trim and ToUpper change the text in place.
    char text[] = "  ab c1  ";
    QVERIFY(Trim(text));
    QCOMPARE(QByteArray(text), QByteArray("ab c1"));
    QVERIFY(ToUpper(text));
    QCOMPARE(QByteArray(text), QByteArray("AB C1"));
    char spaces[] = "   ";
    QVERIFY(Trim(spaces));
    QCOMPARE(QByteArray(spaces), QByteArray(""));
    QCOMPARE(QByteArray(Dash()), QByteArray("-"));
}

void tst_EdidCommon::characterClasses()
{
    QVERIFY(IsHexDigit('f') && IsHexDigit('F') && !IsHexDigit('g'));
    // Only the blank is checked as a space; a tab must not count as one.
    QVERIFY(IsSpace(' ') && !IsSpace('\t'));
    QVERIFY(IsUpper('Z') && !IsUpper('z') && IsLower('a'));
    // The round trip covers all 16 digit values without fixing the letter case ValueToHex writes.
    for (int value = 0; value < 16; value++)
        QCOMPARE(HexToValue(ValueToHex(value)), value);
}

// No application object is created, as these tests need no event loop. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_EdidCommon)
#include "tst_EdidCommon.moc"
