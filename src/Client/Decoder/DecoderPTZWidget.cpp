/*
 * Passes each direction code of the PTZ pad on to the channel grid, and drops it while there is no
 * grid.
 */
#include "DecoderPTZWidget.h"

#include "DecoderControlWidget.h"
#include "ui_DecoderPTZWidget.h"

DecoderPTZWidget::DecoderPTZWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::DecoderPTZWidget)
{
    m_ui->setupUi(this);
}

DecoderPTZWidget::~DecoderPTZWidget()
{
    delete m_ui;
}

void DecoderPTZWidget::on_ptzWidget_Go_Diection(int value)
{
    if (DecoderControlWidget *grid = DecoderControlWidget::getInstance())
        grid->PtzControl(value);
}
