#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

class NDBoolAttribute;
class NDColorAttribute;

// A free rectangle drawn on the canvas. Its outline and fill are node attributes (group
// "Item Attribute"): shown in the property panel, undoable and stored in its JSON.
class BOARDCORE_EXPORT UICanvasRectItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasRectItem(QGraphicsItem *parent = nullptr);
    ~UICanvasRectItem() override;

    // Sets the size directly, without the size attributes and without an undo step. The
    // QSize form stays the base's (through the attributes).
    using UICanvasItemBase::setSize;
    void setSize(int width, int height);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private slots:
    void onRoundValueChanged(QVariant value);
    void onValueChanged();

private:
    void initAttribute();

    NDBoolAttribute *m_pRoundedAttr = nullptr;
    NDBoolAttribute *m_pFillFlagAttr = nullptr;
    NDColorAttribute *m_pFillColorAttr = nullptr;
    NDBoolAttribute *m_pOutlineAttr = nullptr;
    NDIntAttribute *m_pOutlineWidthAttr = nullptr;
    NDColorAttribute *m_pOutlineColorAttr = nullptr;
};
