// The output port page against the simulated chassis, opened by a click on the port: rows by
// card type and video mode; the video mode accepted and refused (the combo goes back); audio
// mutes; rename read back by a fresh login; in matrix mode output on and off, the card's
// resolution and the display's EDID saved to a file; the EDID button following the display;
// the wheel over the combo boxes.
#include "DeviceFixture.h"
#include "Device/GraphicsPixmapItem.h"
#include "Device/OutputCardSettingsWidget.h"
#include "ResolutionManager.h"
#include "ui_OutputCardSettingsWidget.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace DeviceTest;

namespace {

// 12 x 12 ports. Outputs: HDMI (0-3), DVI (4-7), HDMI-4K (8, 10).
const Cards kCards{{}, {1, 2, 17}};

// Builds the scripted answer for a command the processor turns down: the command's own line echoed
// with 0. The text passed in has to match what the page will send, so the tests compute or spell
// out the command before scripting it.
FakeResponse refusal(const QByteArray &line)
{
    return FakeResponse::send(FakeProcessor::echo(line, 0));
}

// A 128-byte EDID whose block sums to 0.
QByteArray edidBlock()
{
    // Starting from 128 zero bytes means only the bytes set below count towards the checksum.
    QByteArray edid(128, '\0');
    // The casts are needed because 0xff does not fit a signed char, and narrowing inside braces
    // does not compile.
    const char header[] = {0, char(0xff), char(0xff), char(0xff), char(0xff), char(0xff), char(0xff), 0};
    std::copy(header, header + 8, edid.begin());
    edid[8] = 0x52;
    edid[18] = 1;
    edid[19] = 3;
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += quint8(edid.at(i));
    // The last byte brings the total to a multiple of 256. Here the first 127 bytes add up to 80
    // modulo 256, so it becomes 176. A sum of 0 would give 256, which the cast wraps to 0.
    edid[127] = char(quint8(256 - sum));
    return edid;
}

// Sends one wheel notch downwards straight to the widget. sendEvent returns after the event is
// handled, so the caller can check the result at once. The direction matters: a combo box at index
// 0 that reacted would move to index 1, while an upward notch would change nothing there anyway.
void wheel(QWidget *widget)
{
    QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Each test opens a port page with open(), acts on its widgets, then compares three things: the
// command lines the fake processor received, the message boxes shown, and the state kept by the
// page and by the simulated chassis. Ports count from 0 in the code and from 1 in the commands.
class tst_OutputCardSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void rows_data();
    void rows();
    void videoMode_data();
    void videoMode();
    void audioMute();
    void rename();
    void outputSwitch_data();
    void outputSwitch();
    void resolution();
    void edidExport_data();
    void edidExport();
    void edidButtonFollowsDisplay();

private:
    // Returns null when the fixture, the device window or the port item is not available, or when
    // the click leads to another kind of page, so callers check the result before using it. The
    // configure function prepares the chassis before the page exists.
    OutputCardSettingsWidget *open(int port, int mode = 2, const std::function<void(FakeChassis *)> &configure = {});

    // Shared by all tests, but started anew by open() and stopped in cleanup(), so no chassis
    // state passes from one data row to the next.
    Fixture m_f;
};

void tst_OutputCardSettingsWidget::initTestCase()
{
    Fixture::initTestCase();
}

// Qt Test runs this after every test function and every data row, also when a check has failed and
// returned early.
void tst_OutputCardSettingsWidget::cleanup()
{
    m_f.stop();
}

OutputCardSettingsWidget *tst_OutputCardSettingsWidget::open(int port, int mode,
                                                             const std::function<void(FakeChassis *)> &configure)
{
    if (!m_f.open(48, kCards, mode, configure))
        return nullptr;
    DeviceWindow *device = m_f.showDevice();
    if (!device || !device->portItem(false, port))
        return nullptr;
    // The first argument false selects the output side, here and in the chassis calls below.
    Fixture::click(device, device->portItem(false, port)->sceneBoundingRect().center());
    auto *page = qobject_cast<OutputCardSettingsWidget *>(device->currentPage());
    // The versions are filled one event-loop turn after the page is shown.
    QElapsedTimer waited;
    waited.start();
    // V1.0.0 is the text the label holds until the real version arrives. After two seconds the
    // page is returned as it is, and a test that compares versions then fails on the comparison
    // instead of hanging.
    while (page && page->ui()->labelHardVer->text() == QLatin1String("V1.0.0") && waited.elapsed() < 2000)
        QTest::qWait(10);
    return page;
}

void tst_OutputCardSettingsWidget::rows_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("videoMode");
    QTest::addColumn<int>("mode"); // 2 splicing, 1 matrix
    QTest::addColumn<QString>("card");
    // The letters are looked up with contains(), so "da" expects both check boxes and an empty
    // string expects the whole group to be hidden.
    QTest::addColumn<QString>("audio"); // "" hidden, "d" digital only, "da" both

