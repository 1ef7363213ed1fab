#pragma once

#include <QDialog>
#include <QPointer>

class QtWaitProgressBar;

// Semi-transparent cover with a turning wait indicator, shown over a disabled window.
class MaskDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MaskDialog(QWidget *parent = nullptr);

    QtWaitProgressBar *waitBar() const { return m_bar; }

    // The wait bar gets paint events only.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QtWaitProgressBar *m_bar = nullptr;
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
