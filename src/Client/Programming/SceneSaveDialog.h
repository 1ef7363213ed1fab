#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class SceneSaveDialog;
}

class SceneSaveWidget;

// Asks for the number (1 to 128) and the name under which the wall is saved as a scene.
// Choosing the number of a scene the processor holds fills in its name.
class SceneSaveDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit SceneSaveDialog(QWidget *parent = nullptr);

    // The 0-based scene index (shown as index + 1).
    void setIndex(int index);
    int getIndex() const;
    // The name as typed, not trimmed.
    QString getText() const;

    SceneSaveWidget *saveWidget() const { return m_widget; }

private:
    SceneSaveWidget *m_widget = nullptr;
};

class SceneSaveWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneSaveWidget(QWidget *parent = nullptr);
    ~SceneSaveWidget() override;

    // Longest name the processor keeps, in UTF-8 bytes.
    static constexpr int kMaxNameBytes = 32;

    Ui::SceneSaveDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_lineEdit_textChanged(const QString &text);
    void on_spinBox_valueChanged(int value);

private:
    Ui::SceneSaveDialog *m_ui;
};
