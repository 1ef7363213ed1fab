#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

// A small painted button: one of six picture shapes in one of seven colours with a short white
// caption fitted onto it. Red blinks red and black every 500 ms while the button is visible.
// With canMove set the left mouse button drags it within its parent.
class DeviceButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool canMove READ getCanMove WRITE setCanMove)
    Q_PROPERTY(QString text READ getText WRITE setText)
    Q_PROPERTY(ButtonStyle buttonStyle READ getButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(ButtonColor buttonColor READ getButtonColor WRITE setButtonColor)

public:
    enum ButtonStyle {
        ButtonStyle_Circle = 0,
        ButtonStyle_Police = 1,
        ButtonStyle_Bubble = 2,
        ButtonStyle_Bubble2 = 3,
        ButtonStyle_Msg = 4,
        ButtonStyle_Msg2 = 5,
    };
    Q_ENUM(ButtonStyle)

    enum ButtonColor {
        ButtonColor_Green = 0,
        ButtonColor_Blue = 1,
        ButtonColor_Red = 2,
        ButtonColor_Gray = 3,
        ButtonColor_Black = 4,
        ButtonColor_Purple = 5,
        ButtonColor_Yellow = 6,
    };
    Q_ENUM(ButtonColor)

    explicit DeviceButton(QWidget *parent = nullptr);
    ~DeviceButton() override;

    bool getCanMove() const { return m_canMove; }
    QString getText() const { return m_text; }
    ButtonStyle getButtonStyle() const { return m_buttonStyle; }
    ButtonColor getButtonColor() const { return m_buttonColor; }

    // The resource painted now, e.g. ":/devicebutton/resource/devicebutton/devicebutton_green_police.png".
    QString picturePath() const { return m_picturePath; }
    bool isBlinking() const;
    // Area of the picture that carries the caption, and the caption's point size, at the current size.
    QRect captionRect() const;
    int captionPointSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setCanMove(bool canMove);
    void setText(const QString &text);
    void setButtonStyle(DeviceButton::ButtonStyle style);
    void setButtonColor(DeviceButton::ButtonColor color);
    // One blink step: the red and the black picture in turn.
    void checkAlarm();

signals:
    void clicked();
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void initData();
    void initConnect();
    QString pictureOf(const QString &colourWord) const;
    void setPicture(const QString &path);
    QFont captionFont() const;

    bool m_canMove = false;
    QString m_text = QStringLiteral("1");
    ButtonStyle m_buttonStyle = ButtonStyle_Police;
    ButtonColor m_buttonColor = ButtonColor_Green;
    QString m_shapeName = QStringLiteral("police");
    QString m_picturePath;
    QPixmap m_picture;
    bool m_blinkPhase = false;
    QTimer *m_blinkTimer = nullptr;

    // The press of a drag, one for all buttons.
    static bool isPressed;
    static QPoint lastPoint;
};
