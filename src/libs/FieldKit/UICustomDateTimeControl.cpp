/*
 * Puts a date or time editor behind the tag label of a property row and passes values straight
 * through, so the editor holds the only copy.
 */
#include "UICustomDateTimeControl.h"

#include "UICustomDateTimeEdit.h"

#include <QHBoxLayout>

UICustomDateEditControl::UICustomDateEditControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_dateEdit = new UICutomDateEdit;
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_layout->addWidget(m_dateEdit);
}

// QDateEdit ignores an invalid date, so the previous one stays, and it keeps valid dates within
// its own limits.
void UICustomDateEditControl::setCurrentDate(const QDate &date)
{
    m_dateEdit->setDate(date);
}

QDate UICustomDateEditControl::getCurrentDate() const
{
    return m_dateEdit->date();
}

UICustomTimeEditControl::UICustomTimeEditControl(QWidget *parent)
    : UICustomCombineControlBase(parent)
{
    m_timeEdit = new UICustomTimeEdit;
    m_timeEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->addWidget(m_timeEdit);
}

// As with dates, an invalid time leaves the editor unchanged.
void UICustomTimeEditControl::setCurrentTime(const QTime &time)
{
    m_timeEdit->setTime(time);
}

QTime UICustomTimeEditControl::getCurrentTime() const
{
    return m_timeEdit->time();
}
