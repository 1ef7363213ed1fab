/*
 * Declares thin subclasses of Qt's calendar, date and time editors. They add no signals or state,
 * but as separate classes they can be addressed by name in a style sheet.
 */
#pragma once

#include "fieldkit_export.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTimeEdit>

class FIELDKIT_EXPORT UICustomCalendarWidget : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit UICustomCalendarWidget(QWidget *parent = nullptr);
};

// Date edit that opens a UICustomCalendarWidget as its pop-up.
class FIELDKIT_EXPORT UICutomDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit UICutomDateEdit(QWidget *parent = nullptr);
};

class FIELDKIT_EXPORT UICustomTimeEdit : public QTimeEdit
{
    Q_OBJECT

public:
    explicit UICustomTimeEdit(QWidget *parent = nullptr);
};
