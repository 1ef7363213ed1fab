// DecLink exports the processor link's Helper functions under its own class; both classes run
// the shared cases of HelperCases.h.
#include "DecLinkHelper.h"
#include "HelperCases.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

// Qt Test pairs each slot with the _data slot of the same name, which supplies its rows. The
// forwarding slots only bind the shared cases to DecLink::Helper; the last five are specific to
// this class.
class tst_DecLinkHelper : public QObject
{
    Q_OBJECT

private slots:
    void isIP_data() { HelperCases::isIP_data(); }
    void isIP() { HelperCases::isIP<DecLink::Helper>(); }
    void isMAC_data() { HelperCases::isMAC_data(); }
    void isMAC() { HelperCases::isMAC<DecLink::Helper>(); }
    void isLanIP_data() { HelperCases::isLanIP_data(); }
    void isLanIP() { HelperCases::isLanIP<DecLink::Helper>(); }
    // Borrows the rows of isLanIP, so the text and the number overload are held to the same
    // answers.
    void isLanIPNumber_data() { HelperCases::isLanIP_data(); }
    void isLanIPNumber();
    void ConvertHexChar_data() { HelperCases::ConvertHexChar_data(); }
    void ConvertHexChar() { HelperCases::ConvertHexChar<DecLink::Helper>(); }
    void HexStrToByteArray_data() { HelperCases::HexStrToByteArray_data(); }
    void HexStrToByteArray() { HelperCases::HexStrToByteArray<DecLink::Helper>(); }
    void StrHexToStr_data() { HelperCases::StrHexToStr_data(); }
    void StrHexToStr() { HelperCases::StrHexToStr<DecLink::Helper>(); }
    void numberTexts_data() { HelperCases::numberTexts_data(); }
    void numberTexts() { HelperCases::numberTexts<DecLink::Helper>(); }
    void textConversions_data() { HelperCases::textConversions_data(); }
    void textConversions() { HelperCases::textConversions<DecLink::Helper>(); }
    void bitsToBytes_data() { HelperCases::bits_data(); }
    void bitsToBytes() { HelperCases::bitsToBytes<DecLink::Helper>(); }
    void bytesToBits_data() { HelperCases::bits_data(); }
    void bytesToBits() { HelperCases::bytesToBits<DecLink::Helper>(); }
    void asciiStr_data() { HelperCases::asciiStr_data(); }
    void asciiStr() { HelperCases::asciiStr<DecLink::Helper>(); }
    void asciiStrToBytes_data() { HelperCases::asciiStrToBytes_data(); }
    void asciiStrToBytes() { HelperCases::asciiStrToBytes<DecLink::Helper>(); }
    void xorText_data() { HelperCases::xor_data(); }
    void xorText() { HelperCases::xorText<DecLink::Helper>(); }
    void getNumber_data() { HelperCases::getNumber_data(); }
    void getNumber() { HelperCases::getNumber<DecLink::Helper>(); }
    void getLimitString_data() { HelperCases::getLimitString_data(); }
    void getLimitString() { HelperCases::getLimitString<DecLink::Helper>(); }
    void getElidedText() { HelperCases::getElidedText<DecLink::Helper>(); }
    void copyFileToPath() { HelperCases::copyFileToPath<DecLink::Helper>(); }

    void sleepProcessesEvents();
    void sleepZeroReturnsAtOnce();
    void sleep2BlocksEvents();
    void deviceOnLine();
    void hostAddresses();
};

// Checks the overload that takes an address as a number, in the host byte order that
// toIPv4Address() returns.
void tst_DecLinkHelper::isLanIPNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    bool ok = false;
    const quint32 value = QHostAddress(text).toIPv4Address(&ok);
    // Skips just the current row: the shared table may hold texts that have no IPv4 number to pass
    // on.
    if (!ok)
        QSKIP("not an IPv4 text");
    QCOMPARE(DecLink::Helper::isLanIP(value), expected);
}

// Sleep() must keep the event loop running: a timer due after 10 ms has to fire within the 60 ms
// pause, and the pause must still last its full time.
void tst_DecLinkHelper::sleepProcessesEvents()
{
    bool fired = false;
    QTimer::singleShot(10, this, [&fired] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    DecLink::Helper::Sleep(60);
    QVERIFY(timer.elapsed() >= 60);
    QVERIFY(fired);
}

void tst_DecLinkHelper::sleepZeroReturnsAtOnce()
{
    QElapsedTimer timer;
    timer.start();
    DecLink::Helper::Sleep(0);
    DecLink::Helper::Sleep2(0);
    QVERIFY(timer.elapsed() < 50);
}

// Sleep2() must hold the thread without handling events. A zero timer is due at once, so it would
// fire if any events were processed during the 50 ms.
void tst_DecLinkHelper::sleep2BlocksEvents()
{
    bool fired = false;
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    DecLink::Helper::Sleep2(50);
    QVERIFY(timer.elapsed() >= 50);
    QVERIFY(!fired);
    // Now the event loop runs and the timer fires, which proves it was pending all along and not
    // simply lost.
    QTRY_VERIFY(fired);
}

void tst_DecLinkHelper::deviceOnLine()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QVERIFY(DecLink::Helper::DeviceOnLine(QStringLiteral("127.0.0.1"), server.serverPort(), 1000));
    // Read before close(), because a closed server reports port 0. The second probe then meets a
    // port where nothing listens any more.
    const quint16 port = server.serverPort();
    server.close();
    QVERIFY(!DecLink::Helper::DeviceOnLine(QStringLiteral("127.0.0.1"), port, 1000));
}

void tst_DecLinkHelper::hostAddresses()
{
    const QString ip = DecLink::Helper::getHostIpAddress();
    QVERIFY(DecLink::Helper::isIP(ip));
    QVERIFY(ip != QLatin1String("127.0.0.1") || !QHostAddress(ip).isNull());
}

QTEST_MAIN(tst_DecLinkHelper)
#include "tst_DecLinkHelper.moc"
