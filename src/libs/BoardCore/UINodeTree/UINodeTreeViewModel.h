/*
 * Declares the source model behind the outline's proxy. Rows come and go only through
 * updateAllNodes() and the slots for added and deleted nodes, while setData() merely renames a
 * canvas row. Indexes point at nodes this model owns, so they must not be kept across a reset.
 */
#pragma once

#include "UICanvasItemManager.h"
#include "boardcore_export.h"

#include <QAbstractItemModel>
#include <QPointer>

class UINodeItem;
class UINodeTreeView;

// Outline of one canvas: the root "CanvasNode", one group per item type (2 to 9) and one row
// per item announced by the canvas's item manager after the model was built.
class BOARDCORE_EXPORT UINodeTreeViewModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit UINodeTreeViewModel(QObject *parent = nullptr);
    ~UINodeTreeViewModel() override;

    void updateAllNodes();
    void setCurrentTreeView(UINodeTreeView *view);
    void refresh();
    // Returns an index of this model, not of the proxy.
    QModelIndex getIndexByName(const QString &name) const;
    // Null when there was no current manager at construction or it has since been destroyed.
    UICanvasItemManager *canvasManager() const { return m_pManager.data(); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    void onAddedNodeItem(int nodeType, QString name);
    void onDeleteNodeItem(int nodeType, QString name);
    void onChangeNodeItemName(int nodeType, QString srcName, QString destName);

private:
    UINodeItem *groupNode(int nodeType) const;
    UINodeItem *nodeOf(const QModelIndex &index) const;
    void afterStructureChange();

    QPointer<UICanvasItemManager> m_pManager;
    // Owned. Set in the constructor and replaced by updateAllNodes().
    UINodeItem *m_pRootNode = nullptr;
    // Set by the view after construction; while null, structure changes reset the model directly.
    QPointer<UINodeTreeView> m_pTreeView;
};
