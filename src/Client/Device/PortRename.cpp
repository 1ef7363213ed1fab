/*
 * Checks the typed name, has the processor rename the port, and updates the caller's record once
 * that has succeeded.
 */
#include "PortRename.h"

#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"

#include <QCoreApplication>
#include <QLineEdit>

bool renamePort(QLineEdit *edit, NET_SDK::CARD_PORT_INFO &port)
{
    const QString name = edit->text().trimmed();
    if (name.isEmpty()) {
        MessageBoxDialog::error(nullptr, QCoreApplication::translate("PortRename", "The name cannot be empty!"),
                                __FILE__, __LINE__, Q_FUNC_INFO);
        edit->setFocus();
        return false;
    }
    // The new name goes into a copy, so a refusal leaves the caller's port with the name it had.
    NET_SDK::CARD_PORT_INFO renamed = port;
    renamed.name = name;
    if (!ProcLinkManage::getInstance()->reNameCardPort(renamed, name)) {
        MessageBoxDialog::error(nullptr, QCoreApplication::translate("PortRename", "Failed to modify the name!"),
                                __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    port = renamed;
    return true;
}
