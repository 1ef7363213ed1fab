#pragma once

#include "boardcore_export.h"

#include <QListView>

class SchemeManagerDelegate;
class SchemeManagerModel;

// Icon-mode list of the stored schemes with their thumbnails.
class BOARDCORE_EXPORT UISchemeManagerWidget : public QListView
{
    Q_OBJECT

public:
    explicit UISchemeManagerWidget(QWidget *parent = nullptr);

    // Follows the store after it changed: clears the selection and lays the items out again.
    void syncFromData();
    QString getCurrentSelectedSchemeName() const;

    SchemeManagerModel *schemeModel() const { return m_pModel; }

private:
    SchemeManagerModel *m_pModel = nullptr;
    SchemeManagerDelegate *m_pDelegate = nullptr;
};
