/*
 * Declares two property rows that exchange QDate and QTime values with an embedded editor. Neither
 * has a change signal of its own, so listeners connect to the editor returned by dateEdit() or
 * timeEdit().
 */
#pragma once

#include "UICustomCombineControlBase.h"

#include <QDate>
#include <QTime>

class UICutomDateEdit;
class UICustomTimeEdit;

// Date row ("yyyy-MM-dd", calendar pop-up).
class FIELDKIT_EXPORT UICustomDateEditControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomDateEditControl(QWidget *parent = nullptr);

    void setCurrentDate(const QDate &date);
    QDate getCurrentDate() const;

    UICutomDateEdit *dateEdit() const { return m_dateEdit; }

private:
    // Becomes a child of the row through its layout, so it is deleted with it.
    UICutomDateEdit *m_dateEdit = nullptr;
};

// Time row.
class FIELDKIT_EXPORT UICustomTimeEditControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomTimeEditControl(QWidget *parent = nullptr);

    void setCurrentTime(const QTime &time);
    QTime getCurrentTime() const;

    UICustomTimeEdit *timeEdit() const { return m_timeEdit; }

private:
    UICustomTimeEdit *m_timeEdit = nullptr;
};
