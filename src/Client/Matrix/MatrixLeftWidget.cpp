/*
 * Holds the three panels of the matrix page and gives access to them through one process-wide
 * pointer. The panels are created by setupUi(); the accessors only pass them on, and the current
 * source is asked from the input tree at each call.
 */
#include "MatrixLeftWidget.h"

#include "MatrixInputWidget.h"
#include "MatrixPollingWidget.h"
#include "MatrixSceneWidget.h"
#include "ui_MatrixLeftWidget.h"

MatrixLeftWidget *MatrixLeftWidget::m_instance = nullptr;

MatrixLeftWidget::MatrixLeftWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MatrixLeftWidget)
{
    m_ui->setupUi(this);
    m_ui->toolBox->layout()->setSpacing(0);
    m_instance = this;
}

MatrixLeftWidget::~MatrixLeftWidget()
{
    // A newer instance may have replaced this one; its pointer must then survive.
    if (m_instance == this)
        m_instance = nullptr;
    delete m_ui;
}

MatrixLeftWidget *MatrixLeftWidget::getInstance()
{
    // Null before the first instance is built and after the registered one is destroyed, so
    // callers check it.
    return m_instance;
}

QVariantHash MatrixLeftWidget::getSelectSignal() const
{
    return m_ui->InputList->getSelectSignal();
}

MatrixInputWidget *MatrixLeftWidget::inputList() const
{
    return m_ui->InputList;
}

MatrixSceneWidget *MatrixLeftWidget::sceneList() const
{
    return m_ui->SceneList;
}

MatrixPollingWidget *MatrixLeftWidget::pollingList() const
{
    return m_ui->PollingList;
}
