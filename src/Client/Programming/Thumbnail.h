#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;
class QPushButton;

// A pill-shaped tile of the scene views: an icon on a white disc and a one-line caption.
class Thumbnail : public QWidget
{
    Q_OBJECT

public:
    explicit Thumbnail(QWidget *parent = nullptr);

    // The caption is elided to its 100 px when wider.
    void setupthumbnail(QIcon icon, QString text);
    void setIconSize(int size);

    QPushButton *iconButton() const { return m_button; }
    QLabel *caption() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initUi();

    QPushButton *m_button = nullptr;
    QLabel *m_label = nullptr;
};
