// Property panels bound both ways to a node that holds every attribute type.
#include <NDAttributeGroup.h>
#include <NDAttributeTypes.h>
#include <NDNodeBase.h>
#include <NDNodeManager.h>
#include <UIAttrBoolControl.h>
#include <UIAttrColorControl.h>
#include <UIAttrFloatControl.h>
#include <UIAttrIntControl.h>
#include <UIAttrTextControl.h>
#include <UICustomColorViewWidget.h>
#include <UICustomGroupControl.h>
#include <UICustomLineEdit.h>
#include <UICustomSpinBox.h>
#include <UICustomSwitchWidget.h>
#include <UINodeAttrControl.h>

#include <FancyDialog.h>
#include <ModalAnswer.h>
#include <Screenshot.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The two attribute types without an editor.
class StringListAttribute : public NDAttributeBase
{
public:
    AttributeType Type() const override { return t_stringList; }
};

class PostionAttribute : public NDAttributeBase
{
public:
    AttributeType Type() const override { return t_postion2D; }
};

struct Change
{
    QVariant value;
    bool cmd;
};

// Every valueChanged of one attribute, in order.
class ChangeLog : public QObject
{
public:
    QList<Change> changes;

    explicit ChangeLog(NDAttributeBase *attribute)
    {
        connect(attribute, &NDAttributeBase::valueChanged, this,
                [this](const QVariant &value, bool cmd) { changes.append({value, cmd}); });
    }

    QString text() const
    {
        QStringList parts;
        for (const Change &change : changes)
            parts << QStringLiteral("%1(%2)").arg(change.value.toString(), change.cmd ? "true" : "false");
        return parts.join(QLatin1Char(' '));
    }
};

// A node with one group of every editor type and one group of types without editors.
struct SampleNode
{
    std::unique_ptr<NDNodeBase> node = std::make_unique<NDNodeBase>();
    NDBoolAttribute *visible = new NDBoolAttribute;
    NDIntAttribute *width = new NDIntAttribute;
    NDRealAttribute *opacity = new NDRealAttribute;
    NDStringAttribute *name = new NDStringAttribute;
    NDColorAttribute *color = new NDColorAttribute;
    StringListAttribute *list = new StringListAttribute;
    PostionAttribute *postion = new PostionAttribute;

    SampleNode()
    {
        node->setNodeName(QStringLiteral("Window_1"));
        node->addAttributeGroup(QStringLiteral("Base"), QStringLiteral("Base settings"));
        node->addAttributeGroup(QStringLiteral("Other"), QStringLiteral("Other"));
        add(QStringLiteral("Base"), visible, QStringLiteral("visible"), QStringLiteral("Visible"));
        add(QStringLiteral("Base"), width, QStringLiteral("width"), QStringLiteral("Width"));
        add(QStringLiteral("Base"), list, QStringLiteral("list"), QStringLiteral("List"));
        add(QStringLiteral("Base"), opacity, QStringLiteral("opacity"), QStringLiteral("Opacity"));
        add(QStringLiteral("Base"), name, QStringLiteral("name"), QStringLiteral("Name"));
        add(QStringLiteral("Base"), color, QStringLiteral("color"), QStringLiteral("Colour"));
        add(QStringLiteral("Other"), postion, QStringLiteral("pos"), QStringLiteral("Position"));
        width->setValueRange(0, 100);
        width->setValue(40);
        opacity->setValueRange(0.0, 1.0);
        opacity->setValue(0.5);
        name->setValue(QStringLiteral("x"));
        color->setValue(QColor(200, 100, 50));
    }

    void add(const QString &group, NDAttributeBase *attribute, const QString &name, const QString &display)
    {
        attribute->setName(name);
        attribute->setDisplayName(display);
        node->addAttribute(group, attribute);
    }
};

// A window holding an editor and a second field that takes the focus away.
struct EditorWindow
{
    QWidget window;
    QLineEdit *other = nullptr;

