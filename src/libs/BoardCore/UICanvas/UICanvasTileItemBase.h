#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

class NDAttributeBase;
class NDBoolAttribute;
class NDColorAttribute;
class QDataStream;

// The common part of the screen tile and the virtual screen: both accept drops and only the
// left button, start neither resizable nor movable, keep fixed paint settings of their own
// (not in the node, so neither the property panel nor the stored JSON shows them) and keep
// their x position and width even.
class BOARDCORE_EXPORT UICanvasTileItemBase : public UICanvasItemBase
{
    Q_OBJECT

public:
    ~UICanvasTileItemBase() override;

    // Sets the size directly, without the size attributes and without an undo step. The
    // QSize form stays the base's (through the attributes).
    using UICanvasItemBase::setSize;
    void setSize(int width, int height);

protected:
    explicit UICanvasTileItemBase(QGraphicsItem *parent);

    // The frame's pen (outline width times scale, so given in screen pixels for scale =
    // 1 / zoom) and brush from the paint settings.
    void setFramePenAndBrush(QPainter *painter, double scale) const;
    int outlineWidth() const;
    // Writes the paint settings that the frame's pen and brush come from.
    void writeFrameKey(QDataStream &out) const;
    // A solid white copy of the current pen and the painter's font shrunk by the zoom, for
    // the painted texts.
    static void setLabelPenAndFont(QPainter *painter, double zoom);
    // The row kinds that are highlighted while hovering: "input", "output" and "ipc".
    static bool isSourceKind(const QString &kind);

private slots:
    void onRoundValueChanged(QVariant value);
    void onValueChanged();

private:
    void initAttribute();
    // Turns an odd x or width into the even value below it.
    void makeEven(NDAttributeBase *attribute, const QVariant &value);

    NDBoolAttribute *m_pRoundedAttr = nullptr;
    NDBoolAttribute *m_pFillFlagAttr = nullptr;
    NDColorAttribute *m_pFillColorAttr = nullptr;
    NDBoolAttribute *m_pOutlineAttr = nullptr;
    NDIntAttribute *m_pOutlineWidthAttr = nullptr;
    NDColorAttribute *m_pOutlineColorAttr = nullptr;
};
