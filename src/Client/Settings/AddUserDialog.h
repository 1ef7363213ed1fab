#pragma once

#include "define.h"

#include <FancyDialog.h>

#include <QWidget>

#include <array>

namespace Ui {
class AddUserDialog;
}

class AddUserWidget;
class QTreeWidgetItem;

// Frame of the account form: "New User" for a new account, "Edit User" for an existing one.
// Whatever ends the dialog, the password it was given leaves the form with it.
class AddUserDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit AddUserDialog(QWidget *parent = nullptr);

    // -1: a new account; otherwise the index of the account to edit.
    void setIndex(int index);
    AddUserWidget *addUserWidget() const { return m_widget; }

    void done(int result) override;

private:
    AddUserWidget *m_widget = nullptr;
};

// The account form: name, password (new accounts only), comment, validity and the tree of the
// fifteen rights, whose ticks cascade down to the children and up to the parents. Ok writes the
// whole account list to the processor and accepts the frame; a failed write keeps it open.
class AddUserWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AddUserWidget(QWidget *parent = nullptr);
    ~AddUserWidget() override;

    void setIndex(int index);
    // The tree item of right `flag` (1 to 15); "EDID Management" exists outside the tree in
    // splicing mode.
    QTreeWidgetItem *item(int flag) const;
    // Drops the password from the form and from the record it holds.
    void forget();

    Ui::AddUserDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_treeWidget_itemChanged(QTreeWidgetItem *item, int column);

private:
    void initUi();
    void buildTree();
    void deleteDetachedItems();
    void updateParentItem(QTreeWidgetItem *item);
    bool isOwnAccount() const;

    Ui::AddUserDialog *m_ui;
    NET_SDK::USER_INFO m_record;
    std::array<QTreeWidgetItem *, 16> m_items {}; // by flag; [0] unused
};
