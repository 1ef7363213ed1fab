// The camera source editor: its start state, the stream URI templates of every make filled in one
// pass, the URIs shown with the password hidden unless being edited, the make rule, Ok's checks
// and the record it writes, a stored source shown as stored, and the ONVIF search of the fake
// decoder card (found cameras, a second search, a failed one).
#include "DecoderFixture.h"

#include "Decoder/CameraUri.h"
#include "Decoder/UriLineEdit.h"
#include "Decoder/VideoSourceConfigDialog.h"
#include "ui_VideoSourceConfigDialog.h"

#include <QComboBox>
#include <QSpinBox>

using namespace DecoderTest;
using com::kq::protobuf::VideoSource;

class tst_VideoSourceConfigDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void uriTemplates_data();
    void uriTemplates();
    void fillIsOnePass_data();
    void fillIsOnePass();
    void passwordHiddenInUris_data();
    void passwordHiddenInUris();
    void makeRule();
    void okChecks_data();
    void okChecks();
    void okWritesRecord();
    void storedSourceShownAsStored();
    void unknownValuesKept_data();
    void unknownValuesKept();
    void onvifSearch();
    void secondSearchLeavesForm();
    void failedSearch();

private:
    VideoSourceConfigWidget *form() const { return m_dialog->configWidget(); }
    Ui::VideoSourceConfigWidget *ui() const { return m_dialog->configWidget()->ui(); }
    // Types into a field and leaves it, as the operator does.
    void type(QLineEdit *edit, const QString &text);
    bool connectCard();

    std::unique_ptr<VideoSourceConfigDialog> m_dialog;
    std::unique_ptr<FakeDecoder> m_card;
};

void tst_VideoSourceConfigDialog::initTestCase()
{
    ClientStartup::initResources();
    ClientStartup::applyStyleSheet(qApp);
    DecoderCommunication::getInstance()->setTiming(fastTiming());
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    settings.setValue(QLatin1String(DecoderCommunication::LoginCredentialKey), kCredential);
}

void tst_VideoSourceConfigDialog::init()
{
    m_dialog = std::make_unique<VideoSourceConfigDialog>();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void tst_VideoSourceConfigDialog::cleanup()
{
    m_dialog.reset();
    DecoderCommunication::getInstance()->disconnect();
    m_card.reset();
}

void tst_VideoSourceConfigDialog::type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

bool tst_VideoSourceConfigDialog::connectCard()
{
    m_card = std::make_unique<FakeDecoder>();
    m_card->setCredential(kCredential, kCredential);
    return m_card->port() && DecoderCommunication::getInstance()->connectTcpServer(QStringLiteral("127.0.0.1"), m_card->port());
}

void tst_VideoSourceConfigDialog::startState()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("视频源配置"));
    const VideoSourceConfigDialog fresh;
    QCOMPARE(fresh.size(), QSize(420, 480));
    QVERIFY(!fresh.widgetResizable());
    QVERIFY(!(fresh.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(ui()->comboBoxDeviceType->count(), 13);
    const QStringList makes = {"ONVIF", "HIKVISION", "DAHUA", "UNIVIEW", "INFINOVA", "TIANDY", "HUAWEI",
                               "XIONGMAI", "SUNELL", "TOPSEE", "SAMSUNG", "SONY", "OTHER"};
    for (int i = 0; i < makes.size(); ++i)
        QCOMPARE(ui()->comboBoxDeviceType->itemText(i), makes.at(i));
    QCOMPARE(ui()->comboBoxDeviceType->currentIndex(), 0);
    QVERIFY(ui()->pushButtonSearch->isEnabled());
    QVERIFY(ui()->comboBoxSearchResult->isEnabled());
    QVERIFY(ui()->spinBoxOnvifPort->isEnabled());
    QVERIFY(ui()->comboBoxMediaTransferMode->isEnabled());
    QVERIFY(!ui()->lineEditMainStreamURI->isEnabled());
    QVERIFY(!ui()->lineEditSubStreamURI->isEnabled());
    QCOMPARE(ui()->spinBoxOnvifPort->value(), 80);
    QCOMPARE(ui()->spinBoxMediaPort->value(), 8000);
    QCOMPARE(ui()->comboBoxMediaTransferMode->currentText(), QStringLiteral("TCP"));
    QCOMPARE(ui()->lineEditPassword->echoMode(), QLineEdit::Password);
    // Return only ends the editing of a field: no button of the form is pressed by it.
    for (QPushButton *button : {ui()->pushButtonSearch, ui()->pushButtonOk, ui()->pushButtonCancel})
        QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName() + QString::number(button->autoDefault()) + QString::number(button->isDefault())));
    QCOMPARE(ui()->comboBoxSearchResult->count(), 0);
    QVERIFY(ui()->labelUriWarning->isHidden());
    QCOMPARE(form()->getVideoSource().ByteSizeLong(), size_t(0));
    QVERIFY(!TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("decoder_source_editor")).isEmpty());
}