    QTest::newRow("HDMI, DVI mode") << 1 << 0 << 2 << "HDMI" << "da";
    QTest::newRow("HDMI, HDMI mode") << 1 << 1 << 2 << "HDMI" << "da";
    QTest::newRow("DVI card, DVI mode") << 5 << 0 << 2 << "DVI" << "";
    QTest::newRow("DVI card, HDMI mode") << 5 << 1 << 2 << "DVI" << "d";
    QTest::newRow("HDMI-4K, matrix") << 10 << 0 << 1 << "HDMI-4K" << "da";
}

void tst_OutputCardSettingsWidget::rows()
{
    QFETCH(int, port);
    QFETCH(int, videoMode);
    QFETCH(int, mode);
    QFETCH(QString, card);
    QFETCH(QString, audio);
    OutputCardSettingsWidget *page = open(port, mode, [port, videoMode](FakeChassis *chassis) {
        FakeChassis::PortState state;
        state.videoMode = videoMode;
        // Only the digital mute is cleared; the analog one keeps its default, which is muted. The
        // two check boxes must therefore differ, and a page that swapped them would fail below.
        state.dmute = false;
        chassis->setPortState(false, port, state);
    });
    QVERIFY(page);
    auto *ui = page->ui();
    QCOMPARE(ui->labelCardType->text(), card);
    QCOMPARE(ui->comboBoxVideoMode->currentIndex(), videoMode);
    QCOMPARE(ui->comboBoxVideoMode->itemText(0), QStringLiteral("DVI"));
    QCOMPARE(ui->comboBoxVideoMode->itemText(1), QStringLiteral("HDMI"));
    // isVisible() is true only when all parents are shown too, so these checks need the page to be
    // really on screen.
    QCOMPARE(ui->groupBoxAudio->isVisible(), !audio.isEmpty());
    QCOMPARE(ui->checkBoxMuteDigit->isVisible(), audio.contains('d'));
    QCOMPARE(ui->checkBoxMuteAnalog->isVisible(), audio.contains('a'));
    QVERIFY(!ui->checkBoxMuteDigit->isChecked());
    QVERIFY(ui->checkBoxMuteAnalog->isChecked());
    QCOMPARE(ui->groupBoxOutputSettings->isVisible(), mode == 1);
    // Four port numbers belong to each slot: port 5 is in slot 1, port 10 in slot 2. The version
    // texts carry this zero-based slot number.
    const int slot = port / 4;
    QCOMPARE(ui->labelHardVer->text(), QStringLiteral("VOH%1v").arg(slot));
    QCOMPARE(ui->labelFpgaVer->text(), QStringLiteral("VOF%1v").arg(slot));
    QCOMPARE(ui->labelSoftVer->text(), QStringLiteral("VOM%1v").arg(slot));
    // The default name counts slot and port from 1: port 5 gives "DVI 2-2". The HDMI-4K card uses
    // only ports 8 and 10, so remainder 2 means its second port, and port 10 gives "HDMI-4K 3-2"
    // and not "3-3".
    QCOMPARE(ui->lineEditName->text(), card + QStringLiteral(" %1-%2").arg(slot + 1).arg(port % 4 == 2 ? 2 : port % 4 + 1));
    // Filled from the cache: nothing sent.
    QCOMPARE(m_f.lines(), QList<QByteArray>());
    // The matrix row is the one that shows the output settings group, so it is the one worth a
    // picture.
    if (mode == 1)
        QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("device_output_port_matrix")).isEmpty());
}

void tst_OutputCardSettingsWidget::videoMode_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("refused");
    QTest::newRow("DVI card to HDMI") << 5 << false;
    QTest::newRow("DVI card, refused") << 5 << true;
    QTest::newRow("HDMI card to HDMI") << 1 << false;
}

