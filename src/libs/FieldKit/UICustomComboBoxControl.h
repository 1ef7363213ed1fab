/*
 * Declares two property rows built around a combo box. The first wraps item handling and reports
 * selection changes by signal, while the second only hosts its font box, which callers use
 * directly through fontComboBox().
 */
#pragma once

#include "UICustomCombineControlBase.h"

#include <QVariant>

class QFontComboBox;
class UICustomComboBox;

// Choice row.
class FIELDKIT_EXPORT UICustomComboBoxControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomComboBoxControl(QWidget *parent = nullptr);

    void addItem(const QString &text);
    // The data is kept under Qt::UserRole, the role getCurrentItemData() reads.
    void addItem(const QString &text, const QVariant &data);
    QString getCurrentItem() const;
    void setCurrentItem(const QString &text);
    void setCurrentIndex(int index);
    int getCurrentIndex() const;
    QVariant getCurrentItemData() const;
    int getItemCount() const;
    void clearAllItems();

    UICustomComboBox *comboBox() const { return m_comboBox; }

signals:
    // Sent before currentTextChanged() for the same change, also when code rather than the user
    // changes the selection.
    void currentIndexChanged(int index);
    void currentTextChanged(QString str);

private:
    UICustomComboBox *m_comboBox = nullptr;
};

// Font family row (not editable).
class FIELDKIT_EXPORT UICustomFontComboBoxControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomFontComboBoxControl(QWidget *parent = nullptr);

    QFontComboBox *fontComboBox() const { return m_fontComboBox; }

private:
    QFontComboBox *m_fontComboBox = nullptr;
};
