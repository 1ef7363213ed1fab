/*
 * Builds a dialog whose content is a read-only table of two columns and one row, the software
 * version. The constructor prepares the resources and then calls initUi(), which creates, shapes
 * and fills the table. The text comes from softwareVersion(), so other callers get the same
 * string.
 */
#include "VersionDialog.h"

#include "Common/ShellResources.h"

#include <QHeaderView>
#include <QIcon>
#include <QTableWidget>

namespace {
const char *const kSoftwareVersion = "2.0.2";
}

QString VersionDialog::softwareVersion()
{
    return QString::fromLatin1(kSoftwareVersion);
}

VersionDialog::VersionDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    initShellResources();
    initUi();
}

void VersionDialog::initUi()
{
    setWindowTitle(tr("Version"));

    m_table = new QTableWidget(this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setDragDropOverwriteMode(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({tr("Node"), tr("Version")});
    m_table->verticalHeader()->setVisible(false);

    QHeaderView *header = m_table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setDefaultSectionSize(240);
    // The first column keeps its 240 pixels; the second takes up the rest of the width.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 240);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->setIconSize(QSize(32, 32));

    // The row must exist before setItem(), which ignores cells outside the table. The table owns
    // its items.
    m_table->setRowCount(1);
    m_table->setItem(0, 0, new QTableWidgetItem(QIcon(QStringLiteral(":/icons/ver_on")), tr("Software Version")));
    m_table->setItem(0, 1, new QTableWidgetItem(softwareVersion()));

    setCentralWidget(m_table);
    m_table->setFocus();
}
