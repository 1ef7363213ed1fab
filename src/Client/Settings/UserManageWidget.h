#pragma once

#include <QWidget>

namespace Ui {
class UserManageWidget;
}

// The User Management page: the operator accounts with their validity and comment, and per row
// Edit, Change Password and Delete. The administrator (index 0) sees every account; any other
// operator sees only their own and cannot add. Every accepted change writes the whole account
// list to the processor; the table is rebuilt from the account manager on every show.
class UserManageWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxRows = 12;

    explicit UserManageWidget(QWidget *parent = nullptr);
    ~UserManageWidget() override;

    void refresh();

    Ui::UserManageWidget *ui() const { return m_ui; }

public slots:
    // The argument is the account index, not the table row.
    void pushButtonEdit_clicked(int index);
    void pushButtonChangePassword_clicked(int index);
    void pushButtonDelete_clicked(int index);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonAdd_clicked();
    void on_tableWidget_cellEntered(int row, int column);

private:
    void initUi();
    QWidget *operationCell(int row, int index, bool own);

    Ui::UserManageWidget *m_ui;
};
