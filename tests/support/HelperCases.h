/*
 * Supplies shared test tables and checks for text, number, byte and file utilities, so that
 * different classes can be held to the same behaviour. A data function fills the table of the
 * running test, and a template then reads one row by column name and compares the result of a
 * static function of the class it is given. Column names and types must therefore agree between
 * the two. Some tables serve several functions, either through a column that names the function or
 * by being used for both directions of a conversion. The last two templates need no table and
 * prepare their own input.
 */
#pragma once

// Shared cases for the Helper utilities. Every library that carries a Helper
// class with these static functions runs the same rows: in a QtTest class,
//     void isIP_data() { HelperCases::isIP_data(); }
//     void isIP() { HelperCases::isIP<MyHelper>(); }
// Each *_data() fills the current data table, each template checks one row.

#include <QBitArray>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

namespace HelperCases {

// Character i sets bit i, counted from the left: "101" sets bits 0 and 2. Anything other than '1'
// gives a cleared bit.
inline QBitArray bitsFromText(const char *text)
{
    const QByteArray t(text);
    QBitArray bits(t.size());
    for (int i = 0; i < t.size(); ++i)
        bits.setBit(i, t.at(i) == '1');
    return bits;
}

// Four numbers from 0 to 255 with one to three digits each, leading zeros allowed. The whole text
// has to match.
inline void isIP_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("plain") << "192.168.1.200" << true;
    QTest::newRow("zeros") << "0.0.0.0" << true;
    QTest::newRow("top") << "255.255.255.255" << true;
    QTest::newRow("leading-zero-octet") << "010.1.1.1" << true;
    QTest::newRow("three-digit-zeros") << "001.002.003.004" << true;
    QTest::newRow("octet-256") << "192.168.1.256" << false;
    QTest::newRow("three-numbers") << "192.168.1" << false;
    QTest::newRow("five-numbers") << "1.2.3.4.5" << false;
    QTest::newRow("leading-blank") << " 192.168.1.1" << false;
    QTest::newRow("trailing-blank") << "192.168.1.1 " << false;
    QTest::newRow("four-digits") << "1000.1.1.1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "a.b.c.d" << false;
    // Catches a regular expression that ends in "$", which also matches before a final newline.
    QTest::newRow("trailing-newline") << "1.2.3.4\n" << false;
}

template<class H>
void isIP()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(H::isIP(text), expected);
}

// Six pairs of hex digits in either case. Colon, dash and comma are accepted as separators and may
// be mixed within one address, but a dot is not.
inline void isMAC_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("colons") << "00:1A:2B:3C:4D:5E" << true;
    QTest::newRow("mixed-separators") << "00-1A,2b:3C-4d:5E" << true;
    QTest::newRow("five-pairs") << "00:1A:2B:3C:4D" << false;
    QTest::newRow("missing-separator") << "00:1A:2B:3C:4D5E" << false;
    QTest::newRow("not-hex") << "00:1A:2B:3C:4D:5G" << false;
    QTest::newRow("dot-separator") << "00.1A.2B.3C.4D.5E" << false;
    QTest::newRow("empty") << "" << false;
}

template<class H>
void isMAC()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(H::isMAC(text), expected);
}

inline void isLanIP_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("10/8") << "10.255.0.1" << true;
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("172.16-low") << "172.16.0.0" << true;
    QTest::newRow("172.31-top") << "172.31.255.255" << true;
    QTest::newRow("172.32") << "172.32.0.0" << false;
    QTest::newRow("172.15") << "172.15.255.255" << false;
    QTest::newRow("192.168") << "192.168.7.9" << true;
    QTest::newRow("192.169") << "192.169.0.1" << false;
    QTest::newRow("224/8") << "224.0.0.251" << true;
    // Of the multicast addresses, those starting with 224 count as local, but 225 does not.
    QTest::newRow("225") << "225.0.0.1" << false;
    QTest::newRow("broadcast") << "255.255.255.255" << true;
    QTest::newRow("link-local") << "169.254.1.1" << false;
    QTest::newRow("public") << "8.8.8.8" << false;
    QTest::newRow("not-an-address") << "hello" << false;
    QTest::newRow("ipv6") << "::1" << false;
}

