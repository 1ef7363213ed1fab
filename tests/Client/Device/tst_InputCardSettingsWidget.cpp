// The input port page against the simulated chassis, opened by a click on the port: the rows of
// each card type and the audio mode; the signal's resolution; the EDID editor started from the
// type's built-in EDID; rename with its filter, limit and refusal, read back by a fresh login;
// audio mutes and the volume slider's own mouse handling; the caption rendered, hidden, uploaded
// in 1024-byte pieces through the file store and placed, each refusal on the way, and its
// position kept inside the picture as shown; the EDID choice in matrix mode; the IP decoder
// card's address.
#include "Edid/DetailedEdidWidget.h"
#include "DeviceFixture.h"
#include "Device/GraphicsPixmapItem.h"
#include "HisiCommunication.h"
#include "Device/InputCardSettingsWidget.h"
#include "LogCapture.h"
#include "ui_InputCardSettingsWidget.h"

#include <QBitArray>
#include <QDir>
#include <QMouseEvent>
#include <QSlider>

#include <numeric>

using namespace DeviceTest;

namespace {

// 24 x 24 ports. Inputs: HDMI (0-3), DVI (4-7), SDI (8-11), IP decoder (12, 14), VGA (16-19),
// HDMI-4K (20, 22).
const Cards kCards{{1, 2, 4, 6, 3, 17}, {}};

// Builds the reply that makes the page see a refusal: the command echoed with result 0. The tests
// script it in place of the chassis's own answer, so the simulated state stays as it was and can
// be checked afterwards.
FakeResponse refusal(const QByteArray &line)
{
    return FakeResponse::send(FakeProcessor::echo(line, 0));
}

// Reads Qt resource paths and plain disk files alike. A file that cannot be opened gives an empty
// array, so comparing two results proves nothing unless a size is checked as well.
QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests are independent of each other: each one opens its own device and page through open(),
// and cleanup() takes them down again after every data row. Port numbers in the code count from 0,
// those in the commands from 1, so port 2 appears as 3 on the wire.
class tst_InputCardSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void rows_data();
    void rows();
    void resolution_data();
    void resolution();
    void defaultEdid_data();
    void defaultEdid();
    void rename_data();
    void rename();
    void nameLimits();
    void audioMute_data();
    void audioMute();
    void volumeSlider();
    void captionUpload();
    void captionRefusals_data();
    void captionRefusals();
    void captionPlace_data();
    void captionPlace();
    void edidChoice();
    void decoderAddress_data();
    void decoderAddress();

private:
    // Returns the page of an input port, or null if the device, its window or the page could not
    // be had; callers check this with QVERIFY. The configure function prepares the simulated
    // chassis with the values the page is to show. Mode 2 hides the EDID choice, mode 1 shows it.
    InputCardSettingsWidget *open(int port, int mode = 2, const std::function<void(FakeChassis *)> &configure = {});

    Fixture m_f;
    // Not owned here: the pointer turns null by itself if the window is destroyed.
    QPointer<DeviceWindow> m_device;
    // Set just for a port without a picture, where the test builds the page itself and so has to
    // delete it. Otherwise it is null and the page belongs to the device window.
    std::unique_ptr<InputCardSettingsWidget> m_direct;
};

void tst_InputCardSettingsWidget::initTestCase()
{
    Fixture::initTestCase();
}

void tst_InputCardSettingsWidget::cleanup()
{
    // The directly built page goes before the fixture it works with is stopped. Resetting a null
    // pointer does nothing, so this also suits the tests that clicked a port.
    m_direct.reset();
    m_f.stop();
}

InputCardSettingsWidget *tst_InputCardSettingsWidget::open(int port, int mode,
                                                           const std::function<void(FakeChassis *)> &configure)
{
    if (!m_f.open(64, kCards, mode, configure))
        return nullptr;
    m_device = m_f.showDevice();
    if (!m_device)
        return nullptr;
    // Stays null if the click leads to a page of another class, as qobject_cast then yields null;
    // the caller's QVERIFY reports it.
    InputCardSettingsWidget *page = nullptr;
    if (m_device->portItem(true, port)) {
        Fixture::click(m_device, m_device->portItem(true, port)->sceneBoundingRect().center());
        page = qobject_cast<InputCardSettingsWidget *>(m_device->currentPage());
    } else {
        // A card without port pictures (VGA) has nothing to click: its page as the view builds it.
        m_direct = std::make_unique<InputCardSettingsWidget>(nullptr);
        m_direct->setIndex(port);
        m_direct->show();
        page = m_direct.get();
    }
    // No settling time, because decoderAddress() checks the result directly after its click on Ok,
    // without waiting.
    if (page)
        page->setDecoderSettleTime(0);
    return page;
}

