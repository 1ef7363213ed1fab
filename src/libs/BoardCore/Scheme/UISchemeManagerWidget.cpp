#include "UISchemeManagerWidget.h"

#include "SchemeManagerDelegate.h"
#include "SchemeManagerModel.h"

UISchemeManagerWidget::UISchemeManagerWidget(QWidget *parent)
    : QListView(parent)
    , m_pModel(new SchemeManagerModel(this))
    , m_pDelegate(new SchemeManagerDelegate(this))
{
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSpacing(4);
    setMouseTracking(true);
    setModel(m_pModel);
    setItemDelegate(m_pDelegate);
}

void UISchemeManagerWidget::syncFromData()
{
    clearSelection();
    // A reset rather than a bare relayout: rows may have come or gone, and no view state may
    // keep pointing at a row that no longer exists.
    m_pModel->reload();
    doItemsLayout();
}

QString UISchemeManagerWidget::getCurrentSelectedSchemeName() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return QString();
    return rows.first().data(Qt::DisplayRole).toString();
}
