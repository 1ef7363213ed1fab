#pragma once

#include "DetailedTimingPanel.h"

#include <FancyDialog.h>

namespace Ui {
class DetailedResolutionDialog;
}

class DetailedResolutionWidget;

// Modal editor of one custom output resolution (mode 0: Ok stores the record in the resolution
// list and, in matrix mode, sends the timing to the processor) or of a custom EDID slot's file
// (mode 1: Ok writes the edited EDID back into the imported file). Accepted only when that
// succeeded.
class DetailedResolutionDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit DetailedResolutionDialog(QWidget *parent = nullptr);

    void setMode(int mode);
    int getMode() const { return m_dialogMode; }
    void setEditFlag(bool editing) { m_editing = editing; }
    bool getEditFlag() const { return m_editing; }
    void setIndex(int index);
    bool Import(const QString &path);
    bool Export();
    void setName(const QString &name);
    QString getName() const;

    DetailedResolutionWidget *resolutionWidget() const { return m_resolutionWidget; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_dialogMode = 0;
    bool m_editing = false;
    DetailedResolutionWidget *m_resolutionWidget = nullptr;
};

// The content of DetailedResolutionDialog: the timing editor with a name row.
class DetailedResolutionWidget : public DetailedTimingPanel
{
    Q_OBJECT

public:
    explicit DetailedResolutionWidget(QWidget *parent = nullptr);
    ~DetailedResolutionWidget() override;

    // Loads the resolution record with that index (a new record's defaults for one not in the list).
    void setIndex(int index);
    int index() const { return m_targetIndex; }

    // The 27 MHz clock synthesiser's divider and multiplier closest to `clockRate` (MHz):
    // 0 and 0 when no pair comes within 1 MHz.
    static void searchClock(double clockRate, int &dClock, int &mClock);

    Ui::DetailedResolutionDialog *ui() const { return m_ui; }

protected:
    void updateButtons(bool valid) override;

private slots:
    void on_pushButtonOk_clicked();

private:
    friend class DetailedResolutionDialog;

    void initUi();
    void initConnect();
    DetailedResolutionDialog *dialog() const;
    int mode() const;
    bool editing() const;
    bool saveResolution(const QString &name);

    Ui::DetailedResolutionDialog *m_ui;
};
