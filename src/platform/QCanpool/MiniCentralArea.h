#pragma once

#include "qcanpool_export.h"

#include <QScrollArea>

namespace QCanpool {

// A frameless, transparent scroll area that comes with an (empty, resizable) content widget, so
// callers can put a layout on widget() at once or set a widget of their own.
class QCANPOOL_EXPORT MiniCentralArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit MiniCentralArea(QWidget *parent = nullptr);
    ~MiniCentralArea() override;
};

} // namespace QCanpool