    explicit EditorWindow(QWidget *editor)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        other = new QLineEdit;
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

// Answers the next colour dialog: picks `color` and presses OK, or Cancel for an invalid colour.
void answerColorDialog(const QColor &color)
{
    TestSupport::answerModal<QCanpool::FancyDialog>([color](QCanpool::FancyDialog *frame) {
        auto *dialog = frame->findChild<QColorDialog *>();
        auto *box = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (!box)
            return; // not the colour dialog: left to the time-out, which fails the test
        if (color.isValid()) {
            dialog->setCurrentColor(color);
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        } else {
            QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        }
    });
}

void finish(QWidget *field, const QString &how, QWidget *other)
{
    if (how == QLatin1String("return"))
        QTest::keyClick(field, Qt::Key_Return);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    else if (how == QLatin1String("focus"))
        other->setFocus();
}

} // namespace

class tst_PropEditors : public QObject
{
    Q_OBJECT

private slots:
    void nullAndEmpty();
    void panelStructure();
    void unboundEditor();
    void finishedEdits_data();
    void finishedEdits();
    void intOutOfRangeShowsRealValue();
    void realRoundingWritesNothingUnlessEdited();
    void attributeToPanel();
    void textEditSequence();
    void textSideButton();
    void boolEditor();
    void colorEditor_data();
    void colorEditor();
    void managerSeesOneFinishedEdit();
    void panelDeletedWhileEditing();
    void screenshot();
};

void tst_PropEditors::nullAndEmpty()
{
    QVERIFY(!UINodeAttrControl::createNodeWidget(nullptr));
    NDNodeBase empty;
    QVERIFY(!UINodeAttrControl::createNodeWidget(&empty));
    QVERIFY(!UINodeAttrControl::createAttributeGroupControl(nullptr));
    QVERIFY(!UINodeAttrControl::createAttributeControl(nullptr));
    StringListAttribute list;
    PostionAttribute postion;
    QVERIFY(!UINodeAttrControl::createAttributeControl(&list));
    QVERIFY(!UINodeAttrControl::createAttributeControl(&postion));
}

void tst_PropEditors::panelStructure()
{
    SampleNode sample;
    std::unique_ptr<QWidget> panel(UINodeAttrControl::createNodeWidget(sample.node.get()));
    QVERIFY(panel);
    QVERIFY(!panel->parent());
    auto *layout = qobject_cast<QVBoxLayout *>(panel->layout());
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 8);
    QCOMPARE(layout->count(), 3); // two groups and the stretch
    auto *base = qobject_cast<UICustomGroupControl *>(layout->itemAt(0)->widget());
    auto *other = qobject_cast<UICustomGroupControl *>(layout->itemAt(1)->widget());
    QVERIFY(base && other);
    QCOMPARE(layout->itemAt(0)->alignment(), Qt::AlignTop);
    QCOMPARE(base->titleItem()->titleText(), QStringLiteral("Base settings"));
    QVERIFY(layout->itemAt(2)->spacerItem());

    QLayout *rows = base->contentItem()->layout();
    QCOMPARE(rows->count(), 5); // the string list has no editor
    QVERIFY(qobject_cast<UIAttrBoolControl *>(rows->itemAt(0)->widget()));
    QVERIFY(qobject_cast<UIAttrIntControl *>(rows->itemAt(1)->widget()));
    QVERIFY(qobject_cast<UIAttrFloatControl *>(rows->itemAt(2)->widget()));
    QVERIFY(qobject_cast<UIAttrTextControl *>(rows->itemAt(3)->widget()));
    QVERIFY(qobject_cast<UIAttrColorControl *>(rows->itemAt(4)->widget()));
    QCOMPARE(qobject_cast<UICustomCombineControlBase *>(rows->itemAt(1)->widget())->tagText(), QStringLiteral("Width"));
    QCOMPARE(other->contentItem()->layout()->count(), 0);
    QCOMPARE(other->titleItem()->titleText(), QStringLiteral("Other"));
}

void tst_PropEditors::unboundEditor()
{
    NDBoolAttribute flag;
    flag.setName(QStringLiteral("flag"));
    ChangeLog log(&flag);
    UIAttrIntControl wrongType(&flag, nullptr);
    UIAttrTextControl none(nullptr, nullptr);
    QCOMPARE(wrongType.tagText(), QString());
    emit wrongType.valueChanged(5, true);
    none.setText(QStringLiteral("typed"));
    emit none.editingFinished();
    QVERIFY(log.changes.isEmpty());
}

