/*
 * Checks how card types turn into names and how a port builds its display name from its card's
 * name, its index and any name it already has. displayName() stores its result in the port's
 * `name` field, and a name found there is returned unchanged, so the numbers are added once at
 * most.
 */
#include "define.h"

#include <QtTest>

class tst_PortDisplayName : public QObject
{
    Q_OBJECT

private slots:
    void cardName_data();
    void cardName();
    void portName_data();
    void portName();
    void processorNameKeptWithoutNumbers();
    void secondCallDoesNotAppendAgain();
};

void tst_PortDisplayName::cardName_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("null") << 0 << "NULL";
    QTest::newRow("hdmi") << 1 << "HDMI";
    QTest::newRow("dvi") << 2 << "DVI";
    QTest::newRow("vga") << 3 << "VGA";
    QTest::newRow("sdi") << 4 << "SDI";
    QTest::newRow("hdbt") << 5 << "HDBT";
    QTest::newRow("decoder mixed case") << 6 << "IP-Decoder";
    QTest::newRow("4k") << 17 << "HDMI-4K";
    QTest::newRow("4k60") << 24 << "HDMI-4K@60";
    QTest::newRow("4k end") << 33 << "VALID-4K-END";
    // Where two keys share one code, the first gives the name; a code without a key gives an empty
    // string.
    QTest::newRow("254 first key wins") << 254 << "VALID-MAX";
    QTest::newRow("code without key") << 18 << "";
    QTest::newRow("255") << 255 << "";
}

void tst_PortDisplayName::cardName()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(NET_SDK::getDefaultCardName(NET_SDK::_CARD_TYPE(type)), name);
}

void tst_PortDisplayName::portName_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("hdmi port 0") << 0 << 1 << "HDMI 1-1";
    // The general rule is card index / 4 + 1 and position index % 4 + 1, so index 6 gives 2-3.
    QTest::newRow("dvi port 6") << 6 << 2 << "DVI 2-3";
    // Position 2 of a 4K or decoder card is the exception and is numbered 2, not 3. Index 10 below
    // is 10 % 4 = 2 on card 3, hence 3-2.
    QTest::newRow("4k position 2") << 2 << 17 << "HDMI-4K 1-2";
    QTest::newRow("decoder port 10") << 10 << 6 << "IP-Decoder 3-2";
    QTest::newRow("4k60 port 0") << 0 << 24 << "HDMI-4K@60 1-1";
    // The blank before the numbers stays even when the card name is empty.
    QTest::newRow("keyless card keeps blank") << 4 << 18 << " 2-1";
    QTest::newRow("4k position 1 general rule") << 1 << 17 << "HDMI-4K 1-2";
    QTest::newRow("4k position 3 general rule") << 3 << 20 << " 1-4";
    QTest::newRow("decoder position 3") << 7 << 6 << "IP-Decoder 2-4";
    // A negative index belongs to no card, so no numbers are added.
    QTest::newRow("negative index bare name") << -1 << 1 << "HDMI";
    QTest::newRow("output port same rule") << 13 << 3 << "VGA 4-2";
}

void tst_PortDisplayName::portName()
{
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(QString, name);
    NET_SDK::_CARD_PORT_INFO info;
    info.index = index;
    info.type = type;
    QCOMPARE(info.displayName(), name);
    // The call also writes the name into the record.
    QCOMPARE(info.name, name);
}

void tst_PortDisplayName::processorNameKeptWithoutNumbers()
{
    NET_SDK::_CARD_PORT_INFO info;
    info.index = 5;
    info.type = 1;
    info.name = QStringLiteral("讲台");
    // Index 5 would add 2-2 to a built name; a name already set gets nothing.
    QCOMPARE(info.displayName(), QStringLiteral("讲台"));
}

void tst_PortDisplayName::secondCallDoesNotAppendAgain()
{
    NET_SDK::_CARD_PORT_INFO info;
    info.index = 9;
    info.type = 2;
    const QString first = info.displayName();
    // The second call finds the stored name, so the result is not "DVI 3-2 3-2".
    QCOMPARE(info.displayName(), first);
    QCOMPARE(first, QStringLiteral("DVI 3-2"));
}

QTEST_APPLESS_MAIN(tst_PortDisplayName)
#include "tst_PortDisplayName.moc"
