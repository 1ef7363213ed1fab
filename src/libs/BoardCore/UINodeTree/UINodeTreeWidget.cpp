/*
 * Stacks a search bar above the outline tree and passes each change of the search text on to the
 * tree's filter, so the rows narrow while the user types.
 */
#include "UINodeTreeWidget.h"

#include "UINodeTreeView.h"

#include "CustomStyleConfig.h"
#include "UICustomLineEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

UINodeTreeWidget::UINodeTreeWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *bar = new QWidget(this);
    CustomStyleConfig::getInstance()->setCurrentStyle(bar, QStringLiteral("BottomLineWidget"), false);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->setSpacing(0);
    barLayout->addWidget(new QLabel(tr("Search Node:"), bar));
    m_pSearchLine = new UICustomLineEdit(bar);
    m_pSearchLine->setCloseButtonEnable(true);
    barLayout->addWidget(m_pSearchLine);
    layout->addWidget(bar);

    m_pTreeView = new UINodeTreeView(this);
    layout->addWidget(m_pTreeView);

    // Connected last, because the slot uses the tree without a null check.
    connect(m_pSearchLine, &UICustomLineEdit::currentTextChanged, this, &UINodeTreeWidget::onTextChanged);
}

void UINodeTreeWidget::onTextChanged(QString text)
{
    // An emptied search line passes an empty filter, which shows every row again.
    m_pTreeView->setFilterString(text);
}
