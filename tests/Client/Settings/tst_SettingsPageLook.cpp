// The Settings tab as the operator sees it, in Chinese and English with the Client's style
// sheet, against the simulated chassis: the rights tree's check indicators and the firmware
// page's group-box ticks drawn in every state, the exclusive upgrade choices as circles; the
// firmware results as one sentence with the reason the upgrade stopped; the wait mask of an
// upgrade showing the page's progress bar through it; the labels of the file dialog readable.
#include "Settings/AddUserDialog.h"
#include "Common/CWaitMask.h"
#include "FakeChassis.h"
#include "FirmwareFile.h"
#include "Legibility.h"
#include "Shell/MainWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "PageHarness.h"
#include "Screenshot.h"
#include "Settings/UpgradeWidget.h"
#include "Settings/UserManageWidget.h"
#include "ui_AddUserDialog.h"
#include "ui_MessageBoxDialog.h"
#include "ui_UserManageWidget.h"

#include <TinyTabWidget.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The colour looked for when an indicator's frame or ring is measured. It differs from kFill by
// 21, 3 and 28 in red, green and blue, so near() tells the two apart at tolerance 20 but takes
// them as equal at its default of 30.
const QColor kBorder(30, 144, 255);
const QColor kFill(51, 141, 227);

// Compares channel by channel, limits included, and ignores alpha. With tolerance 30 a red of 60
// still matches kBorder's 30 while 61 does not, however well green and blue agree.
bool near(const QColor &a, const QColor &b, int tolerance = 30)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The pixels of `rect` in `image` near `colour`.
int count(const QImage &image, const QRect &rect, const QColor &colour)
{
    // An area that misses the image gives an empty rectangle here, whose bottom lies above its
    // top, so the loops do not run and the result is 0. The clipping also keeps pixelColor()
    // within the image, where alone it is defined.
    int n = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(image.pixelColor(x, y), colour) ? 1 : 0;
    }
    return n;
}

// The rectangle around the pixels of `colour` inside `area`.
QRect boundsOf(const QImage &image, const QRect &area, const QColor &colour)
{
    // Starts as a null rectangle and grows by uniting one-pixel rectangles. When no pixel matches
    // it stays null with width 0, so the callers' minimum size checks fail instead of measuring
    // nothing.
    QRect bounds;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // Tolerance 20 is narrower than the 28 between the blues of kBorder and kFill. A
            // filled area therefore does not count as frame, and the bounds are those of the
            // outline.
            if (near(image.pixelColor(x, y), colour, 20))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Where a checkable group box draws its tick, in its own coordinates.
QRect indicatorOf(QGroupBox *box)
{
    // QGroupBox keeps its own initStyleOption() protected, so the option is rebuilt by hand. What
    // is set here has to match what the box paints with, or the style would report another place
    // for the tick.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    // initFrom() knows nothing of a group box's tick, so the on or off state is added here. A
    // style sheet can have different rules for the two states.
    option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    // The box itself is handed over as the last argument because a style sheet style finds the
    // rules that apply through the widget.
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
}

// A logged-in Client in `language` with every settings page; the firmware waits short.
struct SettingsTab
{
    // Builds the harness with its options complete, then the cards, then the firmware timing.
    // Login is left to the test, so that a failed login is reported there and the cards are in the
    // chassis before the Client connects.
    explicit SettingsTab(const QString &language)
    {
        PageHarness::Options options;
        options.language = language;
        options.styleSheet = true;
        harness = std::make_unique<PageHarness>(options);
        // Fills slots 0 to 2 with card type 1, the HDMI type. The upgrade tests choose slots 0 and
        // 1 out of these, which the page shows as cards 1 and 2.
        for (int slot = 0; slot < 3; ++slot)
            harness->chassis()->setInputCard(slot, {1, QStringLiteral("h"), QStringLiteral("m"), QStringLiteral("f")});
        // Reads the current timing first so that only the MCU wait changes and the other waits
        // keep their values. The setting is static and outlives this object; nothing here puts it
        // back.
        UpgradeWidget::Timing timing = UpgradeWidget::timing();
        timing.mcuSettleWait = 0;
        UpgradeWidget::setTiming(timing);
    }

    template<typename T>
    T *page()
    {
        // Goes from the outside in: the Settings tab has to be the main window's current tab
        // before a page inside it can become visible. The page is found by its class, so T must be
        // a type the tab holds once.
        MainWindow *window = harness->window();
        window->mainTabWidget()->setCurrentWidget(window->settingTabWidget());
        T *found = window->settingTabWidget()->findChild<T *>();
        if (found)
            window->settingTabWidget()->setCurrentWidget(found);
        // Lets pending layout and paint events run before the caller reads geometry or grabs
        // pixels. A null result means that the tab has no such page, which callers check.
        QCoreApplication::processEvents();
        return found;
    }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        // The path comes back only when the file opened and took each byte; otherwise the string
        // is empty. The local QFile closes on return, so the content is on disk before the caller
        // hands the path to the page.
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
    }

    std::unique_ptr<PageHarness> harness;
    // Holds the firmware files of one test and removes them when the tab is destroyed. It is
    // declared after the harness, so it goes first.
    QTemporaryDir dir;
};

