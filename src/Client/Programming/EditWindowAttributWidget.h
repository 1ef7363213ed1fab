#pragma once

#include <QPointer>
#include <QWidget>

class NDNodeBase;

namespace Ui {
class EditWindowAttributWidget;
}

// The attribute panel of the Programming page: the property panel of one canvas node.
class EditWindowAttributWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EditWindowAttributWidget(QWidget *parent = nullptr);
    ~EditWindowAttributWidget() override;

    // Replaces the shown panel by the one of `node`; a null node, or one without attribute
    // groups, leaves the panel empty.
    void setCurrentAttrNode(NDNodeBase *node);
    QWidget *currentPanel() const { return m_panel; }

private:
    Ui::EditWindowAttributWidget *m_ui;
    QPointer<QWidget> m_panel;
};
