/*
 * Places a combo box, or a font combo box, behind the tag label of a property row. The choice row
 * keeps no selection of its own: its methods forward to the combo box, and one index signal from
 * there is sent on as an index signal followed by a text signal.
 */
#include "UICustomComboBoxControl.h"

#include "UICustomComboBox.h"

#include <QFontComboBox>
#include <QHBoxLayout>

UICustomComboBoxControl::UICustomComboBoxControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_comboBox = new UICustomComboBox;
    m_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->addWidget(m_comboBox);
    // The int overload is named because some Qt versions also have one taking a string. Index -1,
    // meaning no selection, gives an empty text.
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        emit currentIndexChanged(index);
        emit currentTextChanged(m_comboBox->itemText(index));
    });
}

void UICustomComboBoxControl::addItem(const QString &text)
{
    m_comboBox->addItem(text);
}

void UICustomComboBoxControl::addItem(const QString &text, const QVariant &data)
{
    m_comboBox->addItem(text, data);
}

QString UICustomComboBoxControl::getCurrentItem() const
{
    return m_comboBox->currentText();
}

// While the box is not editable, a text that matches no item leaves the selection unchanged.
void UICustomComboBoxControl::setCurrentItem(const QString &text)
{
    m_comboBox->setCurrentText(text);
}

void UICustomComboBoxControl::setCurrentIndex(int index)
{
    m_comboBox->setCurrentIndex(index);
}

int UICustomComboBoxControl::getCurrentIndex() const
{
    return m_comboBox->currentIndex();
}

// Gives an invalid QVariant when nothing is selected or the item was added without data.
QVariant UICustomComboBoxControl::getCurrentItemData() const
{
    return m_comboBox->currentData(Qt::UserRole);
}

int UICustomComboBoxControl::getItemCount() const
{
    return m_comboBox->count();
}

void UICustomComboBoxControl::clearAllItems()
{
    m_comboBox->clear();
}

UICustomFontComboBoxControl::UICustomFontComboBoxControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_fontComboBox = new QFontComboBox;
    // QFontComboBox is editable by default, so this has to be switched off explicitly.
    m_fontComboBox->setEditable(false);
    m_fontComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->addWidget(m_fontComboBox);
    setHeight(30);
}
