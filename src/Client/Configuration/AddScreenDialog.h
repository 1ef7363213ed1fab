#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class AddScreenDialog;
}

class AddScreenWidget;

// The form of a new screen group: its name, LCD or LED screens, rows and columns, the edge gaps
// and the screens' resolution. It only collects and checks the values; the Configuration page
// creates the group.
class AddScreenDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit AddScreenDialog(QWidget *parent = nullptr);
    AddScreenDialog(const QString &name, QWidget *parent);

    // The name, trimmed.
    QString screenName() const;
    bool isLCD() const;
    bool isLED() const;
    int screenRow() const;
    int screenCol() const;
    int screenEdgeHorizontal() const;
    int screenEdgeVertical() const;
    // The chosen resolution's index (0 when none is chosen), and its name.
    int screenResolutionIndex() const;
    QString screenResolutionName() const;

    // The group index the dialog is for; kept only.
    void setIndex(int index) { m_index = index; }
    int getIndex() const { return m_index; }

    AddScreenWidget *screenWidget() const { return m_widget; }

private:
    AddScreenWidget *m_widget = nullptr;
    int m_index = 0;
};

class AddScreenWidget : public QWidget
{
    Q_OBJECT

public:
    // Screens a new group may have at most (rows x columns).
    static constexpr int kMaxScreens = 40;

    explicit AddScreenWidget(QWidget *parent = nullptr);
    ~AddScreenWidget() override;

    Ui::AddScreenDialog *ui() const { return m_ui; }

signals:
    void pushButtonOk_clicked();
    void pushButtonCancel_clicked();

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_lineEditScreenName_textChanged(const QString &text);
    void on_spinBoxRow_valueChanged(int value);
    void on_spinBoxCol_valueChanged(int value);
    void on_radioButtonLCD_clicked();
    void on_radioButtonLED_clicked();

private:
    Ui::AddScreenDialog *m_ui;
};
