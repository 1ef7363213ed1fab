#pragma once

#include "qcanpool_export.h"

#include <QPixmap>
#include <QWidget>

namespace QCanpool {

// A clickable thumbnail of one skin picture; the selected one carries a frame and a tick.
class QCANPOOL_EXPORT SkinItem : public QWidget
{
    Q_OBJECT

public:
    explicit SkinItem(QWidget *parent = nullptr);
    explicit SkinItem(const QString &picture, QWidget *parent = nullptr);
    ~SkinItem() override;

    // Resource or file path of the picture; an unreadable path shows an empty thumbnail.
    void setPicture(const QString &picture);
    QString picture() const { return m_picture; }

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_picture;
    QPixmap m_pixmap;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace QCanpool
