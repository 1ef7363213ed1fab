// The Device tab as the operator sees it, in Chinese and English with the Client's style sheet,
// against the simulated chassis: every text of the control card, input port and output port
// pages reads against the background the dock shows it on; a clicked port keeps its frame on
// the chassis picture while the dock widens for its page; the wheel over the pages' lists
// scrolls the dock instead of changing a timing mode, an EDID or a resolution.
#include "Device/CtrlCardSettingsWidget.h"
#include "Device/DeviceWindow.h"
#include "FakeChassis.h"
#include "Device/GraphicsPixmapItem.h"
#include "Device/InputCardSettingsWidget.h"
#include "Legibility.h"
#include "Shell/MainWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "Device/OutputCardSettingsWidget.h"
#include "PageHarness.h"
#include "Screenshot.h"
#include "ui_DeviceWindow.h"

#include <TinyTabWidget.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionGroupBox>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <memory>

namespace {

enum Page { Control, InputPort, OutputPort };

// A logged-in Client in `language` with the Device tab shown, on a 12 x 12 chassis of HDMI
// cards; boxes are answered and recorded.
struct DeviceTab
{
    explicit DeviceTab(const QString &language)
    {
        PageHarness::Options options;
        options.language = language;
        options.styleSheet = true;
        harness = std::make_unique<PageHarness>(options);
        for (int slot = 0; slot < 3; ++slot) {
            harness->chassis()->setInputCard(slot,
                                             {1, QStringLiteral("IH%1").arg(slot), QStringLiteral("IM%1").arg(slot),
                                              QStringLiteral("IF%1").arg(slot)});
            harness->chassis()->setOutputCard(slot,
                                              {1, QStringLiteral("OH%1").arg(slot), QStringLiteral("OM%1").arg(slot),
                                               QStringLiteral("OF%1").arg(slot)});
        }
    }

    bool open()
    {
        if (!harness->login())
            return false;
        MainWindow *window = harness->window();
        page = window->findChild<DeviceWindow *>();
        if (!page)
            return false;
        window->mainTabWidget()->setCurrentWidget(page);
        QCoreApplication::processEvents();
        return page->isVisible() && page->chassisItem();
    }

    // A click on the chassis view where the scene shows `item`.
    void click(QGraphicsItem *item) const
    {
        QGraphicsView *view = page->ui()->graphicsView;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->mapFromScene(item->sceneBoundingRect().center()));
    }

    // Opens the page of `kind` and waits until the dock and the chassis have settled.
    QWidget *show(Page kind) const
    {
        if (kind == Control)
            click(page->controlItem());
        else
            click(page->portItem(kind == InputPort, 4));
        // The dock takes the page's width, the chassis its new scale.
        QScrollArea *area = page->ui()->scrollArea;
        const bool settled = QTest::qWaitFor(
            [this, area] {
                QWidget *shown = page->currentPage();
                return shown && shown->isVisible() && !page->isResizePending()
                    && area->viewport()->width() >= shown->sizeHint().width();
            },
            5000);
        return settled ? page->currentPage() : nullptr;
    }

    std::unique_ptr<PageHarness> harness;
    QPointer<DeviceWindow> page;
};

// The widgets of `panel` that show a text of their own: labels, buttons, check boxes, radio
// buttons and group-box titles, visible in the window.
QList<QWidget *> textWidgets(QWidget *panel)
{
    QList<QWidget *> list;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() < 4 || w->height() < 4)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().trimmed().isEmpty())
            list << w;
        else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
            list << w;
        else if (auto *box = qobject_cast<QGroupBox *>(w); box && !box->title().isEmpty())
            list << w;
    }
    return list;
}

QString textOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(w))
        return box->title();
    return QString();
}

// The part of `w` that carries its text: a group box's title, a button's face inside its frame.
TestSupport::TextLook lookOf(QWidget *w)
{
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        QWidget *window = box->window();
        const QImage image = window->grab(QRect(box->mapTo(window, title.topLeft()), title.size())).toImage();
        return TestSupport::textLook(image, image.rect());
    }
    return TestSupport::textLook(w, qobject_cast<QPushButton *>(w) ? 3 : 0);
}

// A wheel turn as the window system delivers one: to the widget under the pointer, handed on
// to its parents while nobody takes it.
void spinWheel(QWidget *target, int delta)
{
    const QPoint local = target->rect().center();
    QWheelEvent wheel(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
}

} // namespace

