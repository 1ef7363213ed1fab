// The property panel of a screen on the Configuration page: it shows the screen's place and
// size; on an LCD wall it stays disabled, on an LED wall it moves and resizes the screen on the
// canvas only, and Save stores the wall shifted so that it starts at (0, 0), as a new login
// reads it back.
#include "ConfigurationTest.h"

#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "Screenshot.h"
#include "Configuration/ScreenWindowAttributWidget.h"
#include "UICustomIntControl.h"
#include "UICustomSpinBox.h"
#include "ui_MessageBoxDialog.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace ConfigurationTest;

namespace {

// Wall 1 "LED": 1 x 2 LED screens on outputs 4 and 5 (output card 1).
FakeChassis::Group ledWall()
{
    FakeChassis::Group wall;
    wall.index = 1;
    wall.name = QStringLiteral("LED");
    wall.row = 1;
    wall.col = 2;
    wall.subRow = 1;
    wall.subCol = 2;
    wall.type = 1;
    wall.cells = {FakeChassis::Cell{0, 4, 0, 0, 1920, 1080, 100}, FakeChassis::Cell{1, 5, 1920, 0, 1920, 1080, 100}};
    return wall;
}

} // namespace

class tst_SetScreenWindowLed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void panelShowsScreenOfLcdWall();
    void panelMovesAndResizesLedScreens();
    void saveShiftsWallToOrigin();

private:
    // Clicks the middle of screen `screen` (row-major) on the canvas, as the operator selects it,
    // and waits for its property panel.
    bool selectScreen(int screen);
    // Clicks the tab of wall `index` and waits until the page shows its `screens`.
    bool showWall(int index, int screens);
    // The panel's row with this tag, null when it has none.
    UICustomIntControl *row(const QString &tag) const;
    // The values the panel shows for X, Y, width and height.
    QRect shown() const;
    // Types the value into the row's box and finishes the edit with Return.
    static void type(UICustomIntControl *row, int value);
    QWidget *panel() const { return page(*m_harness)->attributWidget()->propertyWidget(); }

    std::unique_ptr<PageHarness> m_harness;
};

void tst_SetScreenWindowLed::initTestCase()
{
    m_harness = std::make_unique<PageHarness>();
    standard(m_harness->chassis());
    m_harness->chassis()->setGroup(ledWall());
    QVERIFY(m_harness->login());
    QVERIFY(page(*m_harness));
}

void tst_SetScreenWindowLed::cleanupTestCase()
{
    m_harness.reset();
}

bool tst_SetScreenWindowLed::selectScreen(int screen)
{
    const QList<UICanvasScreenItem *> screens = m_harness->screenItems();
    if (screen >= screens.size())
        return false;
    QTest::mouseClick(m_harness->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_harness->viewPoint(screens.at(screen)->sceneBoundingRect().center()));
    // Found again: a press on a screen may draw the wall anew.
    return QTest::qWaitFor(
        [this, screen] {
            const QList<UICanvasScreenItem *> now = m_harness->screenItems();
            return screen < now.size() && now.at(screen)->isSelected() && panel() && panel()->isVisible();
        },
        3000);
}

bool tst_SetScreenWindowLed::showWall(int index, int screens)
{
    if (!m_harness->showTab(QStringLiteral("Configuration")))
        return false;
    ScreenSwitchWidget *tabs = page(*m_harness)->ui()->screenSwitchWidget;
    for (int position = 0; position < tabs->count(); ++position) {
        if (tabs->button(position)->getIndex() == index)
            tabs->button(position)->click();
    }
    return showGroup(*m_harness, index, screens);
}

UICustomIntControl *tst_SetScreenWindowLed::row(const QString &tag) const
{
    if (!panel())
        return nullptr;
    for (UICustomIntControl *control : panel()->findChildren<UICustomIntControl *>()) {
        if (control->tagText() == tag)
            return control;
    }
    return nullptr;
}

QRect tst_SetScreenWindowLed::shown() const
{
    UICustomIntControl *x = row(QStringLiteral("X Postion: "));
    UICustomIntControl *y = row(QStringLiteral("Y Postion: "));
    UICustomIntControl *w = row(QStringLiteral("Width: "));
    UICustomIntControl *h = row(QStringLiteral("Height: "));
    if (!x || !y || !w || !h)
        return QRect();
    return QRect(x->getCurrentValue(), y->getCurrentValue(), w->getCurrentValue(), h->getCurrentValue());
}