void tst_OutputCardSettingsWidget::videoMode()
{
    QFETCH(int, port);
    QFETCH(bool, refused);
    OutputCardSettingsWidget *page = open(port);
    QVERIFY(page);
    // Created after the page is open, so the texts compared below come from the change of mode
    // alone.
    BoxRecorder boxes;
    auto *ui = page->ui();
    const bool dvi = port == 5;
    QCOMPARE(ui->groupBoxAudio->isVisible(), !dvi);
    // Port 5 is sent as 6, giving {Ovideomode:6,1}.
    const QByteArray sent = "{Ovideomode:" + QByteArray::number(port + 1) + ",1}";
    // The refusal has to be in place before the combo changes, because the change sends the
    // command immediately.
    if (refused)
        m_f.fake->script("Ovideomode", {refusal(sent)});
    ui->comboBoxVideoMode->setCurrentIndex(1);
    QCOMPARE(m_f.lines(), QList<QByteArray>({sent}));
    if (refused) {
        // The combo and the page's copy go back to the mode the processor keeps; the rows stay.
        QCOMPARE(boxes.texts(), QStringList({"Critical: Setting failed!"}));
        QCOMPARE(ui->comboBoxVideoMode->currentIndex(), 0);
        QCOMPARE(page->port().videoMode, 0);
        QVERIFY(!ui->groupBoxAudio->isVisible());
        // Putting the combo back must not send a command of its own.
        QCOMPARE(m_f.fake->count("Ovideomode"), 1);
        return;
    }
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(page->port().videoMode, 1);
    // An accepted change has to reach the page's copy, the chassis and the visible rows alike.
    QCOMPARE(m_f.chassis->portState(false, port).videoMode, 1);
    QVERIFY(ui->groupBoxAudio->isVisible());
    QVERIFY(ui->checkBoxMuteDigit->isVisible());
    // In HDMI mode a DVI card gains digital audio only; an HDMI card keeps both kinds.
    QCOMPARE(ui->checkBoxMuteAnalog->isVisible(), !dvi);
    // And back: a DVI card in DVI mode has no audio.
    ui->comboBoxVideoMode->setCurrentIndex(0);
    QCOMPARE(ui->groupBoxAudio->isVisible(), !dvi);
    // The wheel changes nothing.
    m_f.fake->clearReceived();
    // The received lines were cleared first, since switching back to DVI has sent a command as
    // well.
    wheel(ui->comboBoxVideoMode);
    QCOMPARE(ui->comboBoxVideoMode->currentIndex(), 0);
    QCOMPARE(m_f.lines(), QList<QByteArray>());
    // Read back by a fresh login.
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->getOutputCardPortList(true);
    // The last accepted mode was DVI, so 0 is expected for both cards.
    QCOMPARE(link->getOutputCardPortInfo(port).videoMode, 0);
}

void tst_OutputCardSettingsWidget::audioMute()
{
    OutputCardSettingsWidget *page = open(1);
    QVERIFY(page);
    BoxRecorder boxes;
    auto *ui = page->ui();
    // The click goes near the left edge, where the indicator is. The centre of a check box
    // stretched wider than its label may not react to the mouse.
    QTest::mouseClick(ui->checkBoxMuteAnalog, Qt::LeftButton, Qt::NoModifier, QPoint(5, ui->checkBoxMuteAnalog->height() / 2));
    // The fields are the port counted from 1, the channel (2 analog, 1 digital) and the mute flag,
    // so this unmutes the analog output of port 1.
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Oaudiomute:2,2,0}"}));
    QVERIFY(!m_f.chassis->portState(false, 1).amute);
    QCOMPARE(boxes.texts(), QStringList());
    m_f.fake->clearReceived();
    m_f.fake->script("Oaudiomute", {refusal("{Oaudiomute:2,1,0}")});
    QTest::mouseClick(ui->checkBoxMuteDigit, Qt::LeftButton, Qt::NoModifier, QPoint(5, ui->checkBoxMuteDigit->height() / 2));
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Oaudiomute:2,1,0}"}));
    QCOMPARE(boxes.texts(), QStringList({"Critical: 设置音频参数失败！"}));
    // The refused click is undone in the check box and in the page's copy, while the analog change
    // accepted earlier stays.
    QVERIFY(ui->checkBoxMuteDigit->isChecked());
    QVERIFY(page->port().audio.dmute);
    QVERIFY(!page->port().audio.amute);
}

