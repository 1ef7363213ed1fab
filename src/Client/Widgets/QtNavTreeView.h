#pragma once

#include <QColor>
#include <QMap>
#include <QTreeView>

class QStandardItem;
class QStandardItemModel;

// Navigation tree of QStandardItems painted by QtNavTreeDelegate, each row with an
// optional badge text looked up by the item's text.
class QtNavTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit QtNavTreeView(QWidget *parent = nullptr);

    QStandardItemModel *standardModel() const { return m_model; }

    // Appends an item as the last child of parent, or as a new top-level row without one.
    QStandardItem *addItem(const QString &text, QStandardItem *parent);
    // Appends an item under every item whose text is parentText; adds nothing when none is.
    void addItem(const QString &text, const QString &parentText);
    void setItemInfo(const QString &text, const QString &info);
    QString infoStr(const QModelIndex &index) const;

    QColor normalBackColor() const { return m_normalBackColor; }
    QColor hoverBackColor() const { return m_hoverBackColor; }
    QColor selectedBackColor() const { return m_selectedBackColor; }
    QColor normalTextColor() const { return m_normalTextColor; }
    QColor hoverTextColor() const { return m_hoverTextColor; }
    QColor selectedTextColor() const { return m_selectedTextColor; }

private:
    void collectItems(QStandardItem *parent, const QString &text, QList<QStandardItem *> &found) const;

    QStandardItemModel *m_model;
    QMap<QString, QString> m_infos;
    QColor m_normalBackColor {QStringLiteral("#31495A")};
    QColor m_hoverBackColor {QStringLiteral("#77D8C4")};
    QColor m_selectedBackColor {QStringLiteral("#18BD9B")};
    QColor m_normalTextColor {QStringLiteral("#F0F0F0")};
    QColor m_hoverTextColor {QStringLiteral("#000000")};
    QColor m_selectedTextColor {QStringLiteral("#F0F0F0")};
};