void tst_SetScreenWindowLed::type(UICustomIntControl *row, int value)
{
    UICustomIntSpinBox *box = row->spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
}

// The panel of an LCD screen shows where it is and how large, and takes no edit.
void tst_SetScreenWindowLed::panelShowsScreenOfLcdWall()
{
    QVERIFY(showWall(0, 2));
    QVERIFY(selectScreen(1));
    QCOMPARE(shown(), QRect(1920, 0, 1920, 1080));
    QVERIFY(!panel()->isEnabled());
    TestSupport::saveScreenshot(m_harness->window(), QStringLiteral("configuration_screen_panel_lcd"));
}

// On an LED wall the panel places the selected screen freely and resizes it; nothing is sent.
void tst_SetScreenWindowLed::panelMovesAndResizesLedScreens()
{
    QVERIFY(showWall(1, 2));
    QVERIFY(selectScreen(0));
    QCOMPARE(shown(), QRect(0, 0, 1920, 1080));
    QVERIFY(panel()->isEnabled());
    m_harness->clearLines();
    type(row(QStringLiteral("X Postion: ")), 200);
    type(row(QStringLiteral("Y Postion: ")), -50);
    UICanvasScreenItem *first = m_harness->screenItems().at(0);
    QCOMPARE(first->pos(), QPointF(200, -50));
    QCOMPARE(shown(), QRect(200, -50, 1920, 1080));

    QVERIFY(selectScreen(1));
    QCOMPARE(shown(), QRect(1920, 0, 1920, 1080));
    type(row(QStringLiteral("Width: ")), 2400);
    type(row(QStringLiteral("Height: ")), 1200);
    const NET_SDK::SCREEN_MAP_INFO second = m_harness->screenItems().at(1)->getScreenMapInfo();
    QCOMPARE(QRect(second.x, second.y, second.w, second.h), QRect(1920, 0, 2400, 1200));
    QCOMPARE(shown(), QRect(1920, 0, 2400, 1200));
    // An odd width is kept even.
    type(row(QStringLiteral("Width: ")), 2401);
    QCOMPARE(m_harness->screenItems().at(1)->getScreenMapInfo().w, 2400);
    QTRY_COMPARE(shown(), QRect(1920, 0, 2400, 1200));
    // The panel replaced during the edit goes as it would once the event loop takes over again
    // (keys sent from here leave deferred deletions to it).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(panel()->isVisible());
    QCOMPARE(page(*m_harness)->attributWidget()->findChildren<UICustomIntControl *>().size(), 4);
    QCOMPARE(m_harness->lines().filter(QRegularExpression(QStringLiteral("^\\{S"))), QStringList());
    TestSupport::saveScreenshot(m_harness->window(), QStringLiteral("configuration_led_screens_moved"));
}

// Save stores the screens as they are on the canvas, moved so that the leftmost starts at x 0
// and the topmost at y 0.
void tst_SetScreenWindowLed::saveShiftsWallToOrigin()
{
    QCOMPARE(m_harness->screenItems().at(0)->pos(), QPointF(200, -50));
    m_harness->clearLines();
    TestSupport::answerModal<MessageBoxDialog>([](MessageBoxDialog *box) {
        box->messageWidget()->ui()->pushButtonOk->click();
    });
    page(*m_harness)->ui()->pushButtonSave->click();
    QCOMPARE(m_harness->lines().filter(QStringLiteral("{Srect:")),
             QStringList{QStringLiteral("{Srect:2,1,5,0,0,1920,1080,100,2,6,1720,50,2400,1200,100}")});
    const QStringList stored{cellText(0, 4, 0, 0, 1920, 1080), cellText(1, 5, 1720, 50, 2400, 1200)};
    QCOMPARE(chassisCells(m_harness->chassis(), 1), stored);
    QTRY_COMPARE(cachedCells(1), stored);
    // Drawn again from the processor's record.
    QVERIFY(showWall(1, 2));
    QTRY_COMPARE(m_harness->screenItems().at(0)->pos(), QPointF(0, 0));
    QCOMPARE(m_harness->screenItems().at(1)->pos(), QPointF(1720, 50));
    QVERIFY(m_harness->reload());
    QCOMPARE(cachedCells(1), stored);
}

QTEST_MAIN(tst_SetScreenWindowLed)
#include "tst_SetScreenWindowLed.moc"
