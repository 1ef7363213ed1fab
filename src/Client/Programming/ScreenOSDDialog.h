#pragma once

#include "define.h"

#include <FancyDialog.h>

#include <QFont>
#include <QStringList>
#include <QWidget>

namespace Ui {
class ScreenOSDDialog;
}

class ScreenOSDWidget;

// The wall caption dialog of the Programming page: edits the caption of the current screen
// group, renders and uploads its picture over the board link and applies its display
// parameters. It stays open after applying or uploading.
class ScreenOSDDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit ScreenOSDDialog(QWidget *parent = nullptr);

    ScreenOSDWidget *osdWidget() const { return m_widget; }

private:
    ScreenOSDWidget *m_widget = nullptr;
};

class ScreenOSDWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenOSDWidget(QWidget *parent = nullptr);
    ~ScreenOSDWidget() override;

    Ui::ScreenOSDDialog *ui() const { return m_ui; }
    NET_SDK::SCREEN_OSD_INFO record() const { return m_info; }
    QFont editingFont() const { return m_font; }

public slots:
    void preview();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonUpload_clicked();
    void on_pushButtonFont_clicked();
    void on_pushButtonForegroundColor_clicked();
    void on_pushButtonBackgroundColor_clicked();
    void on_checkBoxBackGroundTransparent_clicked();
    void on_spinBoxSpeed_valueChanged(int value);
    void on_textEdit_textChanged();

private:
    // Hides the caption and sends the form's display parameters with the working record;
    // the texts of the refusals that need a box go to `errors`.
    void apply(QStringList *errors);
    // The upload between the wait mask and the boxes; false with the box text in `error`.
    bool upload(QString *error, QStringList *notes);

    Ui::ScreenOSDDialog *m_ui;
    NET_SDK::SCREEN_OSD_INFO m_info;
    QFont m_font;
};