template<class H>
void isLanIP()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(H::isLanIP(text), expected);
}

// Both cases of the letters are valid digits. Other characters give -1, because 0 is already the
// value of '0'.
inline void ConvertHexChar_data()
{
    QTest::addColumn<char>("c");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << '0' << 0;
    QTest::newRow("9") << '9' << 9;
    QTest::newRow("a") << 'a' << 10;
    QTest::newRow("F") << 'F' << 15;
    QTest::newRow("g") << 'g' << -1;
    QTest::newRow("blank") << ' ' << -1;
}

template<class H>
void ConvertHexChar()
{
    QFETCH(char, c);
    QFETCH(int, expected);
    // Converted to int so that the class may return a smaller type such as char, and a failure
    // prints a number.
    QCOMPARE(int(H::ConvertHexChar(c)), expected);
}

// Digits are read in pairs, with blanks allowed before a pair but not inside it. Reading stops at
// the first pair that is not hex and keeps the bytes so far: "94 G1 22" gives just 94, and the 22
// is not reached. A single digit left at the end is dropped.
inline void HexStrToByteArray_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("four-bytes") << "94 3F FF FF" << QByteArray::fromHex("943fffff");
    QTest::newRow("odd-tail") << "94 3" << QByteArray::fromHex("94");
    QTest::newRow("bad-pair-stops") << "94 G1 22" << QByteArray::fromHex("94");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("leading-blanks") << "  0a" << QByteArray::fromHex("0a");
    QTest::newRow("blank-inside-pair") << "0 a" << QByteArray();
    QTest::newRow("no-blanks") << "0102aBcD" << QByteArray::fromHex("0102abcd");
    // The second pair starts with a wide character, so it ends the conversion just as a bad digit
    // would.
    QTest::newRow("wide-char") << QString::fromUtf8("01中2") << QByteArray::fromHex("01");
    QTest::newRow("only-blanks") << "   " << QByteArray();
}

template<class H>
void HexStrToByteArray()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(H::HexStrToByteArray(text), expected);
}

inline void StrHexToStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("abc") << "41 42 43" << "ABC";
    // A zero byte ends the text as in a C string, so the 42 after it is lost.
    QTest::newRow("stops-at-zero") << "41 00 42" << "A";
    QTest::newRow("empty") << "" << "";
}

template<class H>
void StrHexToStr()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(H::StrHexToStr(text), expected);
}

// The first column picks the function under test. Text that is not completely valid gives 0 and
// not the part before the error: "4x" is 0, not 4.
inline void numberTexts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("hex-ff") << "hex" << "ff" << 255;
    QTest::newRow("hex-bad") << "hex" << "zz" << 0;
    QTest::newRow("dec-42") << "dec" << "42" << 42;
    QTest::newRow("dec-negative") << "dec" << "-7" << -7;
    QTest::newRow("dec-bad") << "dec" << "4x" << 0;
    QTest::newRow("bin-101") << "bin" << "101" << 5;
    QTest::newRow("bin-bad") << "bin" << "102" << 0;
}

template<class H>
void numberTexts()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(int, expected);
    // A value that no row expects, so it cannot pass for a result.
    int actual = -12345;
    if (function == QLatin1String("hex"))
        actual = H::StrHexToDecimal(text);
    else if (function == QLatin1String("dec"))
        actual = H::StrDecimalToDecimal(text);
    else
        actual = H::StrBinToDecimal(text);
    // Names other than "hex" and "dec" end in the binary branch, so a new function needs a branch
    // of its own as well as its rows.
    QCOMPARE(actual, expected);
}

