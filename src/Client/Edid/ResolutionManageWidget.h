#pragma once

#include <QWidget>

namespace Ui {
class ResolutionManageWidget;
}

// The settings page of the processor's output resolutions: the list kept by ResolutionManager
// (the device file "Res.dat"), with add, edit and delete through the resolution dialog, and the
// export and import of the resolution list file. In matrix mode the built-in rows are fixed.
class ResolutionManageWidget : public QWidget
{
    Q_OBJECT

public:
    // Rows the page offers to add up to.
    static constexpr int kMaxRows = 64;
    // A resolution list file of 64 records is a few kilobytes; larger ones are not read.
    static constexpr qint64 kMaxFileSize = 256 * 1024;

    explicit ResolutionManageWidget(QWidget *parent = nullptr);
    ~ResolutionManageWidget() override;

    void refreshResolutions();

    Ui::ResolutionManageWidget *ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonAdd_clicked();
    void on_pushButtonExport_clicked();
    void on_pushButtonImport_clicked();
    void pushButtonEdit_clicked(int index);
    void pushButtonDelete_clicked(int index);

private:
    void initData();
    void initUi();
    void initConnect();
    void initConfig();

    Ui::ResolutionManageWidget *m_ui;
};