// The mode column holds the label's text: 关闭 is off, 数字 digital, 模拟 analogue, 混音 both mixed. Ports
// that rows() leaves alone start with both kinds muted, hence "off" for HDMI, DVI and HDMI-4K.
void tst_InputCardSettingsWidget::rows_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("visible"); // n network, v decoder version, d digital, a analogue, e EDID, u audio
    QTest::addColumn<QString>("mode");

    QTest::newRow("HDMI") << 1 << "HDMI" << "daeu" << "关闭";
    QTest::newRow("DVI: no audio") << 5 << "DVI" << "e" << "关闭";
    // The chassis reports both kinds unmuted on port 9. An SDI card has no analogue audio, so the
    // page counts that as muted and the mode is digital, not mixed. Row 12 is the mirror case.
    QTest::newRow("SDI: digital only, no EDID") << 9 << "SDI" << "du" << "数字";
    QTest::newRow("IP decoder: network, analogue") << 12 << "IP-Decoder" << "nvau" << "模拟";
    QTest::newRow("VGA") << 16 << "VGA" << "daeu" << "混音";
    QTest::newRow("HDMI-4K") << 22 << "HDMI-4K" << "daeu" << "关闭";
}

// Checks that the visible groups follow the card type and that the labels are filled from the
// right slot. The same table drives both directions: a letter missing from the column means the
// widget must be hidden.
void tst_InputCardSettingsWidget::rows()
{
    QFETCH(int, port);
    QFETCH(QString, card);
    QFETCH(QString, visible);
    QFETCH(QString, mode);
    InputCardSettingsWidget *page = open(port, 2, [](FakeChassis *chassis) {
        // The processor reports the SDI port's digital audio and the decoder's analogue one
        // unmuted, VGA both; the page mutes what the card type has not.
        FakeChassis::PortState open;
        open.dmute = false;
        open.amute = false;
        chassis->setPortState(true, 9, open);
        chassis->setPortState(true, 12, open);
        chassis->setPortState(true, 16, open);
        // Card slot 3 covers ports 12 to 15, so this is the address and version that the row for
        // port 12 must show.
        chassis->setDecoderCard(3, QStringLiteral("10.0.0.5"), QStringLiteral("3.2.1"));
    });
    QVERIFY(page);
    auto *ui = page->ui();
    QCOMPARE(ui->labelCardType->text(), card);
    QCOMPARE(ui->groupBoxNetwork->isVisible(), visible.contains('n'));
    QCOMPARE(ui->labelDecoderVer->isVisible(), visible.contains('v'));
    QCOMPARE(ui->groupBoxAudio->isVisible(), visible.contains('u'));
    QCOMPARE(ui->checkBoxMuteDigit->isVisible(), visible.contains('d'));
    QCOMPARE(ui->horizontalSliderVolumeDigit->isVisible(), visible.contains('d'));
    QCOMPARE(ui->checkBoxMuteAnalog->isVisible(), visible.contains('a'));
    QCOMPARE(ui->horizontalSliderVolumeAnalog->isVisible(), visible.contains('a'));
    QCOMPARE(ui->groupBoxEdid->isVisible(), visible.contains('e'));
    QCOMPARE(ui->labelAudioMode->text(), mode);
    // The list of EDIDs belongs to matrix mode; here, in mode 2, it stays hidden even for cards
    // whose EDID group is shown.
    QVERIFY(!ui->widgetEdidMatrix->isVisible());
    // Four port numbers per slot, whether or not the card uses them all: port 22 is in slot 5. The
    // version texts below carry the slot number, so a label filled from another slot's card would
    // be noticed.
    const int slot = port / 4;
    QCOMPARE(ui->labelHardVer->text(), QStringLiteral("VIH%1v").arg(slot));
    QCOMPARE(ui->labelFpgaVer->text(), QStringLiteral("VIF%1v").arg(slot));
    QCOMPARE(ui->labelSoftVer->text(), QStringLiteral("VIM%1v").arg(slot));
    // A port without a name of its own shows the default one, built from slot and place, both
    // counted from 1: port 9 gives slot 3, place 2. The HDMI-4K card uses the first and third
    // number of its slot, so port 22, with remainder 2, is place 2. The shortcut fits this table;
    // a row for port 2 of a four-port card would need place 3.
    QCOMPARE(ui->lineEditName->text(), NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(
                                           ProcLinkManage::getInstance()->getInputCardPortInfo(port).type))
                                           + QStringLiteral(" %1-%2").arg(slot + 1).arg(port % 4 == 2 ? 2 : port % 4 + 1));
    if (visible.contains('n')) {
        QCOMPARE(ui->lineEditIP->text(), QStringLiteral("10.0.0.5"));
        QCOMPARE(ui->labelDecoderVer->text(), QStringLiteral("V3.2.1"));
    }
    // 20 is the digital gain the simulated port starts with. The label is filled even where its
    // row is hidden.
    QCOMPARE(ui->labelVolumeDigit->text(), QStringLiteral("20"));
    // Filling the page sent nothing but the query of the signal's size.
    QCOMPARE(m_f.lines(), QList<QByteArray>({QByteArray("{Qinres:") + QByteArray::number(port + 1) + "}"}));
}

// In the last row the port still holds 1280 x 720, but without a signal the page must not use it:
// it shows 无信号 (no signal) and takes 1920 x 1080 as the picture.
void tst_InputCardSettingsWidget::resolution_data()
{
    QTest::addColumn<bool>("signal");
    QTest::addColumn<int>("scanMode");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("progressive") << true << 0 << "1280x720P" << QSize(1280, 720);
    QTest::newRow("interlaced") << true << 1 << "1280x720I" << QSize(1280, 720);
    QTest::newRow("no signal") << false << 0 << "无信号" << QSize(1920, 1080);
}