// Rows use either the input text or the number, and the width matters for DecimalToStrHex alone.
// The unused columns just hold fillers.
inline void textConversions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hex-255-w4") << "DecimalToStrHex" << "" << 255 << 4 << "00ff";
    // The width is a minimum: 4096 needs four digits and keeps them although two were asked for,
    // while 10 is filled up to "0a".
    QTest::newRow("hex-4096-w2") << "DecimalToStrHex" << "" << 4096 << 2 << "1000";
    QTest::newRow("hex-10-w2") << "DecimalToStrHex" << "" << 10 << 2 << "0a";
    QTest::newRow("bin1-5") << "DecimalToStrBin1" << "" << 5 << 0 << "00000101";
    // Eight digits are a minimum here too, so 511 comes out with all its nine.
    QTest::newRow("bin1-uncut") << "DecimalToStrBin1" << "" << 511 << 0 << "111111111";
    QTest::newRow("bin2-5") << "DecimalToStrBin2" << "" << 5 << 0 << "0000000000000101";
    QTest::newRow("hex-to-bin") << "StrHexToStrBin" << "a5" << 0 << 0 << "10100101";
    // This direction does cut: 1ff is 511, nine ones in binary, and only the low eight bits
    // remain.
    QTest::newRow("hex-to-bin-low8") << "StrHexToStrBin" << "1ff" << 0 << 0 << "11111111";
    QTest::newRow("hex-to-bin-small") << "StrHexToStrBin" << "3" << 0 << 0 << "00000011";
    QTest::newRow("bin-to-hex") << "StrBinToStrHex" << "10100101" << 0 << 0 << "a5";
    QTest::newRow("bin-to-hex-short") << "StrBinToStrHex" << "11" << 0 << 0 << "03";
    // Of ten digits the first eight are used: 11110000 is f0, and the trailing 11 is ignored.
    // Shorter input counts as a small number, so "11" gives 03.
    QTest::newRow("bin-to-hex-long") << "StrBinToStrHex" << "1111000011" << 0 << 0 << "f0";
}

template<class H>
void textConversions()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QString actual;
    if (function == QLatin1String("DecimalToStrHex"))
        actual = H::DecimalToStrHex(value, width);
    else if (function == QLatin1String("DecimalToStrBin1"))
        actual = H::DecimalToStrBin1(value);
    else if (function == QLatin1String("DecimalToStrBin2"))
        actual = H::DecimalToStrBin2(value);
    else if (function == QLatin1String("StrHexToStrBin"))
        actual = H::StrHexToStrBin(input);
    else
        actual = H::StrBinToStrHex(input);
    QCOMPARE(actual, expected);
}

// The first bit is the highest of the first byte. Nine bits with just the last one set therefore
// give 00 80, and "101" is filled with zeros on the right to 10100000, which is a0. The same rows
// serve both directions.
inline void bits_data()
{
    QTest::addColumn<QBitArray>("bits");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QBitArray() << QByteArray();
    QTest::newRow("one-byte") << bitsFromText("10000001") << QByteArray::fromHex("81");
    QTest::newRow("nine-bits") << bitsFromText("000000001") << QByteArray::fromHex("0080");
    QTest::newRow("two-bytes") << bitsFromText("1111000000001111") << QByteArray::fromHex("f00f");
    QTest::newRow("three-bits") << bitsFromText("101") << QByteArray::fromHex("a0");
}

template<class H>
void bitsToBytes()
{
    QFETCH(QBitArray, bits);
    QFETCH(QByteArray, bytes);
    QCOMPARE(H::bitsToBytes(bits), bytes);
}

template<class H>
void bytesToBits()
{
    QFETCH(QBitArray, bits);
    QFETCH(QByteArray, bytes);
    // The reverse yields whole bytes: the padding bits of the last byte are 0.
    QBitArray expected(bytes.size() * 8);
    // Copies the original bits and leaves the rest at 0. For "101" the expected array has eight
    // bits, of which the last five are padding.
    for (int i = 0; i < bits.size(); ++i)
        expected.setBit(i, bits.testBit(i));
    QCOMPARE(H::bytesToBits(bytes), expected);
}

