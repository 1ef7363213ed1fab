#pragma once

#include <FancyMode.h>

#include <memory>

class QMenu;

// The "Tools" mode of a mode-based main window, with a menu of four actions that do nothing.
class MenuMode : public QCanpool::FancyMode
{
    Q_OBJECT

public:
    explicit MenuMode(QWidget *parent = nullptr);
    ~MenuMode() override;

private:
    // A menu has no QObject parent here (the mode's parent may be no widget), so the mode
    // owns it.
    std::unique_ptr<QMenu> m_menu;
};
