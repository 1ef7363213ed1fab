/*
 * Binds the shared timing editor to one input port. setIndex() names the port and the inherited
 * Import() loads its file; the Ok slot then rewrites that file with Export() and hands its path to
 * UploadManager.
 */
#include "DetailedEdidWidget.h"

#include "Common/MessageBoxDialog.h"
#include "UploadManager.h"
#include "ui_DetailedEdidWidget.h"

#include <QDebug>

DetailedEdidWidget::DetailedEdidWidget(QWidget *parent)
    : DetailedTimingPanel(1, parent)
    , m_ui(new Ui::DetailedEdidWidget)
{
    m_ui->setupUi(this);
    // initConfig() comes last: filling the timing list triggers refresh(), which needs the bound
    // form and calls updateButtons() of this class.
    bindForm(m_ui);
    initData();
    initUi();
    initConnect();
    initConfig();
}

DetailedEdidWidget::~DetailedEdidWidget()
{
    delete m_ui;
}

void DetailedEdidWidget::initUi()
{
}

void DetailedEdidWidget::initConnect()
{
}

void DetailedEdidWidget::setIndex(int port)
{
    m_targetIndex = port;
}

void DetailedEdidWidget::updateButtons(bool valid)
{
    // Nothing to export or send until an import gave the panel an EDID of its own.
    m_ui->pushButtonExport->setEnabled(isLoaded());
    m_ui->pushButtonOk->setEnabled(valid && isLoaded());
}

void DetailedEdidWidget::on_pushButtonOk_clicked()
{
    // Export() has already told the operator about an invalid timing or a failed write, so no
    // second box is shown.
    if (!Export())
        return;
    if (m_targetIndex < 0) {
        qWarning() << "No input port chosen for the EDID";
        MessageBoxDialog::error(nullptr, tr("EDID更新失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (UploadManager::getInstance()->uploadEdid(m_targetIndex, filePath()))
        MessageBoxDialog::success(nullptr, tr("EDID更新成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::error(nullptr, tr("EDID更新失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