void tst_InputCardSettingsWidget::resolution()
{
    QFETCH(bool, signal);
    QFETCH(int, scanMode);
    QFETCH(QString, shown);
    QFETCH(QSize, picture);
    InputCardSettingsWidget *page = open(2, 2, [signal, scanMode](FakeChassis *chassis) {
        FakeChassis::PortState state;
        state.width = 1280;
        state.height = 720;
        state.scanMode = scanMode;
        chassis->setPortState(true, 2, state);
        chassis->setPortSignal(2, signal);
    });
    QVERIFY(page);
    QCOMPARE(page->ui()->labelResolution->text(), shown);
    // The picture size matters beyond the label: it is the area captionPlace() expects the caption
    // to be kept inside.
    QCOMPARE(page->pictureSize(), picture);
    // Without a signal the page does not even ask for the resolution.
    QCOMPARE(m_f.fake->count("Qinres"), signal ? 1 : 0);
}

// HDMI and DVI have a built-in EDID of their own. The other types fall back to the HDMI one and
// log a warning, SDI too, although its EDID group is not visible.
void tst_InputCardSettingsWidget::defaultEdid_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("warned");
    QTest::newRow("HDMI") << 0 << ":/edid/edid-hdmi" << false;
    QTest::newRow("DVI") << 4 << ":/edid/edid-dvi" << false;
    QTest::newRow("VGA: HDMI's") << 17 << ":/edid/edid-hdmi" << true;
    QTest::newRow("HDMI-4K: HDMI's") << 20 << ":/edid/edid-hdmi" << true;
    QTest::newRow("SDI, group hidden") << 8 << ":/edid/edid-hdmi" << true;
}

void tst_InputCardSettingsWidget::defaultEdid()
{
    QFETCH(int, port);
    QFETCH(QString, source);
    QFETCH(bool, warned);
    // Starts before the page is opened, because the fallback warning is logged while the page is
    // being set up.
    LogCapture log;
    InputCardSettingsWidget *page = open(port);
    QVERIFY(page);
    const QString staged = QDir(HisiCommunication::getInstance()->getTemporaryDir()).filePath(QStringLiteral("edid.bin"));
    QCOMPARE(resource(staged), resource(source));
    // Rules out that both reads failed and two empty arrays were found equal.
    QCOMPARE(resource(staged).size(), 256);
    // Exactly read and write for the owner, nothing for group or others. The mask leaves out the
    // execute flags and Qt's separate "User" flags, which describe the current user's access and
    // would otherwise upset the comparison.
    QCOMPARE(QFile::permissions(staged) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The editor must be working on the staged copy, not on the resource, and know which port it
    // is for.
    DetailedEdidWidget *editor = page->ui()->detailedEdidWidget;
    QVERIFY(editor->isLoaded());
    QCOMPARE(editor->filePath(), staged);
    QCOMPARE(editor->index(), port);
    // Compared in both directions: the warning has to appear on a fallback and must be absent when
    // the type has its own file.
    QCOMPARE(log.contains(QStringLiteral("文件不存在，使用HDMI EDID。")), warned);
    QVERIFY(!log.contains(QStringLiteral("导入默认EDID失败！")));
}

void tst_InputCardSettingsWidget::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("box");
    QTest::newRow("renamed, blanks cut") << "  Lobby " << QByteArray("{Rename:3,2,Lobby}") << false << "";
    // The braces frame a command and the line break would end up inside it, so "Lo{b}\r\nby" has
    // to leave as "Lobby".
    QTest::newRow("command characters dropped") << "Lo{b}\r\nby" << QByteArray("{Rename:3,2,Lobby}") << false << "";
    // Blanks alone are cut to nothing, which is rejected on the page before a command is sent.
    QTest::newRow("empty") << "   " << QByteArray() << false << "Critical: The name cannot be empty!";
    QTest::newRow("refused") << "Lobby" << QByteArray("{Rename:3,2,Lobby}") << true << "Critical: Failed to modify the name!";
}

// After the click the name is compared in four places: the command, the chassis, the client's list
// read anew, and the page's own copy. A refused or unsent name must leave all of them as they
// were.
void tst_InputCardSettingsWidget::rename()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    QFETCH(bool, refused);
    QFETCH(QString, box);
    InputCardSettingsWidget *page = open(1);
    QVERIFY(page);
    BoxRecorder boxes;
    m_f.fake->clearReceived();
    page->ui()->lineEditName->clear();
    // insert() delivers the text in one piece and has it checked like pasted text.
    page->ui()->lineEditName->insert(typed);
    // The refusal has to be queued before the click, as the page gets its answer during it.
    if (refused)
        m_f.fake->script("Rename", {refusal(sent)});
    page->ui()->pushButtonRename->click();
    QCOMPARE(m_f.lines(), sent.isEmpty() ? QList<QByteArray>() : QList<QByteArray>({sent}));
    QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList() : QStringList({box}));
    // The processor's name, as a fresh login reads it; the page's copy agrees.
    const QString stored = refused || sent.isEmpty() ? QString() : QStringLiteral("Lobby");
    QCOMPARE(m_f.chassis->portName(true, 1), stored);
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->getInputCardPortList(true);
    QCOMPARE(link->getInputCardPortInfo(1).name, stored);
    // The list keeps an empty string for an unnamed port, while the page's copy holds the default
    // name: port 1 is slot 1, place 2, so "HDMI 1-2".
    QCOMPARE(page->port().name, stored.isEmpty() ? QStringLiteral("HDMI 1-2") : stored);
}

