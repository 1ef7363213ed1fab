/*
 * Frames the clip editor in a dialog and passes the input and clip indexes on to it. Both must be
 * set before the dialog is shown, because showEvent() builds the title from them.
 */
#include "AddInputClipDialog.h"

#include "AddInputClipWidget.h"
#include "ProcLinkManage.h"

#include <QShowEvent>

AddInputClipDialog::AddInputClipDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(840, 630);
    setWindowTitle(tr("输入裁剪"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new AddInputClipWidget(this);
    setCentralWidget(m_widget);
}

AddInputClipDialog::AddInputClipDialog(const QString &text, QWidget *parent)
    : AddInputClipDialog(parent)
{
    Q_UNUSED(text)
}

void AddInputClipDialog::setIndexCard(int index)
{
    m_widget->setIndexCard(index);
}

void AddInputClipDialog::setIndexClip(int index)
{
    m_widget->setIndexClip(index);
}

void AddInputClipDialog::showEvent(QShowEvent *event)
{
    NET_SDK::CARD_PORT_INFO port = ProcLinkManage::getInstance()->getInputCardPortInfo(m_widget->getIndexCard());
    // Clip indexes count from 0 and the title from 1, so clip 0 is shown as 1.
    setWindowTitle(QStringLiteral("%1-%2-%3").arg(port.displayName(), tr("裁剪")).arg(m_widget->getIndexClip() + 1));
    QCanpool::FancyDialog::showEvent(event);
}