// Control characters become a backslash and their ASCII name, while blank, backslash and DEL
// become a hex escape. The conversion cannot be undone in all cases, so the bytes expected from
// reading the text back have their own column.
inline void asciiStr_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("back");
    // The length is given because the data contains a zero byte, at which the plain constructor
    // would stop.
    QTest::newRow("nul-and-backslash") << QByteArray("A\0\\", 3) << "A\\NUL\\x5C" << QByteArray("A\0\\", 3);
    QTest::newRow("blank") << QByteArray("a b") << "a\\x20b" << QByteArray("a b");
    QTest::newRow("lf-cr") << QByteArray("\n\r") << "\\LF\\CR" << QByteArray("\n\r");
    QTest::newRow("del") << QByteArray("\x7f") << "\\x7F" << QByteArray("\x7f");
    QTest::newRow("us-esc") << QByteArray("\x1f\x1b") << "\\US\\ESC" << QByteArray("\x1f\x1b");
    // Byte 0e is written as \SO, and the H after it makes the text read \SOH. The reader takes the
    // longest name that fits and returns the single byte 01.
    QTest::newRow("so-h-reads-as-soh") << QByteArray("\x0eH") << "\\SOH" << QByteArray("\x01");
    QTest::newRow("so-alone") << QByteArray("\x0e") << "\\SO" << QByteArray("\x0e");
    QTest::newRow("high-latin1") << QByteArray("\xe9") << QString(QChar(0xe9)) << QByteArray("\xe9");
    // A leading no-break space is trimmed from the text, so it is missing from the bytes read back
    // as well.
    QTest::newRow("nbsp-trimmed") << QByteArray("\xa0x") << "x" << QByteArray("x");
    QTest::newRow("empty") << QByteArray() << "" << QByteArray();
}

template<class H>
void asciiStr()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, back);
    QCOMPARE(H::ByteArrayToAsciiStr(bytes), text);
    // Decodes the expected text from the table, so the row states the input of this direction too.
    QCOMPARE(H::AsciiStrToByteArray(text), back);
}

// Input that the encoder would not produce. An unknown or unfinished escape keeps its backslash as
// an ordinary character, and a doubled backslash gives one.
inline void asciiStrToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("double-backslash") << "a\\\\b" << QByteArray("a\\b");
    QTest::newRow("backslash-unknown") << "\\q" << QByteArray("\\q");
    QTest::newRow("backslash-at-end") << "a\\" << QByteArray("a\\");
    QTest::newRow("hex-escape") << "\\x41\\x0a" << QByteArray("A\n");
    // After \x two characters are used up even when they are not hex, and the result is one zero
    // byte.
    QTest::newRow("hex-escape-bad") << "\\xzz" << QByteArray("\0", 1);
    // Signs must not count as part of the number, though a general number parser would accept "+f"
    // as 15. Both escapes give zero.
    QTest::newRow("hex-escape-sign") << "\\x+f\\x-1" << QByteArray("\0\0", 2);
    QTest::newRow("hex-escape-blank") << "\\x f" << QByteArray("\0", 1);
    // A character that does not fit into one byte is replaced by a question mark.
    QTest::newRow("wide-char") << QString::fromUtf8("中") << QByteArray("?");
    QTest::newRow("dc4") << "\\DC4" << QByteArray("\x14");
}

template<class H>
void asciiStrToBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(H::AsciiStrToByteArray(text), expected);
}

// Each character is combined with the key by exclusive or: 'A' is 41 hex, and with 20 it becomes
// 61, which is 'a'.
inline void xor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("basic") << "AB" << char(0x20) << "ab";
    // 'A' with 'x' is 41 xor 78, which gives 39 or '9'. The next character equals the key and
    // gives zero, which ends the result, so the B is not converted.
    QTest::newRow("byte-equal-key-stops") << "AxB" << 'x' << "9";
    QTest::newRow("empty") << "" << 'k' << "";
}

template<class H>
void xorText()
{
    QFETCH(QString, text);
    QFETCH(char, key);
    QFETCH(QString, expected);
    QCOMPARE(H::getXorEncryptDecrypt(text, key), expected);
}