// The limit is 32 bytes of UTF-8, not 32 characters, and a character is never split: eleven of
// three bytes make 33, so one is dropped and 30 bytes remain. Both single keys and text inserted
// at once are tried.
void tst_InputCardSettingsWidget::nameLimits()
{
    InputCardSettingsWidget *page = open(1);
    QVERIFY(page);
    QLineEdit *name = page->ui()->lineEditName;
    name->clear();
    QTest::keyClicks(name, QString(40, QLatin1Char('n')));
    QCOMPARE(name->text(), QString(32, QLatin1Char('n')));
    // Eleven three-byte characters are cut to ten.
    name->clear();
    name->insert(QString(11, QChar(0x5927)));
    QCOMPARE(name->text(), QString(10, QChar(0x5927)));
    QLineEdit *caption = page->ui()->lineEditOSD;
    caption->clear();
    // The comma separates the parameters in the caption's font command, where the text is one
    // field among others, so it must not get into the caption.
    QTest::keyClicks(caption, QStringLiteral("Hall, A"));
    QCOMPARE(caption->text(), QStringLiteral("Hall A"));
    caption->insert(QString(40, QLatin1Char('c')));
    // "Hall A" already takes 6 bytes, so 26 of the 40 letters still fit.
    QCOMPARE(caption->text().toUtf8().size(), 32);
}

// The type is the number used in the command: 1 for digital, 2 for analogue.
void tst_InputCardSettingsWidget::audioMute_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("refused");
    QTest::newRow("digital") << 1 << false;
    QTest::newRow("analogue") << 2 << false;
    QTest::newRow("digital refused") << 1 << true;
}

void tst_InputCardSettingsWidget::audioMute()
{
    QFETCH(int, type);
    QFETCH(bool, refused);
    InputCardSettingsWidget *page = open(2);
    QVERIFY(page);
    BoxRecorder boxes;
    m_f.fake->clearReceived();
    QCheckBox *box = type == 1 ? page->ui()->checkBoxMuteDigit : page->ui()->checkBoxMuteAnalog;
    // Both kinds start muted on this port, so the click unmutes, which is the 0 at the end of the
    // expected command.
    QVERIFY(box->isChecked());
    const QByteArray sent = "{Iaudiomute:3," + QByteArray::number(type) + ",0}";
    if (refused)
        m_f.fake->script("Iaudiomute", {refusal(sent)});
    // Aims near the left edge, at the indicator: a check box does not react to clicks on the empty
    // space to the right of its text.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    QCOMPARE(m_f.lines(), QList<QByteArray>({sent}));
    // After a refusal nothing may look changed: the check mark returns, and the page's copy, the
    // mode label and the chassis all still say muted.
    if (refused) {
        QCOMPARE(boxes.texts(), QStringList({"Critical: 设置音频参数失败！"}));
        QVERIFY(box->isChecked());
        QVERIFY(page->port().audio.dmute);
        QCOMPARE(page->ui()->labelAudioMode->text(), QStringLiteral("关闭"));
        QVERIFY(m_f.chassis->portState(true, 2).dmute);
        return;
    }
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!box->isChecked());
    // The other kind is still muted, so the mode names the one just opened.
    QCOMPARE(page->ui()->labelAudioMode->text(), type == 1 ? QStringLiteral("数字") : QStringLiteral("模拟"));
    QCOMPARE(type == 1 ? m_f.chassis->portState(true, 2).dmute : m_f.chassis->portState(true, 2).amute, false);
}

