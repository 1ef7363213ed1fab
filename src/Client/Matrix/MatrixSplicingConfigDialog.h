#pragma once

#include "define.h"

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class MatrixSplicingConfigWidget;
}

class MatrixSplicingConfigWidget;

// Frame of the output splicing of a matrix processor: accepted once the processor took a new
// splicing or its cancellation; closing the frame sends nothing.
class MatrixSplicingConfigDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit MatrixSplicingConfigDialog(QWidget *parent = nullptr);

    MatrixSplicingConfigWidget *configWidget() const { return m_widget; }

private:
    MatrixSplicingConfigWidget *m_widget = nullptr;
};

// Rows and columns of the spliced first outputs, their product bounded by the device's output
// count. Save switches splicing on with them ("{Setmode:1,r,c}"), Cancel switches it off
// ("{Setmode:0,0,0}").
class MatrixSplicingConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixSplicingConfigWidget(QWidget *parent = nullptr);
    ~MatrixSplicingConfigWidget() override;

    Ui::MatrixSplicingConfigWidget *ui() const { return m_ui; }

private slots:
    void on_spinBoxRow_valueChanged(int value);
    void on_spinBoxCol_valueChanged(int value);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    void apply(int mode, int rows, int columns);

    Ui::MatrixSplicingConfigWidget *m_ui;
    NET_SDK::PDEV_INFO m_device = nullptr;
};