// Each run of digits becomes one number, in the order of the text, and whatever stands between
// them only separates.
inline void getNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("resolution") << "1920x1080@60" << QList<int>{1920, 1080, 60};
    QTest::newRow("none") << "abc" << QList<int>{};
    QTest::newRow("leading-zeros") << "a007b" << QList<int>{7};
}

template<class H>
void getNumber()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    QCOMPARE(H::getNumber(text), expected);
}

// The limit counts columns and not characters: an ideograph takes two, an ASCII character one.
// With a limit of 5 two ideographs use 4, and a third would need 6, so it is left out whole. A
// negative limit gives an empty text.
inline void getLimitString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii-cut") << "abcdef" << 5 << "abcde";
    QTest::newRow("ascii-fits") << "abc" << 5 << "abc";
    QTest::newRow("ideographs") << QString::fromUtf8("中文字") << 5 << QString::fromUtf8("中文");
    QTest::newRow("mixed") << QString::fromUtf8("a中b") << 3 << QString::fromUtf8("a中");
    QTest::newRow("mixed-no-split") << QString::fromUtf8("ab中") << 3 << "ab";
    QTest::newRow("negative") << "abc" << -1 << "";
    QTest::newRow("exact") << QString::fromUtf8("中文") << 4 << QString::fromUtf8("中文");
}

template<class H>
void getLimitString()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    QCOMPARE(H::getLimitString(text, limit), expected);
}

// Needs a QGuiApplication (fonts).
template<class H>
void getElidedText()
{
    QFont font;
    // Sized in pixels so that the widths do not depend on the screen's resolution.
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString shortText = QStringLiteral("abc");
    // Ten pixels more than the text needs, so it must come back unchanged.
    QCOMPARE(H::getElidedText(shortText, font, metrics.horizontalAdvance(shortText) + 10), shortText);
    const QString longText = QString(200, QLatin1Char('w'));
    const QString elided = H::getElidedText(longText, font, 100);
    QVERIFY(elided.size() < longText.size());
    // The cut has to be marked by the single ellipsis character, not by three dots, and the text
    // with it must still fit into the 100 pixels.
    QVERIFY(elided.endsWith(QChar(0x2026)));
    QVERIFY(metrics.horizontalAdvance(elided) <= 100);
}

// The steps build on each other: the target starts as "old", becomes "new" with the first
// permitted overwrite, and must still be "new" after the failed copy.
template<class H>
void copyFileToPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    {
        // The block closes the file, so its content is on disk before the copy reads it.
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("new");
    }
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A file that cannot be opened gives an empty array, which differs from both contents used
    // here.
    auto contents = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // No overwrite onto an existing file fails and leaves the target alone.
    QVERIFY(!H::copyFileToPath(source, target, false));
    QCOMPARE(contents(target), QByteArray("old"));
    // Overwrite replaces it.
    QVERIFY(H::copyFileToPath(source, target, true));
    QCOMPARE(contents(target), QByteArray("new"));
    // Same text counts as done; a missing source fails.
    QVERIFY(H::copyFileToPath(source, source, false));
    QVERIFY(!H::copyFileToPath(dir.filePath(QStringLiteral("missing")), target, true));
    // The failed copy was allowed to overwrite, yet the target is intact. An implementation must
    // therefore not remove the target before it knows that the source exists.
    QCOMPARE(contents(target), QByteArray("new"));
    // Backslashes in the target become slashes.
    QString backslashed = dir.filePath(QStringLiteral("sub"));
    QVERIFY(QDir().mkpath(backslashed));
    // Replaces the separators of the whole path, not just the last one. The copy still has to
    // arrive at sub/copy.bin, in the directory made above.
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QVERIFY(H::copyFileToPath(source, backslashed + QStringLiteral("\\copy.bin"), false));
    QCOMPARE(contents(dir.filePath(QStringLiteral("sub/copy.bin"))), QByteArray("new"));
}

} // namespace HelperCases
