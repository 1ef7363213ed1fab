#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"
#include "NDNodeManager.h"
#include "NDPostionAttribute.h"
#include "NDTextNode.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

// A small node with one group "Base" holding an int "xPt" and a real "wPt".
struct Fixture
{
    NDNodeBase node;
    NDAttributeGroup *group;
    NDIntAttribute *x;
    NDRealAttribute *w;

    Fixture()
    {
        node.setNodeName(QStringLiteral("Window_1"));
        group = node.addAttributeGroup(QStringLiteral("Base"), QStringLiteral("Base Attribute"));
        x = new NDIntAttribute(&node);
        x->setName(QStringLiteral("xPt"));
        w = new NDRealAttribute(&node);
        w->setName(QStringLiteral("wPt"));
        node.addAttribute(group, x);
        node.addAttribute(group, w);
    }
};

class tst_PropModel : public QObject
{
    Q_OBJECT

private slots:
    void typeNamesAndDefaults()
    {
        NDBoolAttribute b;
        NDIntAttribute i;
        NDRealAttribute r;
        NDStringAttribute s;
        NDColorAttribute c;
        NDPostionAttribute p;
        QCOMPARE(b.getTypeName(), QStringLiteral("Bool"));
        QCOMPARE(i.getTypeName(), QStringLiteral("Int"));
        QCOMPARE(r.getTypeName(), QStringLiteral("QReal"));
        QCOMPARE(s.getTypeName(), QStringLiteral("String"));
        QCOMPARE(c.getTypeName(), QStringLiteral("Color"));
        QCOMPARE(p.getTypeName(), QStringLiteral("Postion2D"));
        QCOMPARE(NDAttributeBase::typeName(4), QStringLiteral("StringList"));
        QCOMPARE(NDAttributeBase::typeName(42), QString());

        QCOMPARE(b.getValue(), QVariant(true));
        QCOMPARE(i.getValue().userType(), int(QMetaType::Int));
        QCOMPARE(r.getValue().userType(), int(QMetaType::Int)); // integer-typed default
        QCOMPARE(s.getValue().userType(), int(QMetaType::QString));
        QVERIFY(!c.getValue().value<QColor>().isValid());
        QVERIFY(!p.getValue().isValid());
        QVERIFY(!i.getLastValue().isValid());

        int min = -1, max = -1, step = -1;
        i.getValueRange(min, max);
        i.getSingleStep(step);
        QCOMPARE(min, 0);
        QCOMPARE(max, 100);
        QCOMPARE(step, 1);
        double rmin = -1, rmax = -1;
        r.getValueRange(rmin, rmax);
        QCOMPARE(rmin, 0.0);
        QCOMPARE(rmax, 100.0);
        QVERIFY(!s.isShowButton());
        QVERIFY(!s.getButtonFunction());
    }

