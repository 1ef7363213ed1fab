/*
 * Installs the catalogue of one language at a time and checks that the attribute names of a newly
 * built canvas item, and one direct lookup, come out in that language.
 */
#include "CanvasTestSupport.h"

#include "UICanvasItemManager.h"
#include "UICanvasRectItem.h"
#include "UICanvasView.h"

#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"
#include "NDNodeBase.h"

#include <QTranslator>
#include <QtTest>

using namespace CanvasTest;

// The canvas library carries the "libs" catalogues for all three languages.
class tst_CanvasTranslations : public QObject
{
    Q_OBJECT

private slots:
    void baseAttributeTexts_data();
    void baseAttributeTexts();
};

void tst_CanvasTranslations::baseAttributeTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("width");
    QTest::newRow("zh_CN") << "zh_CN" << "基本属性" << "X坐标：" << "宽：";
    QTest::newRow("zh_HK") << "zh_HK" << "基本屬性" << "X座標：" << "寬：";
    QTest::newRow("en_US keeps the source texts") << "en_US" << "Base Attribute" << "X Postion: " << "Width: ";
}

void tst_CanvasTranslations::baseAttributeTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, group);
    QFETCH(QString, x);
    QFETCH(QString, width);
    QTranslator translator;
    // The catalogue is read from the Qt resources, so the test stops here if it was not linked in.
    QVERIFY(translator.load(QStringLiteral(":/qm/libs_") + code));
    QCoreApplication::installTranslator(&translator);
    {
        // Built after the translator is installed, and destroyed by the inner block before it is
        // removed.
        UICanvasRectItem item;
        QList<NDAttributeGroup *> groups;
        item.getCurrentNode()->getAllAttributeGroups(groups);
        QCOMPARE(groups.first()->getDisplayName(), group);
        QCOMPARE(item.getCurrentNode()->getAttribute("xPt")->getDisplayName(), x);
        QCOMPARE(item.getCurrentNode()->getAttribute("width")->getDisplayName(), width);
    }
    // Context and source text must match the catalogue exactly, including the trailing space.
    QCOMPARE(QCoreApplication::translate("UICanvasScene", "Width: "), width);
    // Keeps one language from reaching the next row. If a comparison fails earlier, the
    // translator's destructor removes it.
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(tst_CanvasTranslations)
#include "tst_CanvasTranslations.moc"
