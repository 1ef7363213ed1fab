#include "UICustomDateTimeEdit.h"

UICustomCalendarWidget::UICustomCalendarWidget(QWidget *parent)
    : QCalendarWidget(parent)
{
}

UICutomDateEdit::UICutomDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    // The pop-up frame of the date edit takes the calendar as its child.
    setCalendarWidget(new UICustomCalendarWidget());
}

UICustomTimeEdit::UICustomTimeEdit(QWidget *parent)
    : QTimeEdit(parent)
{
}