// The slider is driven with raw mouse events, and the commands received are checked after each
// stage. The port starts at a gain of 20.
void tst_InputCardSettingsWidget::volumeSlider()
{
    InputCardSettingsWidget *page = open(2);
    QVERIFY(page);
    BoxRecorder boxes;
    m_f.fake->clearReceived();
    QSlider *slider = page->ui()->horizontalSliderVolumeDigit;
    QLabel *label = page->ui()->labelVolumeDigit;
    // The range 0 to 31 has 31 intervals across the width. On a slider 310 pixels wide a step is
    // 10 pixels.
    const double step = double(slider->width()) / 31;
    // A press sets the value under the mouse; dragging sends nothing; the release sends it once.
    const int x = qRound(step * 7.6);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
    // Rounded to the nearest step, not cut off: with 310 pixels, x is 76, and 7.6 + 0.5 gives 8,
    // where cutting off would give 7.
    QCOMPARE(slider->value(), int(std::floor(x / step + 0.5)));
    // Padded to two characters, so a single digit has a blank in front and the label keeps its
    // width in characters.
    QCOMPARE(label->text(), QStringLiteral("%1").arg(slider->value(), 2));
    // Built by hand because a drag is a move with the left button held: in a move event the button
    // itself is NoButton, and the held one is in the flags after it. The position lies 20 pixels
    // left of the slider.
    QMouseEvent drag(QEvent::MouseMove, QPointF(-20, slider->height() / 2), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &drag);
    QCOMPARE(slider->value(), 0); // held within the range
    QCOMPARE(m_f.lines(), QList<QByteArray>());
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(0, slider->height() / 2));
    QCOMPARE(slider->value(), 0);
    QCOMPARE(label->text(), QStringLiteral(" 0"));
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Iaudiogain:3,1,0}"}));
    QCOMPARE(m_f.chassis->portState(true, 2).dgain, 0);
    // The same value again sends nothing; keys and the wheel do nothing.
    m_f.fake->clearReceived();
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(0, slider->height() / 2));
    // An ordinary slider would go up by one here, and again with the wheel turn of one notch
    // below, so a value of 0 shows that both were ignored.
    QTest::keyClick(slider, Qt::Key_Right);
    QWheelEvent wheel(QPointF(5, 5), slider->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(slider, &wheel);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(m_f.lines(), QList<QByteArray>());
    // A refused gain puts the slider back.
    m_f.fake->script("Iaudiogain", {refusal("{Iaudiogain:3,1,31}")});
    // The last pixel gives the maximum through the same rounding: with 310 pixels, 309 / 10 + 0.5
    // is 31.4, so 31.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 1, slider->height() / 2));
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Iaudiogain:3,1,31}"}));
    QCOMPARE(boxes.texts(), QStringList({"Critical: 设置音频参数失败！"}));
    // Back to 0, the last value the processor accepted, not to the 20 the test began with. The
    // label and the page's copy have to follow.
    QCOMPARE(slider->value(), 0);
    QCOMPARE(label->text(), QStringLiteral(" 0"));
    QCOMPARE(page->port().audio.dgain, 0);
}

// Follows one caption the whole way: rendered, sent, stored by the chassis, and read back into the
// client's port list.
void tst_InputCardSettingsWidget::captionUpload()
{
    InputCardSettingsWidget *page = open(2);
    QVERIFY(page);
    BoxRecorder boxes;
    m_f.fake->clearReceived();
    auto *ui = page->ui();
    ui->lineEditOSD->setText(QStringLiteral("Hall A"));
    // A position typed beforehand must not be used by an upload, which places the caption at 0,0;
    // the checks on the boxes further down depend on this value not being 0.
    ui->spinBoxX->setValue(300);
    ui->pushButtonUploadOSD->click();
    QCOMPARE(boxes.texts(), QStringList());

    const NET_SDK::CARD_OSD_INFO osd = page->port().osd;
    QVERIFY(osd.uploadFlag);
    QVERIFY(osd.visible);
    // A width in multiples of 32 means each picture row fills whole bytes, so the size in bytes is
    // exactly w * h / 8 with no padding.
    QCOMPARE(osd.w % 32, 0);
    // One bit per pixel, so 65536 pixels are 8192 bytes at most.
    QVERIFY(osd.w > 0 && osd.h > 0 && osd.w * osd.h <= 65536);
    const QByteArray bitmap = m_f.files->caption(3);
    QCOMPARE(bitmap.size(), osd.w * osd.h / 8);
    const QFont font = osd.font;
    const QString family = font.family();
    // The first Itextload announces this byte count before the data goes out; the second, with
    // zeros, follows once the bitmap has been accepted.
    const QByteArray size = QByteArray::number(bitmap.size());
    const QByteArray w = QByteArray::number(osd.w);
    const QByteArray h = QByteArray::number(osd.h);
    // Hidden first, then the bitmap, then placed at the top left and shown.
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Itextshow:3,0}", "{Itextload:3,1," + size + "}", "{Itextload:3,0,0}",
                                             "{Itextpara:3,0,255,255,255,0,0,255,0,0," + w + "," + h + "}",
                                             "{Ifontpara:3,0,48,Hall A," + family.toUtf8() + "}", "{Itextshow:3,1}"}));
    // Pieces of 1024 bytes, the last one shorter.
    const QList<int> pieces = m_f.files->captionPieceSizes();
    // Division rounded up: 1024 bytes make one piece, 1025 make two.
    QCOMPARE(pieces.size(), (bitmap.size() + 1023) / 1024);
    for (int i = 0; i + 1 < pieces.size(); ++i)
        QCOMPARE(pieces.at(i), 1024);
    // With the sizes of the full pieces known, the sum fixes the last one too and shows that no
    // byte was lost or sent twice.
    QCOMPARE(std::accumulate(pieces.cbegin(), pieces.cend(), 0), bitmap.size());
    // Dark text on a light ground, the leftmost pixel in each byte's top bit: where a stroke
    // ends inside a byte, its ones sit at the top.
    int dark = 0;
    int edges = 0;
    for (const char c : bitmap) {
        // char may be signed, and then 0xff would compare as -1 and the shape test below would go
        // wrong.
        const auto byte = quint8(c);
        // Ones are the pixels of the text. Just their number is needed, so the bit order
        // fromBits() uses does not matter.
        dark += QBitArray::fromBits(&c, 8).count(true);
        if (byte != 0 && byte != 0xff && (byte & 0x80) && !(byte & 0x01)) {
            // True for one unbroken run of ones from the top bit down. For 0xE0 the rest is 0x1F,
            // and 0x1F & 0x20 is 0, so it counts. For 0xA0 the rest is 0x5F, and 0x5F & 0x60 is
            // 0x40, so it does not.
            const quint8 rest = quint8(~byte);
            edges += (rest & (rest + 1)) == 0 ? 1 : 0;
        }
    }
    // With the colours swapped the ground would be the ones, and more than half of the pixels
    // would be set.
    QVERIFY(dark > 0 && dark < osd.w * osd.h / 2);
    QVERIFY(edges > 0);
    // The stored bytes are what the page's renderer makes of this text and font, so the pieces
    // arrived in the right order.
    QCOMPARE(bitmap, InputCardSettingsWidget::captionBitmap(QStringLiteral("Hall A"), font));
    QVERIFY(ui->checkBoxOSD->isChecked());
    QCOMPARE(ui->spinBoxX->value(), 0);
    QCOMPARE(ui->spinBoxY->value(), 0);

    // A fresh login reads the caption back.
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->getInputCardPortList(true);
    const NET_SDK::CARD_OSD_INFO held = link->getInputCardPortInfo(2).osd;
    QCOMPARE(held.content, QStringLiteral("Hall A"));
    QVERIFY(held.visible);
    QCOMPARE(held.w, osd.w);
    QCOMPARE(held.h, osd.h);
    QCOMPARE(held.font.family(), family);
}

