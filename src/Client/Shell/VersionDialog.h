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
    // The client software's version text ("2.0.2").
    static QString softwareVersion();

private:
    void initUi();

    QTableWidget *m_table = nullptr;
};