// The text of every message box while it lives (each answered with Ok).
struct BoxTexts
{
    // Starts answering at construction, so an object of this type has to exist before the click
    // that leads to a message box. The texts are read after that click has returned.
    BoxTexts()
    {
        timer = TestSupport::answerModal<MessageBoxDialog>(
            [this](MessageBoxDialog *box) {
                // The handler can meet the same box more than once, and only the first meeting
                // records its text. The pointer is a QPointer, which turns null when the box is
                // deleted, so a later box at the same address is still recorded as new.
                if (box != last)
                    texts << box->messageWidget()->ui()->labelMsg->text();
                last = box;
                box->messageWidget()->ui()->pushButtonOk->click();
            },
            600000);
    }
    // Ends the answering before the members go, because the handler holds `this`. If the timer has
    // already been deleted, the QPointer is null and the delete does nothing.
    ~BoxTexts() { delete timer; }
    QStringList texts;
    QPointer<QTimer> timer;
    QPointer<MessageBoxDialog> last;
};

} // namespace

// Each test builds a fresh SettingsTab in m_tab, logs in, brings a page to the front through
// page() or inputTab(), and then judges grabbed pixels or the texts of the message boxes. Qt Test
// runs the slots in the order of their declaration, which the file dialog test depends on.
class tst_SettingsPageLook : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test row, failed ones included. QVERIFY and QCOMPARE leave a test function
    // by returning, so teardown at the end of a test would be skipped on failure.
    void cleanup();
    // First: once a Chinese catalogue of Qt's own texts is loaded, it stays for the process.
    void fileDialogReadable_data();
    void fileDialogReadable();
    void rightsTreeIndicators();
    void upgradeGroupIndicators_data();
    void upgradeGroupIndicators();
    void firmwareResults_data();
    void firmwareResults();
    void maskShowsUpgradeProgress();

private:
    // Static, since it needs only the dialog. A failed check in it returns to the caller's
    // handler, which goes on to close the dialog.
    static void checkRightsTree(AddUserDialog *dialog);
    UpgradeWidget *inputTab();
    // Runs the input card upgrade of card `slot` + 1 with this file; the box texts.
    QStringList upgradeInput(UpgradeWidget *page, int slot, bool fpga, const QString &path);

    std::unique_ptr<SettingsTab> m_tab;
};

void tst_SettingsPageLook::cleanup()
{
    // Destroys the window and its chassis now, so that the next row cannot meet the widgets or the
    // link of this one.
    m_tab.reset();
}

