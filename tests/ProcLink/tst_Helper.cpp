/*
 * Tests Helper's address, text, number, file and timing functions with Qt Test. Most slots forward
 * to HelperCases, where a _data slot fills a table and the slot of the same name runs once per
 * row, with Helper passed as the template argument. The slots with bodies of their own need a
 * running event loop, a local server or the host's real addresses, and two of them measure elapsed
 * time.
 */
#include "Helper.h"
#include "HelperCases.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

class tst_Helper : public QObject
{
    Q_OBJECT

private slots:
    void isIP_data() { HelperCases::isIP_data(); }
    void isIP() { HelperCases::isIP<Helper>(); }
    void isMAC_data() { HelperCases::isMAC_data(); }
    void isMAC() { HelperCases::isMAC<Helper>(); }
    void isLanIP_data() { HelperCases::isLanIP_data(); }
    void isLanIP() { HelperCases::isLanIP<Helper>(); }
    // Takes the table of the text overload, so both overloads of isLanIP() are held to the same
    // expectations.
    void isLanIPNumber_data() { HelperCases::isLanIP_data(); }
    void isLanIPNumber();
    void ConvertHexChar_data() { HelperCases::ConvertHexChar_data(); }
    void ConvertHexChar() { HelperCases::ConvertHexChar<Helper>(); }
    void HexStrToByteArray_data() { HelperCases::HexStrToByteArray_data(); }
    void HexStrToByteArray() { HelperCases::HexStrToByteArray<Helper>(); }
    void StrHexToStr_data() { HelperCases::StrHexToStr_data(); }
    void StrHexToStr() { HelperCases::StrHexToStr<Helper>(); }
    void numberTexts_data() { HelperCases::numberTexts_data(); }
    void numberTexts() { HelperCases::numberTexts<Helper>(); }
    void textConversions_data() { HelperCases::textConversions_data(); }
    void textConversions() { HelperCases::textConversions<Helper>(); }
    void bitsToBytes_data() { HelperCases::bits_data(); }
    void bitsToBytes() { HelperCases::bitsToBytes<Helper>(); }
    void bytesToBits_data() { HelperCases::bits_data(); }
    void bytesToBits() { HelperCases::bytesToBits<Helper>(); }
    void asciiStr_data() { HelperCases::asciiStr_data(); }
    void asciiStr() { HelperCases::asciiStr<Helper>(); }
    void asciiStrToBytes_data() { HelperCases::asciiStrToBytes_data(); }
    void asciiStrToBytes() { HelperCases::asciiStrToBytes<Helper>(); }
    void xorText_data() { HelperCases::xor_data(); }
    void xorText() { HelperCases::xorText<Helper>(); }
    void getNumber_data() { HelperCases::getNumber_data(); }
    void getNumber() { HelperCases::getNumber<Helper>(); }
    void getLimitString_data() { HelperCases::getLimitString_data(); }
    void getLimitString() { HelperCases::getLimitString<Helper>(); }
    void getElidedText() { HelperCases::getElidedText<Helper>(); }
    void copyFileToPath() { HelperCases::copyFileToPath<Helper>(); }

    void sleepProcessesEvents();
    void sleepZeroReturnsAtOnce();
    void sleep2BlocksEvents();
    void deviceOnLine();
    void hostAddresses();
};

void tst_Helper::isLanIPNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    bool ok = false;
    const quint32 value = QHostAddress(text).toIPv4Address(&ok);
    // A row whose text has no IPv4 number gives the numeric overload nothing to test, so it is
    // skipped and not failed.
    if (!ok)
        QSKIP("not an IPv4 text");
    QCOMPARE(Helper::isLanIP(value), expected);
}

void tst_Helper::sleepProcessesEvents()
{
    bool fired = false;
    // Due after 10 ms, well inside the 60 ms sleep, so it fires in time only if Sleep() keeps
    // handling events.
    QTimer::singleShot(10, this, [&fired] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    Helper::Sleep(60);
    QVERIFY(timer.elapsed() >= 60);
    QVERIFY(fired);
}

void tst_Helper::sleepZeroReturnsAtOnce()
{
    QElapsedTimer timer;
    timer.start();
    Helper::Sleep(0);
    Helper::Sleep2(0);
    QVERIFY(timer.elapsed() < 50);
}

void tst_Helper::sleep2BlocksEvents()
{
    bool fired = false;
    // Due at once, but it needs an event loop to fire. The flag must still be false after
    // Sleep2(). The final QTRY_VERIFY then runs the loop, which also lets the lambda use the local
    // variable before it goes out of scope.
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    Helper::Sleep2(50);
    QVERIFY(timer.elapsed() >= 50);
    QVERIFY(!fired);
    QTRY_VERIFY(fired);
}

void tst_Helper::deviceOnLine()
{
    QTcpServer server;
    // Listening is enough for a client to connect; the server does not have to accept the
    // connection first.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QVERIFY(Helper::DeviceOnLine(QStringLiteral("127.0.0.1"), server.serverPort(), 1000));
    // The port is read before close(), because serverPort() returns 0 once the server has stopped
    // listening.
    const quint16 port = server.serverPort();
    server.close();
    QVERIFY(!Helper::DeviceOnLine(QStringLiteral("127.0.0.1"), port, 1000));
}

void tst_Helper::hostAddresses()
{
    const QString ip = Helper::getHostIpAddress();
    QVERIFY(Helper::isIP(ip));
    QVERIFY(ip != QLatin1String("127.0.0.1") || !QHostAddress(ip).isNull());
}

QTEST_MAIN(tst_Helper)
#include "tst_Helper.moc"
