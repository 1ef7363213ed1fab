/*
 * Edits one camera record in a form and hands it back through the dialog around it. Loading copies
 * the record into the fields and into m_source; changes to make, address, credentials or media
 * port then rebuild the stream URIs of makes that have templates. An ONVIF search offers cameras
 * whose data replaces the fields. Only Ok writes the fields back to m_source, so after a cancel
 * the record is still the one that was loaded.
 */
#include "VideoSourceConfigDialog.h"

#include "CameraUri.h"
#include "DecLinkHelper.h"
#include "DecoderCommunication.h"
#include "Common/MessageBoxDialog.h"
#include "VideoSourceItem.h"
#include "ui_VideoSourceConfigDialog.h"

using com::kq::protobuf::VideoSource;

VideoSourceConfigDialog::VideoSourceConfigDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(420, 480);
    setWindowTitle(tr("视频源配置"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new VideoSourceConfigWidget;
    setCentralWidget(m_widget);
}

void VideoSourceConfigDialog::setVideoSource(const VideoSource &source)
{
    m_widget->setVideoSource(source);
}

VideoSource VideoSourceConfigDialog::getVideoSource() const
{
    return m_widget->getVideoSource();
}

VideoSourceConfigWidget::VideoSourceConfigWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::VideoSourceConfigWidget)
{
    initUi();
}

VideoSourceConfigWidget::~VideoSourceConfigWidget()
{
    delete m_ui;
}

void VideoSourceConfigWidget::initUi()
{
    // setupUi() also connects the on_<object>_<signal> slots by name, so renaming a slot or a form
    // object breaks the link without a compile error. The connections have to exist before the
    // makes are added below.
    m_ui->setupUi(this);
    m_ui->labelUriWarning->hide();
    // The make names untranslated, in value order: the index is the value. The first one
    // inserted becomes current and runs the make rule.
    for (int make = VideoSource::E_IPC_Type_MIN; make <= VideoSource::E_IPC_Type_MAX; ++make)
        m_ui->comboBoxDeviceType->addItem(VideoSourceItem::makeName(make));
}

void VideoSourceConfigWidget::setVideoSource(const VideoSource &source)
{
    m_ui->lineEditName->setText(QString::fromStdString(source.name()));
    // A changed make runs the make rule at once, which may build URIs from the address and
    // credentials of the form's previous content. That does no harm only because the record's own
    // URIs are set further down. The type is used as the index, so the makes have to be numbered
    // from 0 without gaps.
    m_ui->comboBoxDeviceType->setCurrentIndex(source.type());
    m_ui->lineEditIP->setText(QString::fromStdString(source.addr()));
    m_ui->lineEditUserName->setText(QString::fromStdString(source.username()));
    m_ui->lineEditPassword->setText(QString::fromStdString(source.password()));
    m_ui->spinBoxMediaPort->setValue(source.mediaport());
    m_ui->spinBoxOnvifPort->setValue(source.onvifport());
    m_ui->comboBoxMediaTransferMode->setCurrentIndex(source.transfermode());
    // The password goes in before the URIs, so that they are masked with the matching one the
    // first time they are shown.
    updateSecrets();
    // These come last to replace whatever the make rule built. Filling the other fields from code
    // does not emit editingFinished, so nothing rebuilds the URIs after this.
    m_ui->lineEditMainStreamURI->setUri(QString::fromStdString(source.mainstreamuri()));
    m_ui->lineEditSubStreamURI->setUri(QString::fromStdString(source.substreamuri()));
    m_source = source;
}

// For ONVIF the search, its port and the transfer mode are open and the URIs are locked; for other
// makes it is the other way round.
void VideoSourceConfigWidget::on_comboBoxDeviceType_currentIndexChanged(int index)
{
    const bool onvif = index == VideoSource::ONVIF;
    m_ui->pushButtonSearch->setEnabled(onvif);
    m_ui->comboBoxSearchResult->setEnabled(onvif);
    m_ui->spinBoxOnvifPort->setEnabled(onvif);
    m_ui->comboBoxMediaTransferMode->setEnabled(onvif);
    m_ui->lineEditMainStreamURI->setEnabled(!onvif);
    m_ui->lineEditSubStreamURI->setEnabled(!onvif);
    refreshUri();
}

// For a make with templates this replaces both URIs, including text typed by hand, each time one
// of the values they are built from is committed. The values are trimmed just as Ok trims them, so
// the URIs agree with the stored record.
void VideoSourceConfigWidget::refreshUri()
{
    const int make = m_ui->comboBoxDeviceType->currentIndex();
    const QString ip = m_ui->lineEditIP->text().trimmed();
    const QString user = m_ui->lineEditUserName->text().trimmed();
    const QString password = m_ui->lineEditPassword->text().trimmed();
    const int port = m_ui->spinBoxMediaPort->value();
    // Done before the early return below: a make without templates also needs its URIs masked with
    // the current password, and the warning has to go away when such a make is picked.
    updateSecrets();
    QString mainStream;
    QString subStream;
    // Makes without templates keep what the fields hold.
    if (!CameraUri::templates(make, &mainStream, &subStream))
        return;
    m_ui->lineEditMainStreamURI->setUri(CameraUri::fill(mainStream, ip, user, password, port));
    m_ui->lineEditSubStreamURI->setUri(CameraUri::fill(subStream, ip, user, password, port));
}

void VideoSourceConfigWidget::updateSecrets()
{
    const QString user = m_ui->lineEditUserName->text().trimmed();
    const QString password = m_ui->lineEditPassword->text().trimmed();
    m_ui->lineEditMainStreamURI->setSecret(password);
    m_ui->lineEditSubStreamURI->setSecret(password);
    QString mainStream;
    QString subStream;
    // Only the answer whether the make has templates matters here; the two strings are discarded.
    // A make without templates gets no credentials filled into its URIs, so it needs no warning.
    const bool templated = CameraUri::templates(m_ui->comboBoxDeviceType->currentIndex(), &mainStream, &subStream);
    m_ui->labelUriWarning->setVisible(templated
                                      && (CameraUri::breaksUserInfo(user) || CameraUri::breaksUserInfo(password)));
}