void tst_OutputCardSettingsWidget::rename()
{
    OutputCardSettingsWidget *page = open(10);
    QVERIFY(page);
    BoxRecorder boxes;
    auto *ui = page->ui();
    ui->lineEditName->clear();
    // The braces, the line break and the outer blanks must not reach the command, whose own frame
    // is made of braces. What is sent is "Left wall".
    ui->lineEditName->insert(QStringLiteral(" Left{}\n wall "));
    ui->pushButtonRename->click();
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Rename:4,11,Left wall}"}));
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->getOutputCardPortList(true);
    QCOMPARE(link->getOutputCardPortInfo(10).name, QStringLiteral("Left wall"));
    m_f.fake->clearReceived();
    // A name of blanks is stopped before sending: the lines compared below hold only the command
    // for "Right".
    ui->lineEditName->setText(QStringLiteral("  "));
    ui->pushButtonRename->click();
    m_f.fake->script("Rename", {refusal("{Rename:4,11,Right}")});
    ui->lineEditName->setText(QStringLiteral("Right"));
    ui->pushButtonRename->click();
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Rename:4,11,Right}"}));
    QCOMPARE(boxes.texts(), QStringList({"Critical: The name cannot be empty!", "Critical: Failed to modify the name!"}));
    // After the refusal, both the page and the chassis still have the name accepted first.
    QCOMPARE(page->port().name, QStringLiteral("Left wall"));
    QCOMPARE(m_f.chassis->portName(false, 10), QStringLiteral("Left wall"));
}

void tst_OutputCardSettingsWidget::outputSwitch_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("box");
    QTest::newRow("on") << true << false << "Success: 打开输出成功！";
    QTest::newRow("off") << false << false << "Success: 关闭输出成功！";
    QTest::newRow("on refused") << true << true << "Critical: 打开输出失败！";
    QTest::newRow("off refused") << false << true << "Critical: 关闭输出失败！";
}

void tst_OutputCardSettingsWidget::outputSwitch()
{
    QFETCH(bool, on);
    QFETCH(bool, refused);
    QFETCH(QString, box);
    OutputCardSettingsWidget *page = open(2, 1);
    QVERIFY(page);
    BoxRecorder boxes;
    // The second field is the closed flag, so 0 switches the output on and 1 switches it off. Port
    // 2 is sent as 3.
    const QByteArray sent = on ? "{Oclosed:3,0}" : "{Oclosed:3,1}";
    if (refused)
        m_f.fake->script("Oclosed", {refusal(sent)});
    (on ? page->ui()->pushButtonOpen : page->ui()->pushButtonClose)->click();
    QCOMPARE(m_f.lines(), QList<QByteArray>({sent}));
    QCOMPARE(boxes.texts(), QStringList({box}));
    // The output starts open, so it ends up closed only when switching off was accepted. A refused
    // "off" leaves it open.
    QCOMPARE(m_f.chassis->portState(false, 2).closed, !on && !refused);
}

void tst_OutputCardSettingsWidget::resolution()
{
    OutputCardSettingsWidget *page = open(5, 1);
    QVERIFY(page);
    BoxRecorder boxes;
    QComboBox *combo = page->ui()->comboBoxResolution;
    const QList<NET_SDK::RESOLUTION_INFO> list = ResolutionManager::getInstance()->itemList();
    // The test picks the entry at position 3, so the list needs at least four.
    QVERIFY(list.size() > 3);
    QCOMPARE(combo->count(), list.size());
    // The fake reports resolution 0 for every card.
    QCOMPARE(combo->currentData().toInt(), 0);
    const NET_SDK::RESOLUTION_INFO chosen = list.at(3);
    combo->setCurrentIndex(3);
    // The card is addressed by slot, not by port: port 5 is in slot 1, sent as 2. The resolution's
    // own index, which is the combo's item data and not its row, is also sent plus 1.
    const QByteArray sent = "{Ores:2," + QByteArray::number(chosen.index + 1) + "}";
    QCOMPARE(m_f.lines(), QList<QByteArray>({sent}));
    QCOMPARE(boxes.texts(), QStringList({"Success: 设置输出分辨率成功！"}));
    QCOMPARE(m_f.chassis->outputResolution(1), chosen.index);
    // The whole card: another of its ports, opened afterwards, shows the new resolution.
    DeviceWindow *device = m_f.device();
    // Port 7 is on the same card as port 5. The page is fetched again after the click, because the
    // current page now belongs to another port.
    Fixture::click(device, device->portItem(false, 7)->sceneBoundingRect().center());
    auto *other = qobject_cast<OutputCardSettingsWidget *>(device->currentPage());
    QVERIFY(other);
    QCOMPARE(other->ui()->comboBoxResolution->currentData().toInt(), chosen.index);
    // Refused: the combo goes back.
    boxes.clear();
    m_f.fake->clearReceived();
    // Row 0 holds resolution 0, sent as 1.
    m_f.fake->script("Ores", {refusal("{Ores:2,1}")});
    other->ui()->comboBoxResolution->setCurrentIndex(0);
    // One line only: the return to the earlier entry sends nothing.
    QCOMPARE(m_f.lines().size(), 1);
    QCOMPARE(boxes.texts(), QStringList({"Critical: 设置输出分辨率失败！"}));
    QCOMPARE(other->ui()->comboBoxResolution->currentData().toInt(), chosen.index);
    wheel(other->ui()->comboBoxResolution);
    QCOMPARE(other->ui()->comboBoxResolution->currentData().toInt(), chosen.index);
}

