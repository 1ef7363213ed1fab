#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QtWaitProgressBar;

// Semi-transparent cover with a turning wait indicator, shown over a disabled window. The
// window below shows through (dimmed) whether or not the window system blends windows: the
// mask draws the picture of the widget it covers and takes it again every
// kBackdropIntervalMs while it is up, so a long operation's own progress stays in sight.
class MaskDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kBackdropIntervalMs = 200;

    explicit MaskDialog(QWidget *parent = nullptr);

    QtWaitProgressBar *waitBar() const { return m_bar; }
    // The widget shown through the mask (null: none, the mask is opaque).
    void setBackdrop(QWidget *covered);
    QWidget *backdrop() const { return m_covered; }

    // The wait bar gets paint events only.
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void takeBackdrop();

    QtWaitProgressBar *m_bar = nullptr;
    QPointer<QWidget> m_covered;
    QPixmap m_picture;
    QTimer m_backdropTimer;
};

// Scope guard for a long synchronous operation: disables `parent` (null: the main window, when it
// exists) and covers `area` (null: the parent), where it is on the screen, with a MaskDialog. Guards nest:
// a window under several masks is enabled again only when the last of them goes.
class CWaitMask
{
public:
    explicit CWaitMask(QWidget *parent = nullptr, QWidget *area = nullptr, bool show = true);
    ~CWaitMask();

    void show();
    void hide();

    bool isShown() const { return m_shown; }
    MaskDialog *mask() const { return m_mask; }
    QWidget *parent() const { return m_parent; }

    // Masks currently holding `widget` disabled.
    static int depth(const QWidget *widget);

    CWaitMask(const CWaitMask &) = delete;
    CWaitMask &operator=(const CWaitMask &) = delete;

private:
    void takeDown();

    bool m_shown = false;
    QPointer<MaskDialog> m_mask;
    QPointer<QWidget> m_parent;
};