void tst_VideoSourceConfigDialog::uriTemplates_data()
{
    QTest::addColumn<int>("make");
    QTest::addColumn<QString>("mainStream");
    QTest::addColumn<QString>("subStream");
    const QString c = QStringLiteral("rtsp://admin:12345@192.168.1.64:554");
    QTest::newRow("HIKVISION") << 1 << c + "/h264/ch1/main/av_stream" << c + "/h264/ch1/sub/av_stream";
    QTest::newRow("DAHUA") << 2 << c + "/cam/realmonitor?channel=1&subtype=0" << c + "/cam/realmonitor?channel=1&subtype=1";
    QTest::newRow("UNIVIEW") << 3 << c + "/video1" << c + "/video2";
    QTest::newRow("INFINOVA") << 4 << c + "/1/h264major" << c + "/1/h264minor ";
    QTest::newRow("TIANDY") << 5 << c + "/1/1" << c + "/1/2";
    QTest::newRow("HUAWEI") << 6 << c + "/LiveMedia/ch1/Media1" << c + "/LiveMedia/ch1/Media2";
    QTest::newRow("XIONGMAI") << 7
                              << "rtsp://192.168.1.64:554/user=admin&password=12345&channel=1&stream=0.sdp?real_stream"
                              << "rtsp://192.168.1.64:554/user=admin&password=12345&channel=1&stream=1.sdp?real_stream";
    QTest::newRow("SUNELL") << 8 << c + "/snl/live/1/1" << c + "/snl/live/1/2";
    QTest::newRow("TOPSEE") << 9 << c + "/mpeg4" << c + "/mpeg4cif";
    QTest::newRow("SAMSUNG") << 10 << c + "/profile2/media.smp" << c + "/profile3/media.smp";
    QTest::newRow("SONY") << 11 << c + "/media/video1" << c + "/media/video2";
}

void tst_VideoSourceConfigDialog::uriTemplates()
{
    QFETCH(int, make);
    QFETCH(QString, mainStream);
    QFETCH(QString, subStream);
    ui()->comboBoxDeviceType->setCurrentIndex(make);
    QVERIFY(ui()->lineEditMainStreamURI->isEnabled());
    QVERIFY(!ui()->pushButtonSearch->isEnabled());
    type(ui()->lineEditName, QStringLiteral("Cam"));
    // Blanks around the IP, user name and password are not put into the URIs.
    type(ui()->lineEditIP, QStringLiteral(" 192.168.1.64 "));
    type(ui()->lineEditUserName, QStringLiteral("admin "));
    type(ui()->lineEditPassword, QStringLiteral(" 12345"));
    ui()->spinBoxMediaPort->setFocus();
    ui()->spinBoxMediaPort->selectAll();
    QTest::keyClicks(ui()->spinBoxMediaPort, QStringLiteral("554"));
    QTest::keyClick(ui()->spinBoxMediaPort, Qt::Key_Return);
    QCOMPARE(ui()->lineEditMainStreamURI->uri(), mainStream);
    QCOMPARE(ui()->lineEditSubStreamURI->uri(), subStream);

    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const VideoSource source = m_dialog->getVideoSource();
    QCOMPARE(int(source.type()), make);
    QCOMPARE(QString::fromStdString(source.mainstreamuri()), mainStream);
    // Make 4's sub stream template ends with a blank, which is not stored.
    QCOMPARE(QString::fromStdString(source.substreamuri()), subStream.trimmed());
    QCOMPARE(QString::fromStdString(source.username()), QStringLiteral("admin"));
    QCOMPARE(QString::fromStdString(source.password()), QStringLiteral("12345"));
    QCOMPARE(source.mediaport(), 554);
}