void tst_OutputCardSettingsWidget::edidExport_data()
{
    // An empty file name stands for a cancelled dialog, and an empty "written" means that no file
    // may appear.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("validEdid");
    QTest::addColumn<QString>("box");
    QTest::newRow("no suffix: .bin added") << "display" << "display.bin" << true << "Success: 导出输出EDID成功！";
    QTest::newRow("own suffix kept") << "display.edid" << "display.edid" << true << "Success: 导出输出EDID成功！";
    QTest::newRow("checksum wrong") << "display" << "" << false << "Critical: 获取输出EDID失败！";
    QTest::newRow("folder cannot be written") << "missing/display" << "" << true << "Critical: 打开文件失败！";
    QTest::newRow("cancelled") << "" << "" << true << "";
}

void tst_OutputCardSettingsWidget::edidExport()
{
    QFETCH(QString, file);
    QFETCH(QString, written);
    QFETCH(bool, validEdid);
    QFETCH(QString, box);
    QByteArray edid = edidBlock();
    if (!validEdid)
        edid[20] = char(edid.at(20) + 1);
    OutputCardSettingsWidget *page = open(0, 1, [edid](FakeChassis *chassis) { chassis->setDisplay(0, true, edid); });
    QVERIFY(page);
    QVERIFY(page->ui()->pushButtonGetEdid->isEnabled());
    BoxRecorder boxes;
    // A new folder for each row, so the listing at the end shows only what this export created.
    QTemporaryDir dir;
    // The timer may be gone before the test ends; the QPointer is then null and the delete at the
    // end does nothing.
    QPointer<QTimer> answer;
    // The answer is armed before the click, since the dialog opens during it. With a wrong
    // checksum no answer is needed: the error comes before a file name is asked for.
    if (validEdid)
        answer = TestSupport::answerFileDialog(file.isEmpty() ? QString() : dir.filePath(file));
    page->ui()->pushButtonGetEdid->click();
    // The EDID is read from the display in every row, even when the dialog is then cancelled.
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Oedidget:1}"}));
    QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList() : QStringList({box}));
    if (!written.isEmpty()) {
        QFile saved(dir.filePath(written));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), edid);
    }
    // Listing the folder also catches a stray file, such as "display" left beside "display.bin".
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList({written}));
    delete answer;
}

void tst_OutputCardSettingsWidget::edidButtonFollowsDisplay()
{
    OutputCardSettingsWidget *page = open(1, 1, [](FakeChassis *chassis) { chassis->setDisplay(1, false); });
    QVERIFY(page);
    QVERIFY(!page->ui()->pushButtonGetEdid->isEnabled());
    // A display is connected: the card-change report brings the button back.
    m_f.chassis->setDisplay(1, true, edidBlock());
    // Plugs in the same card type, 1 for HDMI, in slot 0, which holds port 1. Only the report
    // matters here; the card stays what it was.
    m_f.chassis->plugCard(false, 0, 1);
    // The report reaches the page through the event loop, so the check is repeated for up to five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(page->ui()->pushButtonGetEdid->isEnabled(), 5000);
    QVERIFY(page->port().signal);
    m_f.chassis->setDisplay(1, false);
    m_f.chassis->plugCard(false, 0, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!page->ui()->pushButtonGetEdid->isEnabled(), 5000);
}

QTEST_MAIN(tst_OutputCardSettingsWidget)
#include "tst_OutputCardSettingsWidget.moc"
