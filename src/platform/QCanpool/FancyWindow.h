#pragma once

#include "qcanpool_export.h"

#include <QMainWindow>

namespace QCanpool {

class FancyBar;
class FramelessHelper;

// Frameless main window with its own title bar (FancyBar) above the central widget and the
// status bar of QMainWindow. Edges resize the window while it is resizable and not maximised;
// resizable(bool) tells when that changes (a status-bar size grip should follow it).
class QCANPOOL_EXPORT FancyWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit FancyWindow(QWidget *parent = nullptr);
    ~FancyWindow() override;

    FancyBar *fancyBar() const { return m_bar; }

    void setWidgetResizable(bool resizable);
    bool widgetResizable() const { return m_resizable; }

    // Sets the flags (the window stays frameless) and shows the title-bar buttons they ask for.
    void setWindowFlags(Qt::WindowFlags type);

signals:
    // True while the window can be resized: resizable and neither maximised nor full screen.
    void resizable(bool resizable);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateResizable();

    FancyBar *m_bar = nullptr;
    FramelessHelper *m_helper = nullptr;
    bool m_resizable = true;
    bool m_effectiveResizable = true;
};

} // namespace QCanpool