void tst_VideoSourceConfigDialog::fillIsOnePass_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("mainStream");
    QTest::newRow("placeholders in the credentials")
        << "a%3" << "p%1%4" << "rtsp://a%3:p%1%4@10.0.0.9:554/h264/ch1/main/av_stream";
    QTest::newRow("reserved characters unchanged")
        << "admin" << "p@ss:w/rd" << "rtsp://admin:p@ss:w/rd@10.0.0.9:554/h264/ch1/main/av_stream";
}

void tst_VideoSourceConfigDialog::fillIsOnePass()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, mainStream);
    QCOMPARE(CameraUri::fill(QStringLiteral("%1-%2-%3-%4-%5-%%1"), "A%2", "B%3", "C%4", 7), QStringLiteral("A%2-B%3-C%4-7-%5-%A%2"));
    type(ui()->lineEditIP, QStringLiteral("10.0.0.9"));
    type(ui()->lineEditUserName, user);
    type(ui()->lineEditPassword, password);
    ui()->spinBoxMediaPort->setValue(554);
    ui()->comboBoxDeviceType->setCurrentIndex(1);
    QCOMPARE(ui()->lineEditMainStreamURI->uri(), mainStream);
    // Credentials that end the user-info part are pointed out.
    QCOMPARE(ui()->labelUriWarning->isVisible(), CameraUri::breaksUserInfo(user) || CameraUri::breaksUserInfo(password));
    if (ui()->labelUriWarning->isVisible())
        QVERIFY(!TestSupport::saveScreenshot(m_dialog.get(), QStringLiteral("decoder_source_editor_warning")).isEmpty());
}

void tst_VideoSourceConfigDialog::passwordHiddenInUris_data()
{
    QTest::addColumn<int>("make");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shown");
    QTest::newRow("user info") << 1 << "s3cret" << "rtsp://admin:******@10.0.0.9:554/h264/ch1/main/av_stream";
    QTest::newRow("user info with @ and /") << 1 << "s3@c/ret" << "rtsp://admin:******@10.0.0.9:554/h264/ch1/main/av_stream";
    QTest::newRow("query") << 7 << "s3cret"
                           << "rtsp://10.0.0.9:554/user=admin&password=******&channel=1&stream=0.sdp?real_stream";
    QTest::newRow("a one-letter password") << 3 << "1" << "rtsp://admin:******@10.0.0.9:554/video1";
}

void tst_VideoSourceConfigDialog::passwordHiddenInUris()
{
    QFETCH(int, make);
    QFETCH(QString, password);
    QFETCH(QString, shown);
    type(ui()->lineEditIP, QStringLiteral("10.0.0.9"));
    type(ui()->lineEditUserName, QStringLiteral("admin"));
    type(ui()->lineEditPassword, password);
    ui()->spinBoxMediaPort->setValue(554);
    ui()->comboBoxDeviceType->setCurrentIndex(make);
    UriLineEdit *edit = ui()->lineEditMainStreamURI;
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->displayText(), shown);
    QVERIFY(edit->toolTip().isEmpty());
    QVERIFY(edit->uri().contains(password));
    // While being edited the whole URI shows, and an edit is kept.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), edit->uri());
    QVERIFY(edit->text().contains(password));
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("x"));
    ui()->lineEditName->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), shown + QStringLiteral("x"));
    QVERIFY(edit->uri().endsWith(QStringLiteral("x")));
    QVERIFY(edit->uri().contains(password));
}

void tst_VideoSourceConfigDialog::makeRule()
{
    type(ui()->lineEditIP, QStringLiteral("10.0.0.9"));
    ui()->comboBoxDeviceType->setCurrentIndex(1);
    const QString mainStream = ui()->lineEditMainStreamURI->uri();
    QVERIFY(mainStream.contains(QStringLiteral("10.0.0.9")));
    // To OTHER and to ONVIF: the URIs stay as they are; with ONVIF their fields are disabled.
    ui()->comboBoxDeviceType->setCurrentIndex(12);
    QCOMPARE(ui()->lineEditMainStreamURI->uri(), mainStream);
    QVERIFY(ui()->lineEditMainStreamURI->isEnabled());
    type(ui()->lineEditIP, QStringLiteral("10.0.0.10"));
    QCOMPARE(ui()->lineEditMainStreamURI->uri(), mainStream);
    ui()->comboBoxDeviceType->setCurrentIndex(0);
    QCOMPARE(ui()->lineEditMainStreamURI->uri(), mainStream);
    QVERIFY(!ui()->lineEditMainStreamURI->isEnabled());
    QVERIFY(!ui()->lineEditSubStreamURI->isEnabled());
    QVERIFY(ui()->pushButtonSearch->isEnabled());
    type(ui()->lineEditIP, QStringLiteral("10.0.0.11"));
    QCOMPARE(ui()->lineEditMainStreamURI->uri(), mainStream);
}