// The rows follow the order of an upload. Each word list ends with the step that was refused,
// which proves that nothing was sent after it; the checks of text and size come before the first
// command.
void tst_InputCardSettingsWidget::captionRefusals_data()
{
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QList<QByteArray>>("words"); // command words sent
    QTest::newRow("empty text") << "empty" << "Critical: 请填写字幕内容！" << QList<QByteArray>();
    QTest::newRow("too large") << "large" << "Critical: 字幕数据大小超越了存储空间！" << QList<QByteArray>();
    QTest::newRow("hiding refused") << "hide" << "Critical: 关闭OSD失败！" << QList<QByteArray>{"Itextshow"};
    QTest::newRow("bitmap refused") << "upload" << "Critical: 上传OSD失败！" << QList<QByteArray>{"Itextshow", "Itextload"};
    // The second Itextload shows that the bitmap got through completely before the parameters
    // failed.
    QTest::newRow("parameters refused") << "para" << "Critical: 设置OSD参数失败！"
                                        << QList<QByteArray>{"Itextshow", "Itextload", "Itextload", "Itextpara"};
    // This row presses the other button, the one that changes an existing caption.
    QTest::newRow("apply before any upload") << "apply" << "Critical: 请先上传字幕！" << QList<QByteArray>();
}

void tst_InputCardSettingsWidget::captionRefusals()
{
    QFETCH(QString, case_);
    QFETCH(QString, box);
    QFETCH(QList<QByteArray>, words);
    InputCardSettingsWidget *page = open(2);
    QVERIFY(page);
    BoxRecorder boxes;
    m_f.fake->clearReceived();
    auto *ui = page->ui();
    // Blanks alone count as no text.
    ui->lineEditOSD->setText(case_ == QLatin1String("empty") ? QStringLiteral("   ") : QStringLiteral("Hall A"));
    if (case_ == QLatin1String("large")) {
        // 48 points: a 32-byte text is far wider than 65536 pixels allow at this height.
        ui->lineEditOSD->setText(QString(32, QLatin1Char('W')));
    }
    if (case_ == QLatin1String("hide"))
        m_f.fake->script("Itextshow", {refusal("{Itextshow:3,0}")});
    if (case_ == QLatin1String("upload"))
        m_f.files->setRefuseCaption(0);
    // The reply repeats just the port number: the full command contains the width and height of
    // the rendered text, which are not known at this point. The zero result is enough for the
    // page.
    if (case_ == QLatin1String("para"))
        m_f.fake->script("Itextpara", {refusal("{Itextpara:3}")});
    if (case_ == QLatin1String("apply"))
        ui->pushButtonSaveOSD->click();
    else
        ui->pushButtonUploadOSD->click();
    QCOMPARE(boxes.texts(), QStringList({box}));
    QList<QByteArray> sent;
    // Bitmap data arrives as raw requests, and Qnet and Subscribe have nothing to do with
    // captions, so these are left out of the comparison.
    for (const FakeRequest &request : m_f.fake->requests()) {
        if (!request.raw && request.word != "Qnet" && request.word != "Subscribe")
            sent << request.word;
    }
    QCOMPARE(sent, words);
    // After a refused upload the caption stays hidden.
    if (case_ == QLatin1String("upload")) {
        QVERIFY(!ui->checkBoxOSD->isChecked());
        QVERIFY(!page->port().osd.uploadFlag);
    }
}

