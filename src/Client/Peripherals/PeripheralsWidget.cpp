/*
 * Shows one of two pages in a stacked widget, building each on the first click of its button and
 * reusing it afterwards.
 */
#include "PeripheralsWidget.h"

#include "ControlProcessorWidget.h"
#include "ScreenControlWidget.h"
#include "ui_PeripheralsWidget.h"

PeripheralsWidget::PeripheralsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::PeripheralsWidget)
{
    m_ui->setupUi(this);
}

PeripheralsWidget::~PeripheralsWidget()
{
    delete m_ui;
}

void PeripheralsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Going through the button instead of calling the slot lets a checkable button show its state
    // too. The first page is therefore built on the first showing, not in the constructor.
    m_ui->pushButton_1->click();
}

void PeripheralsWidget::on_pushButton_1_clicked()
{
    if (!m_screenControlWidget) {
        m_screenControlWidget = new ScreenControlWidget(this);
        m_ui->stackedWidget->addWidget(m_screenControlWidget);
    }
    m_ui->stackedWidget->setCurrentWidget(m_screenControlWidget);
}

void PeripheralsWidget::on_pushButton_2_clicked()
{
    if (!m_controlProcessorWidget) {
        m_controlProcessorWidget = new ControlProcessorWidget(this);
        m_ui->stackedWidget->addWidget(m_controlProcessorWidget);
    }
    m_ui->stackedWidget->setCurrentWidget(m_controlProcessorWidget);
}