// The account form's tree of rights: every row's tick drawn with its frame while unticked, filled
// while ticked, and a part-ticked parent told apart from both.
void tst_SettingsPageLook::rightsTreeIndicators()
{
    m_tab = std::make_unique<SettingsTab>(QStringLiteral("en_US"));
    QVERIFY(m_tab->harness->login());
    auto *users = m_tab->page<UserManageWidget>();
    QVERIFY(users);
    // Has two uses: it keeps the checks to the first call of the handler, and it proves after the
    // click that the dialog came up at all.
    bool checked = false;
    // The handler is installed before the button is clicked, because the form is modal and the
    // click does not come back until something closes it.
    TestSupport::answerModal<AddUserDialog>([&checked](AddUserDialog *dialog) {
        if (!checked) {
            checked = true;
            checkRightsTree(dialog);
        }
        // Reached even when a check in checkRightsTree() failed, so the click below returns and
        // the test ends instead of hanging in the dialog.
        dialog->reject();
    });
    users->findChild<QPushButton *>(QStringLiteral("pushButtonAdd"))->click();
    QVERIFY(checked);
}

void tst_SettingsPageLook::checkRightsTree(AddUserDialog *dialog)
{
    {
        QTreeWidget *tree = dialog->addUserWidget()->ui()->treeWidget;
        QTreeWidgetItem *root = tree->topLevelItem(0);
        // Follows the first child down to a right without children. Its parent is the row that
        // will show the part-ticked state.
        QTreeWidgetItem *leaf = root;
        while (leaf->childCount() > 0)
            leaf = leaf->child(0);
        QTreeWidgetItem *parent = leaf->parent();
        // A parent with a single child would become unticked along with it. Only a sibling that
        // stays ticked can make it part-ticked. A tree without levels has no parent and stops here
        // too.
        QVERIFY(parent && parent->childCount() > 1);
        // The highlight of a current or selected row could be taken for the indicator's own
        // colours, so no row is left highlighted.
        tree->setCurrentItem(nullptr);
        tree->clearSelection();

        // An indicator is framed where it lies on its row, whatever its state.
        const auto indicator = [tree](QTreeWidgetItem *item, QImage *picture) {
            *picture = tree->viewport()->grab().toImage();
            // visualItemRect() answers in the viewport's coordinates. That is why the viewport is
            // grabbed and not the tree, whose header and frame would shift the picture against the
            // rectangle.
            const QRect row = tree->visualItemRect(item);
            return boundsOf(*picture, row, kBorder);
        };
        QImage shown;
        leaf->setCheckState(0, Qt::Unchecked);
        QRect box = indicator(leaf, &shown);
        // The frame has to be at least 12 pixels each way and square to within 2. With no frame
        // drawn the bounds are null, the width is 0 and the message reports the measured size.
        QVERIFY2(box.width() >= 12 && box.height() >= 12 && qAbs(box.width() - box.height()) <= 2,
                 qPrintable(QStringLiteral("unticked: %1 x %2").arg(box.width()).arg(box.height())));
        const QColor empty = shown.pixelColor(box.center());
        QVERIFY(!near(empty, kFill));
        // Nobody set the parent's state here; it has to follow from unticking one child while
        // others remain ticked.
        QCOMPARE(parent->checkState(0), Qt::PartiallyChecked);
        QRect partBox = indicator(parent, &shown);
        QVERIFY(partBox.width() >= 12);
        QVERIFY2(near(shown.pixelColor(partBox.center()), kFill), "a part-ticked parent shows its bar");
        // Three pixels under the top edge the box has to be free of the fill. Together with the
        // filled centre this tells a bar from a full tick.
        QVERIFY(!near(shown.pixelColor(partBox.center().x(), partBox.top() + 3), kFill));
        TestSupport::saveScreenshot(dialog, QStringLiteral("settings_look_rights_tree"));

        leaf->setCheckState(0, Qt::Checked);
        box = indicator(leaf, &shown);
        QVERIFY(box.width() >= 12);
        // One pixel is cut off on each side because the frame colour would count as fill at the
        // default tolerance. The share of a quarter leaves room for the mark on top: a box of 14
        // by 14 needs more than 49 filled pixels.
        QVERIFY2(count(shown, box.adjusted(1, 1, -1, -1), kFill) > box.width() * box.height() / 4, "ticked: filled");
    }
}

