#pragma once

#include "qcanpool_export.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <QMenu>

namespace QCanpool {

// One mode of a mode-based main window: a display name, an icon and optionally a menu.
class QCANPOOL_EXPORT FancyMode : public QObject
{
    Q_OBJECT

public:
    explicit FancyMode(QObject *parent = nullptr);
    ~FancyMode() override;

    void setName(const QString &name);
    QString name() const { return m_name; }
    void setIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }
    // The menu is not owned; it is forgotten when it is deleted.
    void setMenu(QMenu *menu);
    QMenu *menu() const { return m_menu; }

signals:
    void changed();

private:
    QString m_name;
    QIcon m_icon;
    QPointer<QMenu> m_menu;
};

} // namespace QCanpool