void tst_PropEditors::finishedEdits_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("changes");

    for (const QString &how : {QStringLiteral("return"), QStringLiteral("enter"), QStringLiteral("focus")}) {
        QTest::newRow(qPrintable("int, typed, " + how)) << "int" << "42" << how << "42(true)";
        QTest::newRow(qPrintable("real, typed, " + how)) << "real" << "0.75" << how << "0.75(true)";
        QTest::newRow(qPrintable("text, typed, " + how)) << "text" << "y" << how << "xy(false) x(false) xy(true)";
        QTest::newRow(qPrintable("int, untouched, " + how)) << "int" << "" << how << "";
        QTest::newRow(qPrintable("real, untouched, " + how)) << "real" << "" << how << "";
        QTest::newRow(qPrintable("text, untouched, " + how)) << "text" << "" << how << "";
    }
    QTest::newRow("int, typing only") << "int" << "42" << "none" << "";
    QTest::newRow("real, typing only") << "real" << "0.75" << "none" << "";
    QTest::newRow("text, typing only") << "text" << "y" << "none" << "xy(false)";
}

void tst_PropEditors::finishedEdits()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, changes);

    SampleNode sample;
    NDAttributeBase *attribute = nullptr;
    QWidget *control = nullptr;
    QWidget *field = nullptr;
    if (editor == QLatin1String("int")) {
        attribute = sample.width;
        auto *e = new UIAttrIntControl(attribute, nullptr);
        control = e;
        field = e->spinBox();
    } else if (editor == QLatin1String("real")) {
        attribute = sample.opacity;
        auto *e = new UIAttrFloatControl(attribute, nullptr);
        control = e;
        field = e->spinBox();
    } else {
        attribute = sample.name;
        auto *e = new UIAttrTextControl(attribute, nullptr);
        control = e;
        field = e->lineEdit();
    }
    EditorWindow window(control);
    ChangeLog log(attribute);
    field->setFocus();
    QVERIFY(field->hasFocus());
    if (!typed.isEmpty()) {
        if (editor != QLatin1String("text")) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        } else {
            QTest::keyClick(field, Qt::Key_End);
        }
        QTest::keyClicks(field, typed);
    }
    finish(field, how, window.other);
    QCOMPARE(log.text(), changes);
}

void tst_PropEditors::intOutOfRangeShowsRealValue()
{
    SampleNode sample;
    sample.width->setValue(150);
    auto *editor = new UIAttrIntControl(sample.width, nullptr);
    EditorWindow window(editor);
    ChangeLog log(sample.width);
    QCOMPARE(editor->getCurrentValue(), 150);

    // Clicking into the field and away moves nothing.
    editor->spinBox()->setFocus();
    window.other->setFocus();
    editor->spinBox()->setFocus();
    QTest::keyClick(editor->spinBox(), Qt::Key_Return);
    QCOMPARE(log.text(), QString());
    QCOMPARE(sample.width->getValue().toInt(), 150);

    // Set elsewhere further out, and back inside the range.
    sample.width->setValue(-20);
    QCOMPARE(editor->getCurrentValue(), -20);
    sample.width->setValue(70);
    QCOMPARE(editor->getCurrentValue(), 70);
    QCOMPARE(editor->spinBox()->minimum(), 0);
    QCOMPARE(editor->spinBox()->maximum(), 100);
    log.changes.clear();
    QTest::keyClick(editor->spinBox(), Qt::Key_Return);
    QCOMPARE(log.text(), QString());
    // A real edit still goes through.
    QTest::keyClick(editor->spinBox(), Qt::Key_Up);
    QTest::keyClick(editor->spinBox(), Qt::Key_Return);
    QCOMPARE(log.text(), QStringLiteral("71(true)"));
}

void tst_PropEditors::realRoundingWritesNothingUnlessEdited()
{
    SampleNode sample;
    sample.opacity->setValue(0.125);
    auto *editor = new UIAttrFloatControl(sample.opacity, nullptr);
    EditorWindow window(editor);
    ChangeLog log(sample.opacity);
    QCOMPARE(editor->getCurrentValue(), 0.13);
    editor->spinBox()->setFocus();
    QTest::keyClick(editor->spinBox(), Qt::Key_Return);
    window.other->setFocus();
    QCOMPARE(log.text(), QString());
    QCOMPARE(sample.opacity->getValue().toDouble(), 0.125);

    sample.opacity->setValue(2.5);
    QCOMPARE(editor->getCurrentValue(), 2.5);
}

