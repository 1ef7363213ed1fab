#pragma once

#include "boardcore_export.h"

#include <QItemSelection>
#include <QMetaObject>
#include <QPointer>
#include <QTreeView>

#include <memory>

class UICanvasItemManager;
class UINodeSortFilterProxyModel;
class UINodeTreeDelegate;
class UINodeTreeViewModel;

// Tree view of the item outline. Its selection and the canvas selection follow each other;
// Delete deletes the selected items.
class BOARDCORE_EXPORT UINodeTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit UINodeTreeView(QWidget *parent = nullptr);
    ~UINodeTreeView() override;

    void setFilterString(const QString &filter);
    void updateView();
    // Clears the tree's selection without passing the change on to the canvas.
    void clearSelectionQuietly();

    UINodeTreeViewModel *nodeModel() const { return m_pModel; }
    UINodeSortFilterProxyModel *proxyModel() const { return m_pProxyModel.get(); }

public slots:
    void onItemSelectedChanged();
    void onSelectionChanged(QItemSelection selected, QItemSelection deselected);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStringList selectedNames() const;
    void connectTreeSelection();
    void connectCanvasSelection();

    UINodeTreeViewModel *m_pModel = nullptr;
    UINodeTreeDelegate *m_pDelegate = nullptr;
    std::unique_ptr<UINodeSortFilterProxyModel> m_pProxyModel;
    QPointer<UICanvasItemManager> m_pManager;
    QMetaObject::Connection m_treeSelectionConnection;
    QMetaObject::Connection m_canvasSelectionConnection;
};