// The largest position is picture size minus caption size: 1920 - 320 is 1600, so 1601 is pulled
// back, and 1080 - 10 is 1070 for y.
void tst_InputCardSettingsWidget::captionPlace_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("caption");
    QTest::addColumn<QPoint>("typed");
    QTest::addColumn<QPoint>("sent");

    const QSize hd(1920, 1080);
    QTest::newRow("right edge on the picture's") << hd << QSize(320, 40) << QPoint(1600, 0) << QPoint(1600, 0);
    QTest::newRow("one pixel beyond") << hd << QSize(320, 40) << QPoint(1601, 0) << QPoint(1600, 0);
    // x is rounded down to an even number, y is not: 7 stays 7.
    QTest::newRow("odd x made even") << hd << QSize(320, 40) << QPoint(101, 7) << QPoint(100, 7);
    QTest::newRow("bottom: y = 1079, h = 10") << hd << QSize(320, 10) << QPoint(0, 1079) << QPoint(0, 1070);
    // The difference is negative here, 640 - 800, and the position must become 0 instead. The
    // other axis is unaffected: y may go up to 440 and stays at 10.
    QTest::newRow("wider than the picture") << QSize(640, 480) << QSize(800, 40) << QPoint(10, 10) << QPoint(0, 10);
    QTest::newRow("taller than the picture") << QSize(640, 480) << QSize(96, 500) << QPoint(10, 10) << QPoint(10, 0);
}

void tst_InputCardSettingsWidget::captionPlace()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, caption);
    QFETCH(QPoint, typed);
    QFETCH(QPoint, sent);
    // An uploaded caption of this size on an input with this signal.
    InputCardSettingsWidget *page = open(2, 2, [picture, caption](FakeChassis *chassis) {
        FakeChassis::PortState state;
        state.width = picture.width();
        state.height = picture.height();
        // The chassis already holds a caption, so the page allows a change of position without an
        // upload; otherwise it would ask for one first.
        state.caption = true;
        state.content = QStringLiteral("Hall A");
        state.family = QStringLiteral("DejaVu Sans");
        state.w = caption.width();
        state.h = caption.height();
        chassis->setPortState(true, 2, state);
    });
    QVERIFY(page);
    BoxRecorder boxes;
    m_f.fake->clearReceived();
    auto *ui = page->ui();
    ui->spinBoxX->setValue(typed.x());
    ui->spinBoxY->setValue(typed.y());
    ui->checkBoxOSD->setChecked(true);
    ui->pushButtonSaveOSD->click();
    QCOMPARE(boxes.texts(), QStringList());
    // What the boxes show is what the processor gets.
    QCOMPARE(QPoint(ui->spinBoxX->value(), ui->spinBoxY->value()), sent);
    const QByteArray para = QStringLiteral("{Itextpara:3,0,255,255,255,0,0,255,%1,%2,%3,%4}")
                                .arg(sent.x())
                                .arg(sent.y())
                                .arg(caption.width())
                                .arg(caption.height())
                                .toUtf8();
    // value() gives an empty array if too few lines came, so the comparison fails instead of the
    // access going out of range. The line between the two checked here, the second, is not
    // compared.
    QCOMPARE(m_f.lines().value(0), para);
    QCOMPARE(m_f.lines().value(2), QByteArray("{Itextshow:3,1}"));
    QCOMPARE(m_f.chassis->portState(true, 2).x, sent.x());
    QCOMPARE(m_f.chassis->portState(true, 2).y, sent.y());
}

