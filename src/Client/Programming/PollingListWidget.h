#pragma once

#include <QWidget>

// The scene polling page of the input source panel: the current wall's polling plan.
class PollingListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PollingListWidget(QWidget *parent = nullptr);

    // Rebuilds the page from the link's cache.
    void refresh();
};
