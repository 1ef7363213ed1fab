#pragma once

#include "fieldkit_export.h"

#include <CustomWidget.h>

class QHBoxLayout;
class QLabel;

// One row of a property panel: a tag label of fixed width on the left, then the editor a
// subclass appends. Columns count the row's widgets, the tag label being column 0.
class FIELDKIT_EXPORT UICustomCombineControlBase : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomCombineControlBase(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    void setTagText(const QString &text);
    QString tagText() const;
    void setTextAlign(Qt::Alignment alignment);
    void setWidth(int width);
    void setHeight(int height);
    void setColumnWidth(int column, int width);
    void setColumnVisible(int column, bool visible);
    void setColumnExpingVisible(int column, bool expanding);

    QLabel *tagLabel() const { return m_tagLabel; }

protected:
    QWidget *columnWidget(int column) const;

    QHBoxLayout *m_layout = nullptr;
    QLabel *m_tagLabel = nullptr;
    int m_width = 220;
    int m_height = 30;
};
