#pragma once

#include "Programming/InputSignalWidget.h"

// The input panel of the matrix page: the input tree of the Programming page (ports with their
// clips under "Video Inputs", then the input groups), whose current port or clip row is the
// source a click on an output tile routes. Under a group only present input ports of its
// members are listed. "Clip" adds only clip 0, so a port keeps at most one clip made here.
class MatrixInputWidget : public InputSignalWidget
{
    Q_OBJECT

public:
    explicit MatrixInputWidget(QWidget *parent = nullptr);

protected:
    bool showsGroupMember(const NET_SDK::CARD_PORT_INFO &port) const override;
    bool offersNewClip(int free) const override;
};
