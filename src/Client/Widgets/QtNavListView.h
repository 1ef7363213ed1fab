/*
 * Declares the list view as the single place where the list's look is configured: the view holds
 * colours and switches, and its delegate asks for them while painting. Callers fill it with
 * readData or setData and need not touch the model or the delegate.
 */
#pragma once

#include <QColor>
#include <QListView>

class QtNavListModel;
class QtNavListDelegate;

// Collapsible two-level navigation list; a double click on a group expands or
// collapses it.
class QtNavListView : public QListView
{
    Q_OBJECT

public:
    // Selects the mark drawn in front of groups that have items: plus and minus, or a triangle
    // that turns.
    enum IconStyle { IconPlusMinus = 0, IconTriangle = 1 };
    Q_ENUM(IconStyle)

    explicit QtNavListView(QWidget *parent = nullptr);

    QtNavListModel *navModel() const { return m_model; }
    QtNavListDelegate *navDelegate() const { return m_delegate; }

    bool infoVisible() const { return m_infoVisible; }
    bool lineVisible() const { return m_lineVisible; }
    bool iconBgcVisible() const { return m_iconBgcVisible; }
    IconStyle iconStyle() const { return m_iconStyle; }
    QColor lineColor() const { return m_lineColor; }
    QColor normalBackColor() const { return m_normalBackColor; }
    QColor selectedBackColor() const { return m_selectedBackColor; }
    QColor hoverBackColor() const { return m_hoverBackColor; }
    QColor normalTextColor() const { return m_normalTextColor; }
    QColor selectedTextColor() const { return m_selectedTextColor; }
    QColor hoverTextColor() const { return m_hoverTextColor; }

public slots:
    void readData(QString xmlFileName);
    void setData(QStringList listItem);
    void setInfoVisible(bool visible);
    void setLineVisible(bool visible);
    void setIconBgcVisible(bool visible);
    void setIconStyle(IconStyle style);
    void setLineColor(QColor color);
    // The three colours share a type, so a wrong order compiles unnoticed: selected comes before
    // hover here and in setTextColor.
    void setBackColor(QColor normalColor, QColor selectedColor, QColor hoverColor);
    void setTextColor(QColor normalColor, QColor selectedColor, QColor hoverColor);

private:
    void attachModel();

    // Created with this view as parent, so Qt's object tree deletes both and no destructor is
    // needed.
    QtNavListModel *m_model;
    QtNavListDelegate *m_delegate;
    bool m_infoVisible = true;
    bool m_lineVisible = true;
    // Chooses where the branch mark gets its colour: from the back colours when true, from the
    // text colour of the row when false. No background is drawn behind the mark.
    bool m_iconBgcVisible = true;
    IconStyle m_iconStyle = IconPlusMinus;
    QColor m_lineColor {214, 216, 224};
    QColor m_normalBackColor {239, 241, 250};
    QColor m_selectedBackColor {133, 153, 216};
    QColor m_hoverBackColor {209, 216, 240};
    QColor m_normalTextColor {58, 58, 58};
    QColor m_selectedTextColor {Qt::white};
    QColor m_hoverTextColor {59, 59, 59};
};
