#pragma once

#include "define.h"

#include <QTreeWidget>

class InputCardTreeDelegate;

// The input tree control of the Programming page and of the matrix page's input panel: a tree
// with the row delegate of the input tree. Its owner fills it, sets the drag settings and
// serves the menus; the row builders below give input and clip rows their standard data.
//
// Row data in column 0: role 0 the text, role 1 the icon, role 256 the 0-based input port,
// role 257 the kind "input", role 258 the clip (-1 for the whole input). Rows keep the default
// flags (selectable, enabled, draggable), so a dragged row carries these roles in Qt's
// item-model payload.
class InputCardTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int kIndexRole = Qt::UserRole;     // 256
    static constexpr int kKindRole = Qt::UserRole + 1;  // 257
    static constexpr int kClipRole = Qt::UserRole + 2;  // 258

    explicit InputCardTreeWidget(QWidget *parent = nullptr);
    ~InputCardTreeWidget() override;

    InputCardTreeDelegate *delegate() const { return m_delegate; }

    // The card picture of an input port: ":/device/resource/device/<card>_signal[_loss].png" in
    // lower case, the card name of its type (types 17 and 24 show the HDMI picture), "_loss"
    // without signal. Pictures exist for HDMI, DVI, VGA, SDI and IP decoder cards.
    static QString cardPicturePath(const NET_SDK::CARD_PORT_INFO &port);
    // A new input row for the port with one clip row per clip, in ascending clip order.
    static QTreeWidgetItem *createInputItem(NET_SDK::CARD_PORT_INFO port);
    // A new clip row of the port.
    static QTreeWidgetItem *createClipItem(NET_SDK::CARD_PORT_INFO port, const NET_SDK::INPUTCARD_CLIP_INFO &clip);

private:
    InputCardTreeDelegate *m_delegate = nullptr;
};
