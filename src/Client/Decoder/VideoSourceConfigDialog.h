#pragma once

#include "VideoSourceProto.pb.h"

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class VideoSourceConfigWidget;
}

class VideoSourceConfigWidget;

// Frame of the camera source editor: one VideoSource, entered, edited or found by an ONVIF
// search of the logged-in decoder. Run it with exec(); when accepted, getVideoSource() is the
// finished record.
class VideoSourceConfigDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit VideoSourceConfigDialog(QWidget *parent = nullptr);

    void setVideoSource(const com::kq::protobuf::VideoSource &source);
    com::kq::protobuf::VideoSource getVideoSource() const;
    VideoSourceConfigWidget *configWidget() const { return m_widget; }

private:
    VideoSourceConfigWidget *m_widget = nullptr;
};

// The form of the camera source editor. The make fills the stream URIs of the common makes from
// their templates; the URIs are shown with the password hidden unless being edited. Ok checks
// name and address and writes the fields into the working record, whose other fields
// (id, spare values) pass through.
class VideoSourceConfigWidget : public QWidget
{
    Q_OBJECT

public:
    // Longest name the decoder stores, in UTF-8 bytes.
    static constexpr int kMaxNameBytes = 21;

    explicit VideoSourceConfigWidget(QWidget *parent = nullptr);
    ~VideoSourceConfigWidget() override;

    void setVideoSource(const com::kq::protobuf::VideoSource &source);
    com::kq::protobuf::VideoSource getVideoSource() const { return m_source; }

    Ui::VideoSourceConfigWidget *ui() const { return m_ui; }

private slots:
    void on_comboBoxDeviceType_currentIndexChanged(int index);
    void on_pushButtonSearch_clicked();
    void on_comboBoxSearchResult_currentIndexChanged(int index);
    void on_lineEditIP_editingFinished();
    void on_lineEditUserName_editingFinished();
    void on_lineEditPassword_editingFinished();
    void on_spinBoxMediaPort_editingFinished();
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    void initUi();
    // Fills the URI fields from the make's templates.
    void refreshUri();
    // The URI fields hide the password the form holds now; warns of credentials that break the
    // templates' user-info part.
    void updateSecrets();
    void fail(const QString &text, QWidget *focus, int line, const char *function);

    Ui::VideoSourceConfigWidget *m_ui;
    com::kq::protobuf::VideoSource m_source;
};