void tst_PropEditors::attributeToPanel()
{
    SampleNode sample;
    std::unique_ptr<QWidget> panel(UINodeAttrControl::createNodeWidget(sample.node.get()));
    auto *intEditor = panel->findChild<UIAttrIntControl *>();
    auto *realEditor = panel->findChild<UIAttrFloatControl *>();
    auto *textEditor = panel->findChild<UIAttrTextControl *>();
    auto *colorEditor = panel->findChild<UIAttrColorControl *>();
    QCOMPARE(intEditor->getCurrentValue(), 40);
    QCOMPARE(realEditor->getCurrentValue(), 0.5);
    QCOMPARE(textEditor->getText(), QStringLiteral("x"));
    QCOMPARE(colorEditor->getCurrentColor(), QColor(200, 100, 50));

    ChangeLog intLog(sample.width);
    ChangeLog textLog(sample.name);
    ChangeLog colorLog(sample.color);
    QSignalSpy textSignals(textEditor, &UICustomLineEditControl::textChanged);
    sample.width->setValue(60, false);
    sample.opacity->setValue(0.25, true);
    sample.name->setValue(QStringLiteral("caption"), false);
    sample.color->setValue(QColor(1, 2, 3), false);
    QCOMPARE(intEditor->getCurrentValue(), 60);
    QCOMPARE(realEditor->getCurrentValue(), 0.25);
    QCOMPARE(textEditor->getText(), QStringLiteral("caption"));
    QCOMPARE(colorEditor->getCurrentColor(), QColor(1, 2, 3));
    // Nothing echoes back.
    QCOMPARE(intLog.changes.size(), 1);
    QCOMPARE(textLog.changes.size(), 1);
    QCOMPARE(colorLog.changes.size(), 1);
    QCOMPARE(textSignals.count(), 0);
}