void tst_SettingsPageLook::upgradeGroupIndicators_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("zh_CN") << "zh_CN";
    QTest::newRow("en_US") << "en_US";
}

// The firmware page's MCU and FPGA choices: a circle with its ring while not chosen, filled
// with a white dot while chosen, as radio buttons show a choice of one.
void tst_SettingsPageLook::upgradeGroupIndicators()
{
    QFETCH(QString, language);
    m_tab = std::make_unique<SettingsTab>(language);
    QVERIFY(m_tab->harness->login());
    UpgradeWidget *page = inputTab();
    QVERIFY(page);
    auto *mcu = page->findChild<QGroupBox *>(QStringLiteral("groupBoxInputCardMCU"));
    auto *fpga = page->findChild<QGroupBox *>(QStringLiteral("groupBoxInputCardFPGA"));
    QVERIFY(mcu && fpga && mcu->isVisible() && fpga->isVisible());
    // One box is chosen and the other is not from the start, so a single pass over the two sees
    // both states without a click.
    QVERIFY(mcu->isChecked() && !fpga->isChecked());
    // An empty result means the picture could not be saved, and the row fails for it.
    QVERIFY(
        !TestSupport::saveScreenshot(m_tab->harness->window(), QStringLiteral("settings_look_upgrade_%1").arg(language))
             .isEmpty());
    for (QGroupBox *box : {mcu, fpga}) {
        const QRect at = indicatorOf(box);
        QVERIFY2(at.width() >= 12 && at.height() >= 12, qPrintable(box->objectName()));
        QWidget *window = box->window();
        // The window is grabbed and not the box alone, so that what lies behind a round
        // indicator's corners is in the picture. The indicator's place is mapped to window
        // coordinates for that.
        const QImage shown = window->grab(QRect(box->mapTo(window, at.topLeft()), at.size())).toImage();
        const QRect r = shown.rect();
        const QString name = box->objectName();
        // The ring: its colour on the middle of each side, not in the corners.
        for (const QPoint &side : {QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y()),
                                   QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom())}) {
            bool ring = false;
            // Tries the outermost pixel of the side and the one next to it inwards. In a picture
            // of 16 by 16 the left side is looked for at (0, 7) and (1, 7), the bottom at (7, 15)
            // and (7, 14). Tolerance 40 allows for a smoothed edge.
            for (int d = 0; d <= 1; ++d)
                ring = ring
                    || near(shown.pixelColor(side
                                             + QPoint(side.x() == r.left()        ? d
                                                          : side.x() == r.right() ? -d
                                                                                  : 0,
                                                      side.y() == r.top()          ? d
                                                          : side.y() == r.bottom() ? -d
                                                                                   : 0)),
                            kBorder, 40);
            QVERIFY2(ring, qPrintable(name));
        }
        // A square frame would pass through or close to this pixel, a circle leaves it as
        // background. The wide tolerance of 60 makes the check stricter here, since the colour
        // must not match.
        const QColor corner = shown.pixelColor(r.topLeft() + QPoint(1, 1));
        QVERIFY2(!near(corner, kBorder, 60) && !near(corner, kFill, 60),
                 qPrintable(name + QStringLiteral(": not round")));
        const QColor middle = shown.pixelColor(r.center());
        if (box->isChecked()) {
            // The centre tells the states apart: lightness above 200 is the dot of a chosen box,
            // below 120 the dark inside of one not chosen. Values in between fail either way.
            QVERIFY2(middle.lightness() > 200, qPrintable(name + QStringLiteral(": no dot")));
            QVERIFY2(count(shown, r, kFill) > r.width(), qPrintable(name + QStringLiteral(": not filled")));
        } else {
            QVERIFY2(middle.lightness() < 120, qPrintable(name + QStringLiteral(": filled while not chosen")));
        }
    }
}