class tst_DevicePageLook : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void textsReadable_data();
    void textsReadable();
    void clickedInputPortKeepsFrame();
    void wheelScrollsPastLists();

private:
    std::unique_ptr<DeviceTab> m_tab;
    QPointer<QTimer> m_boxes;
};

void tst_DevicePageLook::cleanup()
{
    delete m_boxes;
    m_tab.reset();
}

void tst_DevicePageLook::textsReadable_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shot");
    for (const QString &language : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        QTest::newRow(qPrintable(language + QStringLiteral(" control card")))
            << language << int(Control) << QStringLiteral("device_look_control_") + language;
        QTest::newRow(qPrintable(language + QStringLiteral(" input port")))
            << language << int(InputPort) << QStringLiteral("device_look_input_") + language;
        QTest::newRow(qPrintable(language + QStringLiteral(" output port")))
            << language << int(OutputPort) << QStringLiteral("device_look_output_") + language;
    }
}

// Each text of the page against what lies behind it where the dock shows it: enabled texts at
// least 4.5 : 1, texts of disabled buttons at least 3 : 1.
void tst_DevicePageLook::textsReadable()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(QString, shot);
    m_tab = std::make_unique<DeviceTab>(language);
    QVERIFY(m_tab->open());
    m_boxes = TestSupport::answerModal<MessageBoxDialog>([](MessageBoxDialog *box) { box->reject(); }, 600000);
    QWidget *panel = m_tab->show(Page(kind));
    QVERIFY(panel);
    QScrollArea *area = m_tab->page->ui()->scrollArea;
    QCOMPARE(area->widget(), panel);
    QVERIFY(!TestSupport::saveScreenshot(m_tab->harness->window(), shot).isEmpty());

    const QList<QWidget *> widgets = textWidgets(panel);
    QVERIFY(widgets.size() > 8);
    QStringList unreadable;
    for (QWidget *w : widgets) {
        area->ensureWidgetVisible(w, 0, 0);
        QCoreApplication::processEvents();
        const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if (!area->viewport()->rect().contains(shown))
            continue; // taller than the dock
        const TestSupport::TextLook look = lookOf(w);
        const double wanted = w->isEnabled() ? 4.5 : 3.0;
        if (look.contrast < wanted)
            unreadable << QStringLiteral("%1 \"%2\": %3").arg(w->objectName(), textOf(w), look.describe());
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("; "))));
    // The dock's title too.
    QDockWidget *dock = m_tab->page->ui()->dockWidgetRight;
    QWidget *window = dock->window();
    const QRect title(dock->mapTo(window, QPoint(0, 0)), QSize(dock->width(), dock->widget()->y()));
    QVERIFY(title.height() > 4);
    const TestSupport::TextLook look =
        TestSupport::textLook(window->grab(title).toImage(), QRect(QPoint(), title.size()));
    QVERIFY2(look.contrast >= 4.5, qPrintable(look.describe()));
}

// The dock widens for the input page, and the chassis is drawn again at the new scale: the
// clicked port is still the selected one, framed in blue on the picture.
void tst_DevicePageLook::clickedInputPortKeepsFrame()
{
    m_tab = std::make_unique<DeviceTab>(QStringLiteral("en_US"));
    QVERIFY(m_tab->open());
    m_boxes = TestSupport::answerModal<MessageBoxDialog>([](MessageBoxDialog *box) { box->reject(); }, 600000);
    DeviceWindow *page = m_tab->page;
    const double before = page->scale();
    QVERIFY(m_tab->show(InputPort));
    QVERIFY(qobject_cast<InputCardSettingsWidget *>(page->currentPage()));
    QVERIFY2(page->scale() != before, "the dock did not widen");
    GraphicsPixmapItem *port = page->portItem(true, 4);
    QVERIFY(port);
    QVERIFY(port->isSelected());
    QCOMPARE(page->scene()->selectedItems(), QList<QGraphicsItem *>({port}));

    // The frame is on the screen: the view's picture of the port's edge is the frame's blue.
    QGraphicsView *view = page->ui()->graphicsView;
    const QRect spot = view->mapFromScene(port->sceneBoundingRect()).boundingRect();
    const QImage shown = view->viewport()->grab().toImage();
    int blue = 0;
    for (int y = spot.top(); y <= spot.bottom(); ++y) {
        for (const int x : {spot.left(), spot.left() + 1, spot.right() - 1, spot.right()}) {
            const QColor c = shown.pixelColor(x, y);
            if (qAbs(c.red() - 30) < 25 && qAbs(c.green() - 144) < 25 && qAbs(c.blue() - 255) < 25)
                ++blue;
        }
    }
    QVERIFY2(blue >= spot.height(), qPrintable(QStringLiteral("%1 blue pixels on the sides").arg(blue)));
    QVERIFY(
        !TestSupport::saveScreenshot(m_tab->harness->window(), QStringLiteral("device_look_input_selected")).isEmpty());

    // The next port clicked takes the frame over.
    QVERIFY(m_tab->show(OutputPort));
    QVERIFY(page->portItem(false, 4)->isSelected());
    QVERIFY(!page->portItem(true, 4)->isSelected());
}

