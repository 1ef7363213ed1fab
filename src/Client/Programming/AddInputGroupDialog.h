#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class AddInputGroupDialog;
}

class AddInputGroupWidget;

// Creates one named input group: the operator moves inputs from the available list to the
// chosen one; Ok writes the group file and is accepted only when the processor took it.
class AddInputGroupDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit AddInputGroupDialog(QWidget *parent = nullptr);
    AddInputGroupDialog(const QString &unused, QWidget *parent = nullptr);

    AddInputGroupWidget *groupWidget() const { return m_widget; }

private:
    AddInputGroupWidget *m_widget = nullptr;
};

class AddInputGroupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AddInputGroupWidget(QWidget *parent = nullptr);
    ~AddInputGroupWidget() override;

    Ui::AddInputGroupDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonAdd_clicked();
    void on_pushButtonRemove_clicked();
    void on_pushButtonAddAll_clicked();
    void on_pushButtonRemoveAll_clicked();

private:
    Ui::AddInputGroupDialog *m_ui;
};
