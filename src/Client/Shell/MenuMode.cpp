/*
 * Gives the mode its name, icon and menu in the constructor; the menu's actions are connected to
 * nothing.
 */
#include "MenuMode.h"

#include "Common/ShellResources.h"

#include <QMenu>

MenuMode::MenuMode(QWidget *parent)
    : QCanpool::FancyMode(parent)
    , m_menu(std::make_unique<QMenu>())
{
    initShellResources();
    setObjectName(QStringLiteral("MenuMode"));
    setName(tr("Tools"));
    setIcon(QIcon(QStringLiteral(":/mode/menu")));

    m_menu->addAction(tr("Action1"));
    m_menu->addAction(tr("Action2"));
    m_menu->addAction(tr("Action3"));
    m_menu->addAction(tr("Action4"));
    m_menu->setToolTip(tr("qcanpool menu mode"));
    setMenu(m_menu.get());
}

// Defined here because the unique_ptr needs the complete QMenu to delete it.
MenuMode::~MenuMode() = default;
