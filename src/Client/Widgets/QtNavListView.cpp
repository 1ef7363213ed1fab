/*
 * Connects the list view to a model and a delegate of its own, both created in the constructor as
 * its children. Loading goes to the model first, and attachModel then installs model and delegate
 * on the view. The appearance setters store values that the delegate fetches when it next paints a
 * row.
 */
#include "QtNavListView.h"

#include "QtNavListDelegate.h"
#include "QtNavListModel.h"

QtNavListView::QtNavListView(QWidget *parent)
    : QListView(parent)
    , m_model(new QtNavListModel(this))
    , m_delegate(new QtNavListDelegate(this))
{
    setMouseTracking(true);
    connect(this, &QListView::doubleClicked, m_model, &QtNavListModel::collapse);
}

void QtNavListView::readData(QString xmlFileName)
{
    m_model->readData(xmlFileName);
    attachModel();
}

void QtNavListView::setData(QStringList listItem)
{
    m_model->setItems(listItem);
    attachModel();
}

void QtNavListView::attachModel()
{
    // Later loads reach the view through the model's reset signals. Calling setModel again would
    // needlessly give the view a new selection model.
    if (model() != m_model)
        setModel(m_model);
    if (itemDelegate() != m_delegate)
        setItemDelegate(m_delegate);
}

void QtNavListView::setInfoVisible(bool visible) { m_infoVisible = visible; }
void QtNavListView::setLineVisible(bool visible) { m_lineVisible = visible; }
void QtNavListView::setIconBgcVisible(bool visible) { m_iconBgcVisible = visible; }
void QtNavListView::setIconStyle(IconStyle style) { m_iconStyle = style; }
void QtNavListView::setLineColor(QColor color) { m_lineColor = color; }

void QtNavListView::setBackColor(QColor normalColor, QColor selectedColor, QColor hoverColor)
{
    m_normalBackColor = normalColor;
    m_selectedBackColor = selectedColor;
    m_hoverBackColor = hoverColor;
}

void QtNavListView::setTextColor(QColor normalColor, QColor selectedColor, QColor hoverColor)
{
    m_normalTextColor = normalColor;
    m_selectedTextColor = selectedColor;
    m_hoverTextColor = hoverColor;
}
