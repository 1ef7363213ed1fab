/*
 * Assembles the page from three tab widgets, which are created as its children and so are
 * destroyed by Qt; the destructor frees only the Ui object.
 */
#include "DecoderManageWidget.h"

#include "DecoderControlWidget.h"
#include "DecoderNetWorkWidget.h"
#include "VideoSourceManageWidget.h"
#include "ui_DecoderManageWidget.h"

#include <TinyTabWidget.h>

DecoderManageWidget::DecoderManageWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::DecoderManageWidget)
{
    // Must run first: decoderTinyTabWidget, which takes the tabs below, exists only after it.
    m_ui->setupUi(this);
    m_control = new DecoderControlWidget(this);
    m_videoSource = new VideoSourceManageWidget(this);
    m_netWork = new DecoderNetWorkWidget(this);
    m_ui->decoderTinyTabWidget->addTab(m_control, tr("解码控制"));
    m_ui->decoderTinyTabWidget->addTab(m_videoSource, tr("视频源管理"));
    m_ui->decoderTinyTabWidget->addTab(m_netWork, tr("网络设置"));
    m_ui->decoderTinyTabWidget->setTabPosition(QCanpool::TinyTabWidget::NorthWide);
}

DecoderManageWidget::~DecoderManageWidget()
{
    delete m_ui;
}
