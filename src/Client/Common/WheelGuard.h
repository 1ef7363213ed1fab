#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing a field that the operator only scrolls past: the field
// takes the wheel only while it has the keyboard focus (or never), and a turn it does not take
// goes on to the panel around it, which scrolls. A click or Tab gives the focus; the wheel
// itself does not.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    enum class Take {
        WithFocus, // the wheel changes the field while it has the focus
        Never,     // every change of the field is an explicit pick
    };

    static void install(QWidget *field, Take take = Take::WithFocus);
    // Every combo box and spin box inside `panel`.
    static void installOnFields(QWidget *panel, Take take = Take::WithFocus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WheelGuard(QWidget *field, Take take);

    Take m_take;
};
