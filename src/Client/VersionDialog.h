#pragma once

#include <FancyDialog.h>

class QTableWidget;

// Names the client software's version in a one-row table.
class VersionDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit VersionDialog(QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }

private:
    void initUi();

    QTableWidget *m_table = nullptr;
};
