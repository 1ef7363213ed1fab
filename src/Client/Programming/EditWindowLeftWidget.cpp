/*
 * Loads the panel's form, records the panel as the current instance and hands out the form's three
 * lists, so that callers reach them without knowing the layout.
 */
#include "EditWindowLeftWidget.h"

#include "InputSignalWidget.h"
#include "PollingListWidget.h"
#include "SceneListWidget.h"
#include "ui_EditWindowLeftWidget.h"

EditWindowLeftWidget *EditWindowLeftWidget::m_instance = nullptr;

EditWindowLeftWidget::EditWindowLeftWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::EditWindowLeftWidget)
{
    m_ui->setupUi(this);
    m_ui->toolBox->layout()->setSpacing(0);
    m_instance = this;
}

EditWindowLeftWidget::~EditWindowLeftWidget()
{
    // A newer panel may hold the pointer by now, and clearing it regardless would hide that one.
    // After this, getInstance() can return null.
    if (m_instance == this)
        m_instance = nullptr;
    delete m_ui;
}

EditWindowLeftWidget *EditWindowLeftWidget::getInstance()
{
    return m_instance;
}

QVariantHash EditWindowLeftWidget::getSelectSignal() const
{
    return m_ui->InputList->getSelectSignal();
}

InputSignalWidget *EditWindowLeftWidget::inputList() const
{
    return m_ui->InputList;
}

SceneListWidget *EditWindowLeftWidget::sceneList() const
{
    return m_ui->SceneList;
}

PollingListWidget *EditWindowLeftWidget::pollingList() const
{
    return m_ui->PollingList;
}
