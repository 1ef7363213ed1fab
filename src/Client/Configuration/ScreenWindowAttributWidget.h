#pragma once

#include "define.h"

#include <QPointer>
#include <QWidget>

class NDNodeBase;
class QVBoxLayout;

namespace Ui {
class ScreenWindowAttributWidget;
}

// The shown screen group's panel on the Configuration page: name (renamed on the processor at
// once), LCD or LED screens, rows, columns, edge gaps and resolution, written into the page's
// record by Apply (the page then draws the wall again; nothing is sent before Save). Below, the
// property panel of the selected canvas item, through which LED screens are placed freely.
class ScreenWindowAttributWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenWindowAttributWidget(QWidget *parent = nullptr);
    ~ScreenWindowAttributWidget() override;

    // Binds the panel to the page's record (edited in place) and shows it; null only unbinds.
    void setCurrentScreenGroupInfo(NET_SDK::SCREEN_GROUP_INFO *group);
    // Shows the property panel of a canvas node (none for null).
    void setCurrentAttrNode(NDNodeBase *node);

    Ui::ScreenWindowAttributWidget *ui() const { return m_ui; }
    QWidget *propertyWidget() const { return m_propertyWidget; }

signals:
    // The processor took the record's new name.
    void rename();
    // The panel's values are in the record.
    void apply();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_lineEditScreenName_textChanged(const QString &text);
    void on_radioButtonLCD_clicked();
    void on_radioButtonLED_clicked();
    void on_spinBoxRow_valueChanged(int value);
    void on_spinBoxCol_valueChanged(int value);
    void on_pushButtonRename_clicked();
    void on_pushButtonApply_clicked();
    void on_spinBoxEdgeHorizontal_editingFinished();
    void on_spinBoxEdgeVertical_editingFinished();

private:
    void fillResolutions();
    // Screens the wall may have at most: the processor's output ports.
    static int maxScreens();

    Ui::ScreenWindowAttributWidget *m_ui;
    QPointer<QWidget> m_propertyWidget;
    QVBoxLayout *m_hostLayout = nullptr;
    NET_SDK::SCREEN_GROUP_INFO *m_screenGroupInfo = nullptr;
};
