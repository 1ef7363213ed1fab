#pragma once

#include <FancyDialog.h>

#include <QSharedPointer>
#include <QWidget>

#include "define.h"

class QTableWidgetItem;

namespace Ui {
class CommunicateSettingWidget;
}

class CommunicateSettingWidget;

// How the Client reaches the processor (TCP address and port, or a serial port), stored in the
// settings group "Communicate"; finds processors by UDP and can re-address a found one.
class CommunicateSettingDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit CommunicateSettingDialog(QWidget *parent = nullptr);

    CommunicateSettingWidget *settingWidget() const { return m_widget; }

private:
    CommunicateSettingWidget *m_widget = nullptr;
};

class CommunicateSettingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CommunicateSettingWidget(QWidget *parent = nullptr);
    ~CommunicateSettingWidget() override;

    Ui::CommunicateSettingWidget *ui() const { return m_ui; }

public slots:
    void findDevice(QSharedPointer<NET_SDK::NET_CFG> cfg);

private slots:
    void on_pushButtonSearch_clicked();
    void on_pushButtonApply_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonAdv_clicked();
    void on_tableWidgetSearch_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pushButtonModify_clicked();

private:
    void initData();
    void initUi();
    void initConnect();
    void initConfig();
    void closeFrame(bool accepted);

    Ui::CommunicateSettingWidget *m_ui;
};
