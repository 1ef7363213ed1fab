#pragma once

#include <QWidget>

class ControlProcessorWidget;
class ScreenControlWidget;

namespace Ui {
class PeripheralsWidget;
}

// The Peripherals tab: two navigation buttons and a stack with the display-wall power page and
// the central-control panel. Each page is built the first time its button is used and kept; every
// showing of the tab starts on the display-wall power page.
class PeripheralsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PeripheralsWidget(QWidget *parent = nullptr);
    ~PeripheralsWidget() override;

    Ui::PeripheralsWidget *ui() const { return m_ui; }
    ScreenControlWidget *screenControlWidget() const { return m_screenControlWidget; }
    ControlProcessorWidget *controlProcessorWidget() const { return m_controlProcessorWidget; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_1_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::PeripheralsWidget *m_ui;
    ScreenControlWidget *m_screenControlWidget = nullptr;
    ControlProcessorWidget *m_controlProcessorWidget = nullptr;
};