    void setValueLastValueAndSignals()
    {
        NDIntAttribute a;
        QSignalSpy spy(&a, &NDAttributeBase::valueChanged);
        a.setValue(5, true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0), QVariant(5));
        QCOMPARE(spy.at(0).at(1), QVariant(true));
        QCOMPARE(a.getLastValue(), QVariant(0));
        a.setValue(7);
        QCOMPARE(a.getLastValue(), QVariant(5));
        QCOMPARE(spy.at(1).at(1), QVariant(false));
        // Ranges are hints: nothing is clamped.
        a.setValue(1000);
        QCOMPARE(a.getValue(), QVariant(1000));
    }

    void equalValueEmitsNothingButTakesType()
    {
        NDRealAttribute r;
        QSignalSpy spy(&r, &NDAttributeBase::valueChanged);
        r.setValue(0.0);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(r.getValue().userType(), int(QMetaType::Double));
        // The first call that changes nothing leaves the last value equal to the value.
        QCOMPARE(r.getLastValue(), QVariant(0.0));

        NDBoolAttribute b;
        QSignalSpy bspy(&b, &NDAttributeBase::valueChanged);
        b.setValue(true);
        QCOMPARE(bspy.count(), 0);
        b.setValue(false);
        QCOMPARE(bspy.count(), 1);
    }

    // The node manager hears a change before any other receiver of the attribute.
    void managerHearsFirst()
    {
        Fixture f;
        QStringList order;
        connect(f.x, &NDAttributeBase::valueChanged, this, [&order, &f](const QVariant &v) {
            order << QStringLiteral("item");
            QCOMPARE(f.x->getValue(), v);
            QCOMPARE(f.x->getLastValue(), QVariant(0));
        });
        auto conn = connect(NDNodeManager::getInstance(), &NDNodeManager::signalAttrValueChanged,
                            this, [&order, &f](NDAttributeBase *attr, const QVariant &v, bool cmd) {
                                if (attr != f.x)
                                    return;
                                order << QStringLiteral("manager");
                                QCOMPARE(v, QVariant(12));
                                QVERIFY(cmd);
                            });
        f.x->setValue(12, true);
        disconnect(conn);
        QCOMPARE(order, QStringList({QStringLiteral("manager"), QStringLiteral("item")}));
    }

    void namesAndFullName()
    {
        NDIntAttribute a;
        a.setName(QStringLiteral("a"));
        QCOMPARE(a.getDisplayName(), QStringLiteral("a"));
        a.setName(QStringLiteral("b"));
        QCOMPARE(a.getDisplayName(), QStringLiteral("a"));
        QCOMPARE(a.getFullName(), QString());

        Fixture f;
        QCOMPARE(f.x->getFullName(), QStringLiteral("Window_1.xPt"));
    }

    void enableSignal()
    {
        NDIntAttribute a;
        QSignalSpy spy(&a, &NDAttributeBase::enabledChanged);
        a.setEnable(true);
        QCOMPARE(spy.count(), 0);
        a.setEnable(false);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!a.isEnable());
    }

    void createAttribute_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("created");
        QTest::newRow("bool") << 0 << true;
        QTest::newRow("int") << 1 << true;
        QTest::newRow("real") << 2 << true;
        QTest::newRow("string") << 3 << true;
        QTest::newRow("string list") << 4 << false;
        QTest::newRow("colour") << 5 << true;
        QTest::newRow("position") << 6 << false;
        QTest::newRow("unknown") << 99 << false;
    }

    void createAttribute()
    {
        QFETCH(int, type);
        QFETCH(bool, created);
        std::unique_ptr<NDAttributeBase> a(NDAttributeBase::createAttribute(
            QStringLiteral("n"), NDAttributeBase::AttributeType(type), QString()));
        QCOMPARE(bool(a), created);
        if (a) {
            QCOMPARE(int(a->Type()), type);
            QCOMPARE(a->getDisplayName(), QStringLiteral("n"));
            QVERIFY(!a->parent());
            QVERIFY(!a->getParentNode());
        }

        Fixture f;
        QCOMPARE(f.node.addAttribute(QStringLiteral("Base"), QStringLiteral("extra"),
                                     NDAttributeBase::AttributeType(type)),
                 created);
        QCOMPARE(f.node.getAttribute(QStringLiteral("extra")) != nullptr, created);
    }

    void createAttributeDisplayName()
    {
        std::unique_ptr<NDAttributeBase> a(NDAttributeBase::createAttribute(
            QStringLiteral("xPt"), NDAttributeBase::t_int, QStringLiteral("X: ")));
        QCOMPARE(a->getName(), QStringLiteral("xPt"));
        QCOMPARE(a->getDisplayName(), QStringLiteral("X: "));
    }

    void addByGroupName()
    {
        Fixture f;
        auto *y = new NDIntAttribute(&f.node);
        y->setName(QStringLiteral("yPt"));
        QVERIFY(!f.node.addAttribute(QStringLiteral("Missing"), y));
        QVERIFY(!f.node.getAttribute(QStringLiteral("yPt")));
        QVERIFY(!f.node.addAttribute(QStringLiteral("Base"), nullptr));
        QVERIFY(!f.node.addAttribute(f.group, nullptr));
        QVERIFY(!f.node.addAttribute(static_cast<NDAttributeGroup *>(nullptr), y));

        // Two groups of one name: the first one takes the attribute.
        NDAttributeGroup *second = f.node.addAttributeGroup(QStringLiteral("Base"));
        QVERIFY(f.node.addAttribute(QStringLiteral("Base"), y));
        QCOMPARE(y->getParentGroup(), f.group);
        QCOMPARE(y->parent(), f.group);
        QCOMPARE(y->getParentNode(), &f.node);
        QVERIFY(!second->getAttribute(QStringLiteral("yPt")));

        QList<NDAttributeBase *> attrs;
        f.group->getAttributes(attrs);
        QCOMPARE(attrs, (QList<NDAttributeBase *>{f.x, f.w, y}));
        QList<NDAttributeGroup *> groups;
        f.node.getAllAttributeGroups(groups);
        QCOMPARE(groups, (QList<NDAttributeGroup *>{f.group, second}));
        QCOMPARE(f.group->getDisplayName(), QStringLiteral("Base Attribute"));
        QCOMPARE(second->getDisplayName(), QStringLiteral("Base"));
    }

    void deleteAttributesAndGroups()
    {
        Fixture f;
        NDIntAttribute loose(&f.node);
        QVERIFY(!f.node.deleteAttribute(&loose));
        QVERIFY(!f.node.deleteAttribute(QStringLiteral("nothing")));

        QPointer<NDAttributeBase> x = f.x;
        QVERIFY(f.node.deleteAttribute(QStringLiteral("xPt")));
        QVERIFY(!f.node.getAttribute(QStringLiteral("xPt")));
        QVERIFY(x); // deferred deletion
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!x);

        QPointer<NDAttributeGroup> g = f.group;
        QPointer<NDAttributeBase> w = f.w;
        f.node.deleteAttributeGroup(QStringLiteral("Base"));
        QList<NDAttributeGroup *> groups;
        f.node.getAllAttributeGroups(groups);
        QVERIFY(groups.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!g);
        QVERIFY(!w);
        f.node.deleteAttributeGroup(QStringLiteral("Base")); // gone: ignored
    }

    void nodeOwnsEverything()
    {
        QPointer<NDAttributeBase> x;
        QPointer<NDAttributeGroup> g;
        {
            Fixture f;
            x = f.x;
            g = f.group;
        }
        QVERIFY(!x);
        QVERIFY(!g);
    }

    void stringButton()
    {
        NDStringAttribute s;
        s.setShowButton(true);
        s.setButtonString(QStringLiteral("..."));
        s.setButtonFunction([](QString &text) {
            text = QStringLiteral("picked");
            return true;
        });
        QString text;
        QVERIFY(s.getButtonFunction()(text));
        QCOMPARE(text, QStringLiteral("picked"));
        QCOMPARE(s.getButtonString(), QStringLiteral("..."));
        QVERIFY(s.isShowButton());
    }

    void positionAttribute()
    {
        NDPostionAttribute p;
        QSignalSpy spy(&p, qOverload<QPoint>(&NDPostionAttribute::valueChanged));
        p.setCurrentValue(QPoint(0, 0));
        QCOMPARE(spy.count(), 0);
        p.setCurrentValue(QPoint(3, 4));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(p.getCurrentValue(), QPoint(3, 4));
    }

    void textNode()
    {
        NDTextNode node;
        QCOMPARE(node.getXPostionAttr()->getName(), QStringLiteral("XPostion"));
        QCOMPARE(node.getTextColorAttr()->getDisplayName(), QStringLiteral("Text Color: "));
        QCOMPARE(node.getTextAttr()->parent(), &node);
        QList<NDAttributeGroup *> groups;
        node.getAllAttributeGroups(groups);
        QVERIFY(groups.isEmpty());
        QVERIFY(!node.getAttribute(QStringLiteral("text")));
    }
};

QTEST_GUILESS_MAIN(tst_PropModel)
#include "tst_PropModel.moc"