// Brings the input card tab of the firmware page to the front and returns the page, or null when
// the page or its tab widget is not found.
UpgradeWidget *tst_SettingsPageLook::inputTab()
{
    auto *page = m_tab->page<UpgradeWidget>();
    if (!page)
        return nullptr;
    auto *tabs = page->findChild<QCanpool::TinyTabWidget *>(QStringLiteral("tabWidgetUpgrade"));
    if (!tabs)
        return nullptr;
    tabs->setCurrentWidget(page->findChild<QWidget *>(QStringLiteral("pageInputCard")));
    QCoreApplication::processEvents();
    return page;
}

QStringList tst_SettingsPageLook::upgradeInput(UpgradeWidget *page, int slot, bool fpga, const QString &path)
{
    auto *box = page->findChild<QGroupBox *>(fpga ? QStringLiteral("groupBoxInputCardFPGA")
                                                  : QStringLiteral("groupBoxInputCardMCU"));
    // Sets the boxes by code instead of by a click. setChecked() emits toggled() but not
    // clicked(), so for an FPGA upgrade the MCU box is unticked explicitly as well.
    if (!box->isChecked())
        box->setChecked(true);
    if (fpga)
        page->findChild<QGroupBox *>(QStringLiteral("groupBoxInputCardMCU"))->setChecked(false);
    page->findChild<QLineEdit *>(fpga ? QStringLiteral("lineEditInputCardFPGA")
                                      : QStringLiteral("lineEditInputCardMCU"))
        ->setText(path);
    auto *list = page->findChild<QListWidget *>(QStringLiteral("listWidgetInputCard"));
    for (int i = 0; i < list->count(); ++i) {
        // The row of an item is not its slot, since the page gives an empty slot no item. The slot
        // number stored with the item is what counts.
        if (list->item(i)->data(Qt::UserRole).toInt() == slot)
            list->setCurrentRow(i);
    }
    // Has to live around the click: the upgrade and its result box run inside it, and the texts
    // are complete when it returns.
    BoxTexts boxes;
    page->findChild<QPushButton *>(QStringLiteral("pushButtonUpgradeInputCard"))->click();
    return boxes.texts;
}

void tst_SettingsPageLook::firmwareResults_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("target"); // 0 control card MCU, 1 input card
    QTest::addColumn<bool>("fpga");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("box");

    // 1500 bytes make two packets, the second one partly filled, under a tag that names the chip
    // and the card type in use.
    const QByteArray good = TestSupport::firmware(TestSupport::payloadOf(1500), "KQ(IN_FPGA_HDMI)");
    // A tag for an input card, given below to the control card.
    const QByteArray wrongTag = TestSupport::firmware(TestSupport::payloadOf(100), "KQ(IN_MCU_HDMI)");
    // Without payload the file consists of its 76-byte trailer alone. It is well formed but holds
    // nothing to send, which earns a reason of its own.
    const QByteArray empty = TestSupport::firmware(QByteArray(), "KQ(CTRL)");
    // Four bytes are fewer than the trailer needs, so no tag or size can be read and the file
    // check fails.
    const QByteArray shortFile("qpfn");
    // Slot 1 is chosen in the input card rows, and the sentence counts from 1: card 2.
    QTest::newRow("zh_CN input card done") << "zh_CN" << 1 << true << good << "输入卡2FPGA升级成功！";
    QTest::newRow("en_US input card done") << "en_US" << 1 << true << good << "Input card 2 FPGA upgrade successful!";
    QTest::newRow("zh_CN control card, wrong tag")
        << "zh_CN" << 0 << false << wrongTag << "控制卡MCU升级失败！\n文件校验失败！";
    QTest::newRow("en_US control card, wrong tag")
        << "en_US" << 0 << false << wrongTag << "Control card MCU upgrade failed!\nFile check failed!";
    QTest::newRow("en_US input card, empty file")
        << "en_US" << 1 << false << empty << "Input card 2 MCU upgrade failed!\nThe firmware file is empty!";
    QTest::newRow("zh_CN input card, short file")
        << "zh_CN" << 1 << false << shortFile << "输入卡2MCU升级失败！\n文件校验失败！";
    // A null array stands for a file that does not exist; the test then passes a path that was
    // never written.
    QTest::newRow("en_US control card, no file")
        << "en_US" << 0 << false << QByteArray()
        << "Control card MCU upgrade failed!\nFailed to open the firmware file!";
}

