#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class SceneRenameDialog;
}

class SceneRenameWidget;

// Asks for a new name of a scene; the same name rule as the save dialog.
class SceneRenameDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit SceneRenameDialog(QWidget *parent = nullptr);

    // The 0-based scene index; the title shows its number.
    void setIndex(int index);
    int getIndex() const { return m_index; }
    void setText(const QString &text);
    // The name as typed, not trimmed.
    QString getText() const;

    SceneRenameWidget *renameWidget() const { return m_widget; }

private:
    SceneRenameWidget *m_widget = nullptr;
    int m_index = -1;
};

class SceneRenameWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneRenameWidget(QWidget *parent = nullptr);
    ~SceneRenameWidget() override;

    Ui::SceneRenameDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_lineEdit_textChanged(const QString &text);

private:
    Ui::SceneRenameDialog *m_ui;
};