void tst_PropEditors::textEditSequence()
{
    SampleNode sample;
    auto *editor = new UIAttrTextControl(sample.name, nullptr);
    EditorWindow window(editor);
    ChangeLog log(sample.name);
    QLineEdit *field = editor->lineEdit();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(log.text(), QStringLiteral("xa(false) xab(false) x(false) xab(true)"));
    QCOMPARE(sample.name->getLastValue().toString(), QStringLiteral("x"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(log.changes.size(), 4);

    // Undo elsewhere: shown without an echo; the committed text is still "xab".
    log.changes.clear();
    sample.name->setValue(QStringLiteral("x"), false);
    QCOMPARE(field->text(), QStringLiteral("x"));
    QCOMPARE(log.text(), QStringLiteral("x(false)"));
    log.changes.clear();
    window.other->setFocus();
    QCOMPARE(log.text(), QStringLiteral("xab(false) x(true)"));
}

void tst_PropEditors::textSideButton()
{
    SampleNode sample;
    bool answer = false;
    sample.name->setShowButton(true);
    sample.name->setButtonString(QStringLiteral("..."));
    sample.name->setButtonFunction([&answer](QString &text) {
        text = QStringLiteral("picked");
        return answer;
    });
    auto *editor = new UIAttrTextControl(sample.name, nullptr);
    EditorWindow window(editor);
    ChangeLog log(sample.name);
    QVERIFY(editor->toolButton()->isVisible());
    QCOMPARE(editor->toolButton()->text(), QStringLiteral("..."));

    QTest::mouseClick(editor->toolButton(), Qt::LeftButton);
    QCOMPARE(log.text(), QString());
    answer = true;
    QTest::mouseClick(editor->toolButton(), Qt::LeftButton);
    QCOMPARE(log.text(), QStringLiteral("picked(true)"));
    QCOMPARE(editor->getText(), QStringLiteral("picked"));

    SampleNode plain;
    UIAttrTextControl hidden(plain.name, nullptr);
    QVERIFY(hidden.toolButton()->isHidden());
    ChangeLog plainLog(plain.name);
    emit hidden.clickedToolButton(); // no function: nothing
    QVERIFY(plainLog.changes.isEmpty());
}

void tst_PropEditors::boolEditor()
{
    SampleNode sample;
    auto *editor = new UIAttrBoolControl(sample.visible, nullptr);
    EditorWindow window(editor);
    ChangeLog log(sample.visible);
    UICustomSwitchWidget *sw = editor->switchWidget();
    QVERIFY(sw->getSwitchStatus());
    QCOMPARE(editor->tagText(), QStringLiteral("Visible"));

    QTest::mousePress(sw, Qt::LeftButton);
    QCOMPARE(log.text(), QStringLiteral("false(true)"));
    QTRY_VERIFY(!sw->isAnimating());
    QCOMPARE(sw->knobPosition(), 35);

    // From outside: the switch follows, animates home, and nothing comes back with cmd true.
    log.changes.clear();
    sample.visible->setValue(true, false);
    QVERIFY(sw->getSwitchStatus());
    QVERIFY(sw->isAnimating());
    QTRY_VERIFY(!sw->isAnimating());
    QCOMPARE(sw->knobPosition(), 0);
    QCOMPARE(log.text(), QStringLiteral("true(false)"));
}

void tst_PropEditors::colorEditor_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QString>("changes");
    QTest::newRow("new colour") << QColor(10, 20, 30) << QString("#0a141e(true)");
    QTest::newRow("same colour") << QColor(200, 100, 50) << QString();
    QTest::newRow("cancel") << QColor() << QString();
}

void tst_PropEditors::colorEditor()
{
    QFETCH(QColor, answer);
    QFETCH(QString, changes);
    SampleNode sample;
    auto *editor = new UIAttrColorControl(sample.color, nullptr);
    EditorWindow window(editor);
    ChangeLog log(sample.color);
    answerColorDialog(answer);
    QTest::mousePress(editor->colorView(), Qt::LeftButton);
    QCOMPARE(log.text(), changes);
}

void tst_PropEditors::managerSeesOneFinishedEdit()
{
    SampleNode sample;
    auto *editor = new UIAttrTextControl(sample.name, nullptr);
    EditorWindow window(editor);
    QList<bool> flags;
    QObject context;
    connect(NDNodeManager::getInstance(), &NDNodeManager::signalAttrValueChanged, &context,
            [&flags](NDAttributeBase *, const QVariant &, bool cmd) { flags << cmd; });
    editor->lineEdit()->setFocus();
    QTest::keyClicks(editor->lineEdit(), QStringLiteral("abc"));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(flags, QList<bool>({false, false, false, false, true}));
}

void tst_PropEditors::panelDeletedWhileEditing()
{
    // The owner discards the panel while a spin box holds the focus with a typed digit.
    SampleNode sample;
    ChangeLog log(sample.width);
    QWidget *panel = UINodeAttrControl::createNodeWidget(sample.node.get());
    panel->show();
    QApplication::setActiveWindow(panel);
    auto *editor = panel->findChild<UIAttrIntControl *>();
    editor->spinBox()->setFocus();
    QTest::keyClick(editor->spinBox(), Qt::Key_End);
    QTest::keyClick(editor->spinBox(), Qt::Key_Backspace);
    QTest::keyClick(editor->spinBox(), Qt::Key_7);
    delete panel;
    // Closing the window is a focus loss: the typed value is committed once, as a finished edit.
    QCOMPARE(log.text(), QStringLiteral("47(true)"));
    sample.width->setValue(5);
}

void tst_PropEditors::screenshot()
{
    SampleNode sample;
    sample.name->setShowButton(true);
    sample.name->setButtonString(QStringLiteral("..."));
    sample.visible->setValue(false);
    std::unique_ptr<QWidget> panel(UINodeAttrControl::createNodeWidget(sample.node.get()));
    panel->resize(320, 300);
    panel->show();
    QTRY_VERIFY(!panel->findChild<UICustomSwitchWidget *>()->isAnimating());
    QVERIFY(!TestSupport::saveScreenshot(panel.get(), QStringLiteral("PropEditors_panel")).isEmpty());
}

QTEST_MAIN(tst_PropEditors)
#include "tst_PropEditors.moc"