void tst_VideoSourceConfigDialog::okChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("box"); // empty: accepted
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty name") << "" << "10.0.0.9" << "设备名称不能为空！" << "lineEditName";
    QTest::newRow("blank name") << "   " << "10.0.0.9" << "设备名称不能为空！" << "lineEditName";
    QTest::newRow("three groups") << "Cam" << "192.168.1" << "IP 地址无效！" << "lineEditIP";
    QTest::newRow("octet 256") << "Cam" << "192.168.1.256" << "IP 地址无效！" << "lineEditIP";
    QTest::newRow("leading zeros") << "Cam" << "192.168.001.010" << "" << "";
    QTest::newRow("21 bytes") << QString::fromUtf8("一二三四五六七") << "10.0.0.9" << "" << "";
    QTest::newRow("22 bytes") << QString::fromUtf8("一二三四五六七8") << "10.0.0.9" << "设备名称超出最大长度！"
                              << "lineEditName";
    QTest::newRow("name checked before IP") << "" << "x" << "设备名称不能为空！" << "lineEditName";
}

void tst_VideoSourceConfigDialog::okChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, ip);
    QFETCH(QString, box);
    QFETCH(QString, focus);
    ui()->lineEditName->setText(name);
    ui()->lineEditIP->setText(ip);
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    if (box.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(m_dialog->getVideoSource().name()), name.trimmed());
        return;
    }
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: ") + box}));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->focusWidget()->objectName(), focus);
    QCOMPARE(form()->getVideoSource().ByteSizeLong(), size_t(0));
    QCOMPARE(ui()->lineEditName->text(), name);
}

void tst_VideoSourceConfigDialog::okWritesRecord()
{
    VideoSource stored = camera(QStringLiteral("Gate"), 12, QStringLiteral("10.0.0.5"));
    stored.set_id(7);
    stored.set_ext1(3);
    stored.set_ext2(4);
    stored.set_transfermode(1);
    stored.set_mainstreamuri("rtsp://10.0.0.5/live");
    m_dialog->setVideoSource(stored);
    QCOMPARE(ui()->comboBoxMediaTransferMode->currentIndex(), 1);
    type(ui()->lineEditName, QStringLiteral(" Gate 2 "));
    type(ui()->lineEditUserName, QStringLiteral(" operator "));
    ui()->comboBoxMediaTransferMode->setCurrentIndex(0);
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    const VideoSource written = m_dialog->getVideoSource();
    QCOMPARE(QString::fromStdString(written.name()), QStringLiteral("Gate 2"));
    QCOMPARE(QString::fromStdString(written.username()), QStringLiteral("operator"));
    QCOMPARE(written.transfermode(), 0);
    QCOMPARE(QString::fromStdString(written.mainstreamuri()), QStringLiteral("rtsp://10.0.0.5/live"));
    // What the form does not show passes through.
    QCOMPARE(written.id(), 7);
    QCOMPARE(written.ext1(), 3);
    QCOMPARE(written.ext2(), 4);

    // Cancel leaves the record as it was.
    VideoSourceConfigDialog other;
    other.setVideoSource(stored);
    other.show();
    other.configWidget()->ui()->lineEditName->setText(QStringLiteral("Changed"));
    QTest::mouseClick(other.configWidget()->ui()->pushButtonCancel, Qt::LeftButton);
    QCOMPARE(other.result(), int(QDialog::Rejected));
    QCOMPARE(QString::fromStdString(other.getVideoSource().name()), QStringLiteral("Gate"));
}

