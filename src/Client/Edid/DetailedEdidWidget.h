#pragma once

#include "DetailedTimingPanel.h"

namespace Ui {
class DetailedEdidWidget;
}

// The EDID editor of one input port, on the input card page: the page imports the port's
// working EDID file and names the port; Upload writes the edited timing back into that file
// and sends it to the port.
class DetailedEdidWidget : public DetailedTimingPanel
{
    Q_OBJECT

public:
    explicit DetailedEdidWidget(QWidget *parent = nullptr);
    ~DetailedEdidWidget() override;

    // The 0-based input port that Upload sends to; nothing else changes.
    void setIndex(int port);
    int index() const { return m_targetIndex; }

    Ui::DetailedEdidWidget *ui() const { return m_ui; }

protected:
    void updateButtons(bool valid) override;

private slots:
    void on_pushButtonOk_clicked();

private:
    void initUi();
    void initConnect();

    Ui::DetailedEdidWidget *m_ui;
};