// Turning the wheel over the pages' lists scrolls the dock: the input page's EDID timing mode
// and polarities change only once the operator has given them the focus, the EDID choice and
// the output page's lists never.
void tst_DevicePageLook::wheelScrollsPastLists()
{
    m_tab = std::make_unique<DeviceTab>(QStringLiteral("en_US"));
    QVERIFY(m_tab->open());
    m_boxes = TestSupport::answerModal<MessageBoxDialog>([](MessageBoxDialog *box) { box->reject(); }, 600000);
    QScrollArea *area = m_tab->page->ui()->scrollArea;
    QVERIFY(m_tab->show(InputPort));
    QWidget *panel = m_tab->page->currentPage();
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the input page fits the dock: nothing to scroll");

    for (const char *name : {"comboBoxTiming", "comboBoxHPolarity", "comboBoxVPolarity"}) {
        auto *combo = panel->findChild<QComboBox *>(QString::fromLatin1(name));
        QVERIFY2(combo, name);
        // Lists the timing mode fixes are disabled: no wheel reaches them.
        if (!combo->isEnabled() && combo->objectName() != QLatin1String("comboBoxTiming"))
            continue;
        QVERIFY(combo->isEnabled());
        area->ensureWidgetVisible(combo);
        QCoreApplication::processEvents();
        const int index = combo->currentIndex();
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        spinWheel(combo, -120);
        QCOMPARE(combo->currentIndex(), index);
        QVERIFY2(bar->value() > scrolled, name);
        QVERIFY(!combo->hasFocus());
        // With the focus the list takes the wheel.
        QApplication::setActiveWindow(combo->window());
        combo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(combo->hasFocus());
        const int at = bar->value();
        spinWheel(combo, index + 1 < combo->count() ? -120 : 120);
        QVERIFY2(combo->currentIndex() != index, name);
        QCOMPARE(bar->value(), at);
        combo->setCurrentIndex(index);
        panel->setFocus();
    }
    auto *edid = panel->findChild<QComboBox *>(QStringLiteral("comboBoxEdid"));
    QVERIFY(edid);
    m_tab->harness->clearLines();
    {
        const int index = edid->currentIndex();
        edid->setFocus(Qt::TabFocusReason);
        spinWheel(edid, -120);
        QCOMPARE(edid->currentIndex(), index);
    }

    QVERIFY(m_tab->show(OutputPort));
    panel = m_tab->page->currentPage();
    // The versions are read one turn after the page shows.
    QTRY_VERIFY(panel->findChild<QLabel *>(QStringLiteral("labelHardVer"))->text().startsWith(QLatin1String("VOH1")));
    m_tab->harness->clearLines();
    for (const char *name : {"comboBoxVideoMode", "comboBoxResolution"}) {
        auto *combo = panel->findChild<QComboBox *>(QString::fromLatin1(name));
        QVERIFY2(combo, name);
        const int index = combo->currentIndex();
        combo->setFocus(Qt::TabFocusReason);
        spinWheel(combo, -120);
        spinWheel(combo, 120);
        QCOMPARE(combo->currentIndex(), index);
    }
    // Nothing went to the processor.
    QCOMPARE(m_tab->harness->lines(), QStringList());
}

QTEST_MAIN(tst_DevicePageLook)
#include "tst_DevicePageLook.moc"