void tst_VideoSourceConfigDialog::storedSourceShownAsStored()
{
    VideoSource stored = camera(QStringLiteral("Hall"), 1, QStringLiteral("10.0.0.7"));
    stored.set_mainstreamuri("rtsp://admin:cam-secret@10.0.0.7:554/custom/main");
    stored.set_substreamuri("rtsp://admin:cam-secret@10.0.0.7:554/custom/sub");
    m_dialog->setVideoSource(stored);
    QCOMPARE(ui()->comboBoxDeviceType->currentIndex(), 1);
    // The stored URIs win over the templates, shown without the password.
    QCOMPARE(ui()->lineEditMainStreamURI->uri(), QStringLiteral("rtsp://admin:cam-secret@10.0.0.7:554/custom/main"));
    QCOMPARE(ui()->lineEditMainStreamURI->text(), QStringLiteral("rtsp://admin:******@10.0.0.7:554/custom/main"));
    QCOMPARE(ui()->lineEditSubStreamURI->text(), QStringLiteral("rtsp://admin:******@10.0.0.7:554/custom/sub"));
    QCOMPARE(ui()->lineEditPassword->text(), QStringLiteral("cam-secret"));
}

void tst_VideoSourceConfigDialog::unknownValuesKept_data()
{
    QTest::addColumn<int>("make");     // as stored
    QTest::addColumn<int>("mode");     // as stored
    QTest::addColumn<int>("pickMake"); // what the operator chooses; -1: nothing
    QTest::addColumn<int>("pickMode");
    QTest::addColumn<int>("savedMake");
    QTest::addColumn<int>("savedMode");
    QTest::newRow("unknown make and mode") << 13 << 2 << -1 << -1 << 13 << 2;
    QTest::newRow("unknown make, another chosen") << 13 << 2 << 1 << -1 << 1 << 2;
    QTest::newRow("unknown mode, UDP chosen") << 0 << 5 << -1 << 1 << 0 << 1;
    QTest::newRow("negative make") << -4 << 0 << -1 << -1 << -4 << 0;
    QTest::newRow("known ones") << 2 << 1 << -1 << -1 << 2 << 1;
}

