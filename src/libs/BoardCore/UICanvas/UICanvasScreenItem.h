#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

#include "define.h"

#include <QPixmap>

// One output screen of a wall: a cell of a screen group driven by one output port.
class BOARDCORE_EXPORT UICanvasScreenItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    enum { Type = UserType + 3 };

    explicit UICanvasScreenItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }

    void setScreenMapInfo(const NET_SDK::_SCREEN_MAP_INFO &info);
    NET_SDK::_SCREEN_MAP_INFO getScreenMapInfo();

    void setResourceLimited(bool limited);
    bool isResourceLimited() const { return m_bLimited; }

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const;

    void setRowCount(int rows);
    int rowCount() const { return m_nRowCount; }
    void setColumnCount(int columns);
    int columnCount() const { return m_nColumnCount; }

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    NET_SDK::_SCREEN_MAP_INFO m_screenMapInfo{-1, -1, -1, 0, 0, 1920, 1080, 1.0};
    bool m_bLimited = false;
    QPixmap m_pixmap;
    int m_nRowCount = 1;
    int m_nColumnCount = 1;
};