// What the result box says: the target and the result as one sentence in the Client's language,
// and why a refused file was refused.
void tst_SettingsPageLook::firmwareResults()
{
    QFETCH(QString, language);
    QFETCH(int, target);
    QFETCH(bool, fpga);
    QFETCH(QByteArray, file);
    QFETCH(QString, box);
    m_tab = std::make_unique<SettingsTab>(language);
    QVERIFY(m_tab->harness->login());
    const QString path = file.isNull() ? m_tab->dir.filePath(QStringLiteral("missing.bin"))
                                       : m_tab->writeFile(QStringLiteral("fw.bin"), file);
    QVERIFY(!path.isEmpty());
    QStringList texts;
    if (target == 1) {
        UpgradeWidget *page = inputTab();
        QVERIFY(page);
        texts = upgradeInput(page, 1, fpga, path);
    } else {
        auto *page = m_tab->page<UpgradeWidget>();
        QVERIFY(page);
        page->findChild<QLineEdit *>(QStringLiteral("lineEditCtrlCardMCU"))->setText(path);
        // Created after the path is set and before the click, for the same reason as in
        // upgradeInput(): the box opens and closes within the click.
        BoxTexts boxes;
        page->findChild<QPushButton *>(QStringLiteral("pushButtonUpgradeCtrlCard"))->click();
        texts = boxes.texts;
    }
    // Compares the whole list, so a second box or a missing one fails as much as a wrong word
    // does.
    QCOMPARE(texts, QStringList{box});
}

