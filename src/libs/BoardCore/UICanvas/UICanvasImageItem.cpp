/*
 * Shows a picture file as a canvas item and keeps it in step with a path attribute on the item's
 * node. A path from the browse button or an edit arrives through valueChanged and ends in
 * setImage(), which loads the file, takes over its size and locks its ratio. Painting then
 * stretches the picture to the item's current rectangle.
 */
#include "UICanvasImageItem.h"

#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"

#include <QFileDialog>
#include <QImage>
#include <QPainter>

UICanvasImageItem::UICanvasImageItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    NDAttributeGroup *group = m_pNode->addAttributeGroup(QStringLiteral("Image Attribute"), tr("Image Attribute"));
    m_pPathAttr = new NDStringAttribute(m_pNode);
    m_pPathAttr->setDisplayName(tr("Image Path: "));
    m_pPathAttr->setName(QStringLiteral("imagePath"));
    m_pPathAttr->setValue(QVariant(QString()), false);
    m_pPathAttr->setShowButton(true);
    m_pPathAttr->setButtonString(tr("Browse"));
    m_pPathAttr->setButtonFunction([this](QString &path) { return showFileBrowseDialo(path); });
    m_pNode->addAttribute(group, m_pPathAttr);
    connect(m_pPathAttr, &NDAttributeBase::valueChanged, this, &UICanvasImageItem::onAttributeValueChanged);

    // If this file cannot be read, the item starts without a picture and keeps the size set by the
    // base class.
    setImage(QStringLiteral("./t3.jpg"));
}

UICanvasImageItem::~UICanvasImageItem() = default;

void UICanvasImageItem::setImage(const QString &path)
{
    // An unreadable file leaves a null pixmap: nothing is painted, while size, ratio and path
    // attribute stay as they were.
    m_pixmap = QPixmap::fromImage(QImage(path));
    if (!m_pixmap.isNull()) {
        // Must precede the new m_size, because the bounding rectangle is computed from it.
        prepareGeometryChange();
        m_size = m_pixmap.size();
        setItemResizeable(true);
        setItemResizeRatio(true, double(m_pixmap.width()) / m_pixmap.height());
        // The slot is detached while the path is written, since it would call setImage() again.
        disconnect(m_pPathAttr, &NDAttributeBase::valueChanged, this, &UICanvasImageItem::onAttributeValueChanged);
        m_pPathAttr->setValue(QVariant(path), false);
        connect(m_pPathAttr, &NDAttributeBase::valueChanged, this, &UICanvasImageItem::onAttributeValueChanged);
    }
    update();
}

bool UICanvasImageItem::showFileBrowseDialo(QString &path)
{
    const QString chosen = QFileDialog::getOpenFileName(nullptr, tr("Open Image File"), QStringLiteral("./"),
                                                        tr("Image Files (*.bmp *.png *.jpg)"));
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

void UICanvasImageItem::onAttributeValueChanged(QVariant value)
{
    setImage(value.toString());
}

void UICanvasImageItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_pixmap.isNull())
        return;
    const QRectF r = getCustomRect();
    painter->save();
    painter->drawPixmap(QRect(int(r.x()), int(r.y()), int(r.width()), int(r.height())), m_pixmap);
    painter->restore();
}
