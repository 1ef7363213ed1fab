#pragma once

#include "qcanpool_export.h"

#include <QDialog>

class QVBoxLayout;

namespace QCanpool {

class FancyBar;
class FramelessHelper;

// Frameless dialog with its own title bar (FancyBar) above one central widget. The dialog is the
// central widget's direct parent, so a content widget ends the dialog with
// parentWidget()->accept() or reject(). Escape and the close button reject; exec() returns
// QDialog::Accepted (1) or QDialog::Rejected (0). Edges resize the dialog while it is resizable.
class QCANPOOL_EXPORT FancyDialog : public QDialog
{
    Q_OBJECT

public:
    // With no flags the dialog offers minimise, maximise and close buttons.
    explicit FancyDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~FancyDialog() override;

    // Puts `widget` into the dialog's layout (the dialog becomes its parent); a previous central
    // widget is deleted.
    void setCentralWidget(QWidget *widget);
    QWidget *centralWidget() const { return m_centralWidget; }

    void setWidgetResizable(bool resizable);
    bool widgetResizable() const { return m_resizable; }

    // Sets the flags (the dialog stays frameless) and shows the title-bar buttons they ask for.
    void setWindowFlags(Qt::WindowFlags type);

    FancyBar *fancyBar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateMargins();

    FancyBar *m_bar = nullptr;
    FramelessHelper *m_helper = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_centralWidget = nullptr;
    bool m_resizable = true;
};

} // namespace QCanpool