// Goes through the list's contents, the choices accepted and refused, and a display that
// disappears while its EDID is in use.
void tst_InputCardSettingsWidget::edidChoice()
{
    InputCardSettingsWidget *page = open(1, 1, [](FakeChassis *chassis) {
        chassis->setEdidName(0, QStringLiteral("Wide"));
        chassis->setEdidName(1, QStringLiteral("Tall"));
        // Displays on outputs 0 and 5 only.
        for (int port = 0; port < 24; ++port)
            chassis->setDisplay(port, port == 0 || port == 5);
        FakeChassis::PortState state;
        // The page must start on the port's present EDID, here number 2, not on the first item.
        state.edid = 2;
        chassis->setPortState(true, 1, state);
    });
    QVERIFY(page);
    BoxRecorder boxes;
    QComboBox *combo = page->ui()->comboBoxEdid;
    QVERIFY(page->ui()->widgetEdidMatrix->isVisible());
    QStringList texts;
    QList<int> numbers;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
        numbers << combo->itemData(i).toInt();
    }
    QCOMPARE(texts, QStringList({"默认", "1920x1200@60", "1920x1080@60", "1400x1050@60", "1360x768@60", "1280x720@60",
                                 "1024x768@60", "Wide", "Tall", "HDMI 1-1", "HDMI 2-2"}));
    // The item's data is the EDID number, not its place in the list: 0 is the default, 1 to 6 are
    // the ready ones, 7 and 8 the two named above, and 9 plus the output number means learnt from
    // that output. Output 5 is therefore 14, and outputs without a display leave the gap after 9.
    QCOMPARE(numbers, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14}));
    QCOMPARE(combo->currentData().toInt(), 2);
    m_f.fake->clearReceived();

    // A ready EDID, then one learnt from output 5; each accepted.
    combo->setCurrentIndex(combo->findData(6));
    combo->setCurrentIndex(combo->findData(14));
    // Numbers from 9 up need a different command, which carries the output counted from 1: 14 - 9
    // + 1 is 6.
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Iedidcall:2,6}", "{Iedidlearn:2,6}"}));
    QCOMPARE(boxes.texts(), QStringList({"Success: 设置EDID成功！", "Success: 设置EDID成功！"}));
    QCOMPARE(m_f.chassis->portState(true, 1).edid, 14);
    // A rebuild of the list (the outputs changed) keeps the EDID the port has now.
    page->refrushEdidList();
    QCOMPARE(combo->currentData().toInt(), 14);

    // Refused: the choice goes back.
    boxes.clear();
    m_f.fake->clearReceived();
    m_f.fake->script("Iedidcall", {refusal("{Iedidcall:2,1}")});
    combo->setCurrentIndex(combo->findData(1));
    // One line exactly: putting the old choice back changes the list's selection again, and that
    // must not send a command of its own.
    QCOMPARE(m_f.lines(), QList<QByteArray>({"{Iedidcall:2,1}"}));
    QCOMPARE(boxes.texts(), QStringList({"Critical: 设置EDID失败！"}));
    QCOMPARE(combo->currentData().toInt(), 14);
    // The wheel does not pick.
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(combo, &wheel);
    QCOMPARE(combo->currentData().toInt(), 14);
    // The display on output 5 goes: its learn item leaves the list, the port shows "默认".
    m_f.chassis->setDisplay(5, false);
    // Output slot 1 holds outputs 4 to 7, and its plug event is what lets the client notice the
    // change. The news arrives on its own, not within a call, hence the wait of up to 5 seconds.
    m_f.chassis->plugCard(false, 1, 1);
    QTRY_COMPARE_WITH_TIMEOUT(combo->findData(14), -1, 5000);
    QCOMPARE(combo->currentIndex(), 0);
    // Still just the refused call from before: falling back to the default item is a matter of
    // display and sends nothing to the processor.
    QCOMPARE(m_f.fake->count("Iedidcall"), 1);
}

// A message box appears only for an address that was really changed. The other outcomes use a
// toast, including the unchanged address, which is reported as a success without a command.
void tst_InputCardSettingsWidget::decoderAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("report"); // "toast: ..." or "box: ..."
    // Blanks around the address are cut, and the octets are sent as separate parameters after port
    // number 13, which is port 12 counted from 1.
    QTest::newRow("new address") << " 10.0.0.9 " << QByteArray("{Isetnet:13,10,0,0,9}") << false << "box: 修改网络成功！";
    QTest::newRow("unchanged") << "10.0.0.5" << QByteArray() << false << "toast: 修改网络成功！";
    QTest::newRow("octet 256") << "10.0.0.256" << QByteArray() << false << "toast: IP地址不正确！";
    QTest::newRow("three octets") << "10.0.0" << QByteArray() << false << "toast: IP地址不正确！";
    QTest::newRow("refused") << "10.0.0.9" << QByteArray("{Isetnet:13,10,0,0,9}") << true << "toast: 修改网络失败！";
}

void tst_InputCardSettingsWidget::decoderAddress()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    QFETCH(bool, refused);
    QFETCH(QString, report);
    InputCardSettingsWidget *page = open(12, 2, [](FakeChassis *chassis) {
        chassis->setDecoderCard(3, QStringLiteral("10.0.0.5"), QStringLiteral("3.2.1"));
    });
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(m_f.window));
    BoxRecorder boxes;
    m_f.fake->clearReceived();
    page->ui()->lineEditIP->setText(typed);
    if (refused)
        m_f.fake->script("Isetnet", {refusal(sent)});
    page->ui()->pushButtonOk->click();
    QCOMPARE(m_f.lines(), sent.isEmpty() ? QList<QByteArray>() : QList<QByteArray>({sent}));
    if (report.startsWith(QLatin1String("toast: "))) {
        // Cuts off the prefix "toast: " of 7 characters; "box: " below has 5. A toast must come
        // without a box.
        QCOMPARE(m_f.toastText(), report.mid(7));
        QCOMPARE(boxes.texts(), QStringList());
    } else {
        QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Success: ") + report.mid(5)}));
    }
    // A badly formed address also takes the focus back to the field, ready for correction.
    if (report.contains(QStringLiteral("不正确")))
        QCOMPARE(m_f.window->focusWidget(), page->ui()->lineEditIP);
    const bool changed = !sent.isEmpty() && !refused;
    // Asked by card slot, not by port: 12 / 4 is 3. Anything but an accepted change leaves the
    // first address in place.
    QCOMPARE(m_f.chassis->decoderAddress(3), changed ? QStringLiteral("10.0.0.9") : QStringLiteral("10.0.0.5"));
    if (!changed)
        return;
    // The page keeps the new address: Ok again sends nothing.
    m_f.fake->clearReceived();
    page->ui()->pushButtonOk->click();
    QCOMPARE(m_f.lines(), QList<QByteArray>());
    // The second click behaves like the row with the unchanged address, so the page now compares
    // against the new one.
    QCOMPARE(m_f.toastText(), QStringLiteral("修改网络成功！"));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_InputCardSettingsWidget)
#include "tst_InputCardSettingsWidget.moc"
