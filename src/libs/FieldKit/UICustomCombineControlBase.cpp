/*
 * Lays out a property row without margins or gaps: the tag label goes in first, and subclasses
 * append their editors to m_layout. The column setters all find their widget through
 * columnWidget(), which counts the layout afresh on each call, so a column can be addressed only
 * after it has been appended.
 */
#include "UICustomCombineControlBase.h"

#include <CustomStyleConfig.h>

#include <QHBoxLayout>
#include <QLabel>

UICustomCombineControlBase::UICustomCombineControlBase(QWidget *parent)
    : CustomWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_tagLabel = new QLabel;
    m_tagLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tagLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_layout->addWidget(m_tagLabel);
    // Has to follow addWidget(): before that, column 0 does not exist and the call would do
    // nothing.
    setColumnWidth(0, 100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("DefaultWidget"), false);
}

QSize UICustomCombineControlBase::sizeHint() const
{
    return QSize(m_width, m_height);
}

void UICustomCombineControlBase::setTagText(const QString &text)
{
    m_tagLabel->setText(text);
}

QString UICustomCombineControlBase::tagText() const
{
    return m_tagLabel->text();
}

void UICustomCombineControlBase::setTextAlign(Qt::Alignment alignment)
{
    m_tagLabel->setAlignment(alignment);
}

// Sets the preferred and the minimum width together, so a layout may stretch the row but not
// squeeze it below this value.
void UICustomCombineControlBase::setWidth(int width)
{
    m_width = width;
    setMinimumWidth(width);
}

void UICustomCombineControlBase::setHeight(int height)
{
    m_height = height;
    setMinimumHeight(height);
}

QWidget *UICustomCombineControlBase::columnWidget(int column) const
{
    if (column < 0)
        return nullptr;
    int index = 0;
    for (int i = 0; i < m_layout->count(); ++i) {
        // Spacers and nested layouts have no widget and use up no number: with label, spacer and
        // editor, the editor is column 1.
        QWidget *widget = m_layout->itemAt(i)->widget();
        if (!widget)
            continue;
        if (index == column)
            return widget;
        ++index;
    }
    return nullptr;
}

void UICustomCombineControlBase::setColumnWidth(int column, int width)
{
    if (QWidget *widget = columnWidget(column))
        widget->setFixedWidth(width);
}

void UICustomCombineControlBase::setColumnVisible(int column, bool visible)
{
    if (QWidget *widget = columnWidget(column))
        widget->setVisible(visible);
}

// Changes how a column shares spare width, not whether it is shown. A width fixed by
// setColumnWidth() still wins, because it pins both minimum and maximum.
void UICustomCombineControlBase::setColumnExpingVisible(int column, bool expanding)
{
    QWidget *widget = columnWidget(column);
    if (!widget)
        return;
    if (expanding)
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
