#include <QtTest>
class tst_EdidDecodePeer : public QObject
{
    Q_OBJECT
};
QTEST_APPLESS_MAIN(tst_EdidDecodePeer)
#include "tst_EdidDecodePeer.moc"
