#pragma once

#include <QDialog>

namespace Ui {
class BackupRestoreWidget;
}

class BackupFile;

// The settings page that saves the connected processor's configuration into a backup file on
// this computer (export) and plays such a file back into a processor of the same model
// (import). The file is checked whole before the processor hears anything of it; it holds every
// account's password and is created readable by its owner only.
class BackupRestoreWidget : public QDialog
{
    Q_OBJECT

public:
    explicit BackupRestoreWidget(QWidget *parent = nullptr);
    ~BackupRestoreWidget() override;

    Ui::BackupRestoreWidget *ui() const { return m_ui; }

    // The data of a "{Qscene}" reply: the bytes behind the reply line, as many as it announces.
    static QByteArray replyBody(const QByteArray &reply);

protected:
    // A page on a tab, not a dialog of its own: Escape does not reject (hide) it.
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_pushButtonBrowse_clicked();
    void on_pushButtonExport_clicked();
    void on_pushButtonImport_clicked();

private:
    void initUi();
    // The cached state of the processor and the lists, read as the file holds them.
    bool collect(BackupFile &backup);
    // The file at `path` read and checked; false after the operator was told why not.
    bool load(const QString &path, BackupFile &backup);
    void restore(const BackupFile &backup);
    void refuse(const QString &text, bool focus);

    Ui::BackupRestoreWidget *m_ui;
};
