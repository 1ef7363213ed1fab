#pragma once

#include <FancyMode.h>

// The "Charts" mode of a mode-based main window; it has no menu.
class ChartsMode : public QCanpool::FancyMode
{
    Q_OBJECT

public:
    explicit ChartsMode(QWidget *parent = nullptr);
};
