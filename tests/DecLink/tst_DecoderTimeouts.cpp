#include <QtTest>
class tst_DecoderTimeouts : public QObject { Q_OBJECT };
QTEST_MAIN(tst_DecoderTimeouts)
#include "tst_DecoderTimeouts.moc"
