#pragma once

#include "define.h"

#include <QListWidget>

class OutputCardListDelegate;

// The output ports of the processor on the Configuration page, a drag source only: a row is
// dragged onto a screen of the wall to make that screen show the port. Each row tells whether
// its port is free, already on the shown wall or held by another wall; rows of other walls can
// be neither selected nor dragged. Rows carry in Qt's item-model payload: role 256 the 0-based
// port, 257 the kind "output", 258 the port's name, 259 the state.
class OutputCardListWidget : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int kIndexRole = Qt::UserRole;
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kNameRole = Qt::UserRole + 2;
    static constexpr int kStateRole = Qt::UserRole + 3;

    enum State { Free = 0, OnShownWall = 1, OnOtherWall = 2 };

    explicit OutputCardListWidget(QWidget *parent = nullptr);
    ~OutputCardListWidget() override;

    // Appends the row of one port in the given state.
    QListWidgetItem *addPort(NET_SDK::CARD_PORT_INFO port, State state);
    // The row of a port, null when it is not listed.
    QListWidgetItem *portItem(int port) const;

private:
    OutputCardListDelegate *m_delegate = nullptr;
};