// Runs on Enter or when the focus leaves, not at each keystroke, so the URIs are built from a
// finished value. The user name, password and media port work the same way.
void VideoSourceConfigWidget::on_lineEditIP_editingFinished()
{
    refreshUri();
}

void VideoSourceConfigWidget::on_lineEditUserName_editingFinished()
{
    refreshUri();
}

void VideoSourceConfigWidget::on_lineEditPassword_editingFinished()
{
    refreshUri();
}

void VideoSourceConfigWidget::on_spinBoxMediaPort_editingFinished()
{
    refreshUri();
}

void VideoSourceConfigWidget::on_pushButtonSearch_clicked()
{
    // Emptying the list leaves no entry current, which the selection rule passes over.
    m_ui->comboBoxSearchResult->clear();
    com::kq::protobuf::VideoSourceGroup found;
    if (!DecoderCommunication::getInstance()->onvifSearch(&found)) {
        MessageBoxDialog::error(this, tr("ONVIF搜索失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The first entry added to the empty list becomes current and runs the selection slot, so a
    // successful search fills the form with the first camera before the operator picks one.
    for (const VideoSource &camera : found.videosources()) {
        // The selection slot does not touch the make, so records of other makes would end up under
        // the wrong one.
        if (camera.type() != VideoSource::ONVIF)
            continue;
        m_ui->comboBoxSearchResult->addItem(
            QStringLiteral("%1:%2").arg(QString::fromStdString(camera.addr())).arg(camera.onvifport()),
            VideoSourceItem::encode(camera));
    }
}

// Copies the chosen camera into the form, except for the make and the transfer mode, which keep
// their current choice. An entry that cannot be decoded changes nothing.
void VideoSourceConfigWidget::on_comboBoxSearchResult_currentIndexChanged(int index)
{
    // No entry current (the list was emptied): the form keeps what the operator typed.
    if (index < 0)
        return;
    VideoSource camera;
    if (!VideoSourceItem::decode(m_ui->comboBoxSearchResult->itemData(index).toByteArray(), &camera))
        return;
    m_ui->lineEditName->setText(QString::fromStdString(camera.name()));
    m_ui->lineEditIP->setText(QString::fromStdString(camera.addr()));
    m_ui->spinBoxMediaPort->setValue(camera.mediaport());
    m_ui->spinBoxOnvifPort->setValue(camera.onvifport());
    m_ui->lineEditUserName->setText(QString::fromStdString(camera.username()));
    m_ui->lineEditPassword->setText(QString::fromStdString(camera.password()));
    updateSecrets();
    m_ui->lineEditMainStreamURI->setUri(QString::fromStdString(camera.mainstreamuri()));
    m_ui->lineEditSubStreamURI->setUri(QString::fromStdString(camera.substreamuri()));
}

// The line and function come from the caller, so the message names the check that failed and not
// this helper.
void VideoSourceConfigWidget::fail(const QString &text, QWidget *focus, int line, const char *function)
{
    MessageBoxDialog::error(this, text, __FILE__, line, function);
    focus->setFocus();
}

// All checks run before the first write, so a refused Ok leaves m_source untouched and the dialog
// open.
void VideoSourceConfigWidget::on_pushButtonOk_clicked()
{
    const QString name = m_ui->lineEditName->text().trimmed();
    const QString ip = m_ui->lineEditIP->text().trimmed();
    if (name.isEmpty()) {
        fail(tr("设备名称不能为空！"), m_ui->lineEditName, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!DecLink::Helper::isIP(ip)) {
        fail(tr("IP 地址无效！"), m_ui->lineEditIP, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The limit counts bytes, not characters: seven Chinese characters of three bytes each make 21
    // and pass, eight make 24 and are refused.
    if (name.toUtf8().size() > kMaxNameBytes) {
        fail(tr("设备名称超出最大长度！"), m_ui->lineEditName, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_source.set_name(name.toStdString());
    // A make or transfer mode this form has no entry for leaves its combo without a current
    // entry: the record keeps the value it was given unless the operator picked one.
    if (m_ui->comboBoxDeviceType->currentIndex() >= 0)
        m_source.set_type(static_cast<VideoSource::E_IPC_Type>(m_ui->comboBoxDeviceType->currentIndex()));
    m_source.set_addr(ip.toStdString());
    m_source.set_username(m_ui->lineEditUserName->text().trimmed().toStdString());
    m_source.set_password(m_ui->lineEditPassword->text().trimmed().toStdString());
    // uri() and not text(): outside an edit, text() is the masked form, and saving it would lose
    // the password.
    m_source.set_mainstreamuri(m_ui->lineEditMainStreamURI->uri().trimmed().toStdString());
    m_source.set_substreamuri(m_ui->lineEditSubStreamURI->uri().trimmed().toStdString());
    m_source.set_mediaport(m_ui->spinBoxMediaPort->value());
    m_source.set_onvifport(m_ui->spinBoxOnvifPort->value());
    if (m_ui->comboBoxMediaTransferMode->currentIndex() >= 0)
        m_source.set_transfermode(m_ui->comboBoxMediaTransferMode->currentIndex());
    // window() is the dialog that holds the form. If the form stands in no dialog, the cast gives
    // null and Ok only updates m_source.
    if (auto *frame = qobject_cast<QDialog *>(window()))
        frame->accept();
}

void VideoSourceConfigWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(window()))
        frame->reject();
}
