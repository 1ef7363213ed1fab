#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

class NDBoolAttribute;
class NDColorAttribute;

// The common part of the free rectangle and ellipse: their outline and fill are node attributes
// (group "Item Attribute"), shown in the property panel, undoable and stored in the JSON. A
// subclass draws its shape into the prepared painter.
class BOARDCORE_EXPORT UICanvasShapeItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    ~UICanvasShapeItem() override;

    // Sets the size directly, without the size attributes and without an undo step. The
    // QSize form stays the base's (through the attributes).
    using UICanvasItemBase::setSize;
    void setSize(int width, int height);

protected:
    // The panel texts, translated by the subclass in its own context.
    struct AttributeTexts
    {
        QString group;
        QString rounded;
        QString fillFlag;
        QString fillColor;
        QString outline;
        QString outlineWidth;
        QString outlineColor;
    };

    UICanvasShapeItem(const AttributeTexts &texts, QGraphicsItem *parent);

    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Draws the shape into rect with the painter's pen and brush already set.
    virtual void drawShape(QPainter *painter, const QRectF &rect) = 0;

private slots:
    void onRoundValueChanged(QVariant value);
    void onValueChanged();

private:
    void initAttribute(const AttributeTexts &texts);

    NDBoolAttribute *m_pRoundedAttr = nullptr;
    NDBoolAttribute *m_pFillFlagAttr = nullptr;
    NDColorAttribute *m_pFillColorAttr = nullptr;
    NDBoolAttribute *m_pOutlineAttr = nullptr;
    NDIntAttribute *m_pOutlineWidthAttr = nullptr;
    NDColorAttribute *m_pOutlineColorAttr = nullptr;
};
