#pragma once

#include <QWidget>

namespace Ui {
class EdidManageWidget;
}

// The settings page of the processor's two custom EDID slots (matrix mode): each slot's name,
// and an edit that opens the slot's EDID in the resolution dialog, sends the edited EDID into the
// slot, keeps a copy of it as the device file "Edid<slot>.dat" for the next edit and renames the slot.
class EdidManageWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSlots = 2;

    explicit EdidManageWidget(QWidget *parent = nullptr);
    ~EdidManageWidget() override;

    void refreshEdid();
    // The working file the edit goes through: "edid.bin" in the board link's temporary folder.
    static QString workingFile();

    Ui::EdidManageWidget *ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void pushButtonEdid_clicked(int index);

private:
    void initData();
    void initUi();
    void initConnect();
    void initConfig();
    // Writes the slot's stored copy, or the built-in EDID, into the working file.
    bool prepareWorkingFile(int index, const QString &path);

    Ui::EdidManageWidget *m_ui;
};
