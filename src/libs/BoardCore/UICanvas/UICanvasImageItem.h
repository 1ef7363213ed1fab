#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

#include <QPixmap>
#include <QString>

class NDStringAttribute;

// A picture placed on the canvas. Its file is the node attribute "imagePath" (group
// "Image Attribute") with a browse button; a readable picture sizes the item and locks its
// aspect ratio.
class BOARDCORE_EXPORT UICanvasImageItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasImageItem(QGraphicsItem *parent = nullptr);
    ~UICanvasImageItem() override;

    void setImage(const QString &path);
    QPixmap image() const { return m_pixmap; }

    // The browse function of "imagePath": true with `path` set when a file was chosen.
    bool showFileBrowseDialo(QString &path);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void onAttributeValueChanged(QVariant value);

private:
    NDStringAttribute *m_pPathAttr = nullptr;
    QPixmap m_pixmap;
};
