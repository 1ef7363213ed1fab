#pragma once

#include <QWidget>

namespace Ui {
class ResetWidget;
}

// Factory reset and reboot of the connected processor. A factory reset also wipes the Client's
// local data and scene folders and its settings and restarts the Client; a reboot restarts the
// processor (and the media board of an advanced control card) and brings the login back.
class ResetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ResetWidget(QWidget *parent = nullptr);
    ~ResetWidget() override;

    // Removes the folder `name` of the Client's local folder with everything in it. Only a real
    // folder is removed: a symbolic link in its place is left as it is, and links inside it are
    // removed without following them.
    static void removeLocalFolder(const QString &name);
    // Empties the settings store (it then holds only an empty "skin") and forgets the remembered
    // login password.
    static void clearSettings();

    Ui::ResetWidget *ui() const { return m_ui; }

private slots:
    void on_pushButtonRestoreFactory_clicked();
    void on_pushButtonReboot_clicked();

private:
    Ui::ResetWidget *m_ui;
};
