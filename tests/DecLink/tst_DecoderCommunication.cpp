#include <QtTest>
class tst_DecoderCommunication : public QObject { Q_OBJECT };
QTEST_MAIN(tst_DecoderCommunication)
#include "tst_DecoderCommunication.moc"