// During an upgrade the mask is up, and the page's progress bar shows through it as it grows.
void tst_SettingsPageLook::maskShowsUpgradeProgress()
{
    m_tab = std::make_unique<SettingsTab>(QStringLiteral("en_US"));
    QVERIFY(m_tab->harness->login());
    UpgradeWidget *page = inputTab();
    QVERIFY(page);
    auto *bar = page->findChild<QProgressBar *>(QStringLiteral("progressBarInputCardFPGA"));
    QVERIFY(bar);
    // 40 KiB make 40 packets of 1024 bytes. The bar thus moves in small steps and passes the
    // middle long before the upgrade ends, which leaves a moment to look at the mask.
    const QString path = m_tab->writeFile(QStringLiteral("fw.bit"),
                                          TestSupport::firmware(TestSupport::payloadOf(40 * 1024), "KQ(IN_FPGA)"));
    bool seen = false;
    // Begins as a failure text. If the handler leaves early because no mask is visible, this
    // reason remains and the check at the end reports it.
    QString why = QStringLiteral("no mask while the bar grew");
    // Runs directly inside the upgrade, at the moment the bar changes, so the upgrade waits while
    // the mask is examined.
    QMetaObject::Connection watch = connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (seen || value < 50)
            return;
        // Set before the wait below, which processes events: another change of the bar meanwhile
        // returns at once instead of starting a second examination.
        seen = true;
        MaskDialog *mask = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *m = qobject_cast<MaskDialog *>(w); m && m->isVisible())
                mask = m;
        }
        if (!mask)
            return;
        // The bar where the mask shows it: blue up to its value, grey beyond.
        const QRect onMask(mask->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size());
        // One point at a quarter of the width and one at nine tenths. At a value just over 50 the
        // first lies well inside the filled part and the second well beyond it. On a bar 400 wide
        // that is 100 and 360 from the left.
        const QPoint filled(onMask.left() + onMask.width() / 4, onMask.center().y());
        const QPoint open(onMask.left() + onMask.width() * 9 / 10, onMask.center().y());
        // Judges blue against red instead of a fixed colour, so the answer holds when the mask
        // dims what shows through it.
        const auto bluish = [](const QColor &c) { return c.blue() - c.red() > 50; };
        QImage shown;
        // The mask may take over the bar's new state a little later than the signal, so it is
        // grabbed again until both points look right or two seconds have passed.
        const bool through = QTest::qWaitFor(
            [&] {
                shown = mask->grab().toImage();
                return bluish(shown.pixelColor(filled)) && !bluish(shown.pixelColor(open));
            },
            2000);
        why = through ? QString()
                      : QStringLiteral("mask shows %1 at the bar's filled part, %2 beyond")
                            .arg(shown.pixelColor(filled).name(), shown.pixelColor(open).name());
        // Saved whether the check passed or not, as the picture is of most use after a failure.
        shown.save(QDir(TestSupport::screenshotDir()).filePath(QStringLiteral("settings_look_upgrade_mask.png")));
    });
    const QStringList texts = upgradeInput(page, 0, true, path);
    // The handler refers to local variables of this function, while its context object, the test,
    // lives on. It has to be cut off before those locals go.
    disconnect(watch);
    // Checked first to tell a bar that never got to 50 from a mask that did not show it.
    QVERIFY(seen);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(texts, QStringList{QStringLiteral("Input card 1 FPGA upgrade successful!")});
}

void tst_SettingsPageLook::fileDialogReadable_data()
{
    QTest::addColumn<QString>("language");
    // English has to come before Chinese here: with the rows exchanged, the English dialog would
    // show the Chinese texts of Qt that stay loaded.
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("zh_CN") << "zh_CN";
}

// The file dialog of a Select File button: its labels read against the dialog's background.
void tst_SettingsPageLook::fileDialogReadable()
{
    QFETCH(QString, language);
    m_tab = std::make_unique<SettingsTab>(language);
    QVERIFY(m_tab->harness->login());
    auto *page = m_tab->page<UpgradeWidget>();
    QVERIFY(page);
    QStringList unreadable;
    int labels = 0;
    // Like the flag of the rights tree test, it limits the examination to one call and proves that
    // the dialog opened.
    bool shown = false;
    TestSupport::answerModal<QFileDialog>([&](QFileDialog *dialog) {
        if (!shown) {
            shown = true;
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                // A hidden or empty label has no pixels of text to judge and does not count
                // towards the minimum below.
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                ++labels;
                const TestSupport::TextLook look = TestSupport::textLook(label);
                // Failures are collected instead of ending the loop, so one run names each label
                // that is hard to read.
                if (look.contrast < 4.5)
                    unreadable
                        << QStringLiteral("%1 \"%2\": %3").arg(label->objectName(), label->text(), look.describe());
            }
            TestSupport::saveScreenshot(dialog, QStringLiteral("settings_look_file_dialog_%1").arg(language));
        }
        dialog->reject();
    });
    page->findChild<QPushButton *>(QStringLiteral("pushButtonBrowserCtrlCardMCU"))->click();
    QVERIFY(shown);
    // Without a lower bound the test would pass on a dialog in which no label was found, such as a
    // native one with no Qt widgets inside.
    QVERIFY(labels >= 3);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("; "))));
}

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(tst_SettingsPageLook)
#include "tst_SettingsPageLook.moc"
