#include "EditWindowAttributWidget.h"

#include "UINodeAttrControl.h"
#include "ui_EditWindowAttributWidget.h"

EditWindowAttributWidget::EditWindowAttributWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::EditWindowAttributWidget)
{
    m_ui->setupUi(this);
}

EditWindowAttributWidget::~EditWindowAttributWidget()
{
    delete m_ui;
}

void EditWindowAttributWidget::setCurrentAttrNode(NDNodeBase *node)
{
    if (m_panel) {
        // An editor of the old panel may be the one whose edit led here: it goes later.
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = UINodeAttrControl::createNodeWidget(node);
    if (m_panel)
        m_ui->verticalLayout_main->insertWidget(0, m_panel, 0);
}
