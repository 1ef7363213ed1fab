#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class SceneSaveDialog;
}

class QLineEdit;
class SceneSaveWidget;

// Asks for the number (1 to 128) and the name under which the wall is saved as a scene.
// Choosing the number of a scene the processor holds fills in its name; Ok on such a number
// asks before that scene is overwritten.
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

    // The name rule of scene names: the text loses characters from its end until it keeps
    // to 32 bytes, and a name of white space only is refused with an error box (the field
    // then has the focus).
    static void limitName(QLineEdit *edit, const QString &text);
    static bool checkName(QWidget *parent, QLineEdit *edit);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_lineEdit_textChanged(const QString &text);
    void on_spinBox_valueChanged(int value);

private:
    Ui::SceneSaveDialog *m_ui;
};