// A make or transfer mode this form does not know shows no entry and is written back as read,
// unless the operator picks one.
void tst_VideoSourceConfigDialog::unknownValuesKept()
{
    QFETCH(int, make);
    QFETCH(int, mode);
    QFETCH(int, pickMake);
    QFETCH(int, pickMode);
    QFETCH(int, savedMake);
    QFETCH(int, savedMode);
    VideoSource stored = camera(QStringLiteral("Gate"), 0, QStringLiteral("10.0.0.5"));
    stored.set_type(static_cast<VideoSource::E_IPC_Type>(make));
    stored.set_transfermode(mode);
    stored.set_mainstreamuri("rtsp://10.0.0.5/main");
    m_dialog->setVideoSource(stored);
    if (pickMake >= 0)
        ui()->comboBoxDeviceType->setCurrentIndex(pickMake);
    if (pickMode >= 0)
        ui()->comboBoxMediaTransferMode->setCurrentIndex(pickMode);
    QTest::mouseClick(ui()->pushButtonOk, Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const VideoSource written = m_dialog->getVideoSource();
    QCOMPARE(int(written.type()), savedMake);
    QCOMPARE(written.transfermode(), savedMode);
    if (pickMake < 0)
        QCOMPARE(QString::fromStdString(written.mainstreamuri()), QStringLiteral("rtsp://10.0.0.5/main"));
}

void tst_VideoSourceConfigDialog::onvifSearch()
{
    QVERIFY(connectCard());
    com::kq::protobuf::VideoSourceGroup found;
    VideoSource first = camera(QStringLiteral("Dome"), 0, QStringLiteral("192.168.1.64"));
    first.set_mainstreamuri("rtsp://192.168.1.64/onvif1");
    *found.add_videosources() = first;
    *found.add_videosources() = camera(QStringLiteral("Fixed"), 1, QStringLiteral("192.168.1.65"));
    VideoSource third = camera(QStringLiteral("Bullet"), 0, QStringLiteral("192.168.1.66"));
    third.set_onvifport(8080);
    third.set_mediaport(0);
    *found.add_videosources() = third;
    m_card->setOnvifResult(found);
    ui()->comboBoxMediaTransferMode->setCurrentIndex(1);
    QTest::mouseClick(ui()->pushButtonSearch, Qt::LeftButton);
    QCOMPARE(m_card->requests(DECODER_MSG_QUERY).size(), 1);
    QCOMPARE(int(m_card->requests(DECODER_MSG_QUERY).at(0).head.MSG_SUBTYPE), int(DECODER_QUERY_ONVIF_SEARCH));
    // Only the ONVIF cameras, "address:ONVIF port"; the first one shown at once.
    QCOMPARE(ui()->comboBoxSearchResult->count(), 2);
    QCOMPARE(ui()->comboBoxSearchResult->itemText(0), QStringLiteral("192.168.1.64:80"));
    QCOMPARE(ui()->comboBoxSearchResult->itemText(1), QStringLiteral("192.168.1.66:8080"));
    QCOMPARE(ui()->lineEditName->text(), QStringLiteral("Dome"));
    QCOMPARE(ui()->lineEditIP->text(), QStringLiteral("192.168.1.64"));
    QCOMPARE(ui()->lineEditUserName->text(), QStringLiteral("admin"));
    QCOMPARE(ui()->lineEditPassword->text(), QStringLiteral("cam-secret"));
    QCOMPARE(ui()->spinBoxMediaPort->value(), 554);
    QCOMPARE(ui()->lineEditMainStreamURI->uri(), QStringLiteral("rtsp://192.168.1.64/onvif1"));
    QCOMPARE(ui()->comboBoxMediaTransferMode->currentIndex(), 1);
    // The working record waits for Ok.
    QCOMPARE(form()->getVideoSource().ByteSizeLong(), size_t(0));

    // Another entry; a port of 0 shows as the fields' minimum.
    ui()->comboBoxSearchResult->setCurrentIndex(1);
    QCOMPARE(ui()->lineEditName->text(), QStringLiteral("Bullet"));
    QCOMPARE(ui()->spinBoxOnvifPort->value(), 8080);
    QCOMPARE(ui()->spinBoxMediaPort->value(), 1);
}

void tst_VideoSourceConfigDialog::secondSearchLeavesForm()
{
    QVERIFY(connectCard());
    com::kq::protobuf::VideoSourceGroup found;
    *found.add_videosources() = camera(QStringLiteral("Dome"), 0, QStringLiteral("192.168.1.64"));
    m_card->setOnvifResult(found);
    QTest::mouseClick(ui()->pushButtonSearch, Qt::LeftButton);
    QCOMPARE(ui()->comboBoxSearchResult->count(), 1);

    // The operator types over it, then searches again and the card finds nothing: the emptied list
    // selects no entry, which leaves what was typed.
    type(ui()->lineEditName, QStringLiteral("Mine"));
    type(ui()->lineEditUserName, QStringLiteral("me"));
    ui()->spinBoxOnvifPort->setValue(8899);
    m_card->setOnvifResult(com::kq::protobuf::VideoSourceGroup());
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(ui()->pushButtonSearch, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(ui()->comboBoxSearchResult->count(), 0);
    QCOMPARE(ui()->lineEditName->text(), QStringLiteral("Mine"));
    QCOMPARE(ui()->lineEditUserName->text(), QStringLiteral("me"));
    QCOMPARE(ui()->lineEditIP->text(), QStringLiteral("192.168.1.64"));
    QCOMPARE(ui()->spinBoxOnvifPort->value(), 8899);
    QCOMPARE(ui()->spinBoxMediaPort->value(), 554);
}

void tst_VideoSourceConfigDialog::failedSearch()
{
    // Without a decoder, then refused by one.
    ui()->lineEditName->setText(QStringLiteral("Typed"));
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(ui()->pushButtonSearch, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: ONVIF搜索失败！")}));
    QVERIFY(connectCard());
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    m_card->pushBehaviour(DECODER_MSG_QUERY, refused);
    QTest::mouseClick(ui()->pushButtonSearch, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: ONVIF搜索失败！"), QStringLiteral("Critical: ONVIF搜索失败！")}));
    QCOMPARE(ui()->comboBoxSearchResult->count(), 0);
    QCOMPARE(ui()->lineEditName->text(), QStringLiteral("Typed"));
}

QTEST_MAIN(tst_VideoSourceConfigDialog)
#include "tst_VideoSourceConfigDialog.moc"
