#pragma once

#include <QWidget>

// The strip of live input previews under the wall. Its selection follows the input tree's and
// the tree follows it. It shows only while previewing is switched on.
class InputPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InputPreviewWidget(QWidget *parent = nullptr);

    void refresh();
    int currentIndex() const { return m_currentIndex; }

public slots:
    void setCurrentIndex(int index);

signals:
    void currentIndexChanged(int index);

private:
    int m_currentIndex = -1;
};
