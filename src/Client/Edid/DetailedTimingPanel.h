#pragma once

#include "DetailedResolutionClass.h"
#include "DisplayClass.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The timing editor shared by the input EDID editor and the resolution dialog: one detailed
// timing in fifteen line edits, two polarity lists and the timing mode list, recalculated under
// the chosen mode at every change and coloured by validity; and the whole EDID the timing was
// read from, so that the edited timing goes back into it as detailed timing 0 of a file.
//
// Both forms name their controls alike; a derived panel sets up its form and hands the
// controls over with bindForm(). The form's slots connect by name to the handlers here.
class DetailedTimingPanel : public QWidget
{
    Q_OBJECT

public:
    ~DetailedTimingPanel() override;

    // Rewrites every control from the timing model; the control with the focus keeps its text.
    void refresh();
    QColor getTextColor(bool valid, bool editable) const;

    // Loads an EDID file and takes its detailed timing 0. A failure leaves an empty panel that
    // cannot export or upload until a later import succeeds.
    bool Import(const QString &path);
    // Writes the edited timing back into the file that Import() read.
    bool Export();

    QString filePath() const { return m_filePath; }
    // True while the panel holds an EDID that a successful import gave it.
    bool isLoaded() const { return m_loaded; }
    DisplayClass &edidModel() { return *m_edidModel; }
    DetailedResolutionClass &timingModel() { return m_timingModel; }

protected:
    // `importTiming` is the timing mode that Import() sets on the loaded timing.
    DetailedTimingPanel(int importTiming, QWidget *parent);

    struct Controls {
        QComboBox *timing = nullptr;
        QLineEdit *hActive = nullptr, *hFront = nullptr, *hSync = nullptr, *hBack = nullptr, *hBlank = nullptr,
                  *hTotal = nullptr;
        QLineEdit *vActive = nullptr, *vFront = nullptr, *vSync = nullptr, *vBack = nullptr, *vBlank = nullptr,
                  *vTotal = nullptr;
        QComboBox *hPolarity = nullptr, *vPolarity = nullptr;
        QLabel *activeLines = nullptr, *frontLines = nullptr, *syncLines = nullptr, *backLines = nullptr,
               *blankLines = nullptr, *totalLines = nullptr;
        QLineEdit *vRate = nullptr, *hRate = nullptr, *pClock = nullptr;
        QPushButton *importButton = nullptr, *exportButton = nullptr, *okButton = nullptr;
    };

    template<typename Form>
    void bindForm(Form *ui)
    {
        m_c = Controls{ui->comboBoxTiming,
                       ui->lineEditHActive, ui->lineEditHFront, ui->lineEditHSync, ui->lineEditHBack,
                       ui->lineEditHBlank, ui->lineEditHTotal,
                       ui->lineEditVActive, ui->lineEditVFront, ui->lineEditVSync, ui->lineEditVBack,
                       ui->lineEditVBlank, ui->lineEditVTotal,
                       ui->comboBoxHPolarity, ui->comboBoxVPolarity,
                       ui->labelActiveLines, ui->labelFrontLines, ui->labelSyncLines, ui->labelBackLines,
                       ui->labelBlankLines, ui->labelTotalLines,
                       ui->lineEditVRate, ui->lineEditHRate, ui->lineEditPClock,
                       ui->pushButtonImport, ui->pushButtonExport, ui->pushButtonOk};
    }

    // Model reset and digit counts; the timing mode list.
    void initData();
    void initConfig();
    void takeDigits();
    // Enables the buttons once the fields are written; `valid` is the timing's validity.
    virtual void updateButtons(bool valid) = 0;
    // Puts the edited timing into the EDID as detailed timing 0; false when the timing list
    // refused it (a timing outside the limits), the EDID then keeping its own timing 0.
    bool storeTiming();
    // Empties both models after a failed import.
    void clearModels();
    QString timingText() const;

    Controls m_c;
    int m_targetIndex = -1;
    QString m_filePath;
    std::unique_ptr<DisplayClass> m_edidModel;
    DetailedResolutionClass m_timingModel {0};
    bool m_refreshing = false;
    bool m_loaded = false;
    int m_importTiming = 0;
    int m_vRateDigits = 3;
    int m_hRateDigits = 3;
    int m_pClockDigits = 2;

protected slots:
    void on_comboBoxTiming_currentIndexChanged(int index);
    void on_lineEditHActive_textChanged(const QString &text);
    void on_lineEditHFront_textChanged(const QString &text);
    void on_lineEditHSync_textChanged(const QString &text);
    void on_lineEditHBack_textChanged(const QString &text);
    void on_lineEditHBlank_textChanged(const QString &text);
    void on_lineEditHTotal_textChanged(const QString &text);
    void on_lineEditVActive_textChanged(const QString &text);
    void on_lineEditVFront_textChanged(const QString &text);
    void on_lineEditVSync_textChanged(const QString &text);
    void on_lineEditVBack_textChanged(const QString &text);
    void on_lineEditVBlank_textChanged(const QString &text);
    void on_lineEditVTotal_textChanged(const QString &text);
    void on_comboBoxHPolarity_currentIndexChanged(int index);
    void on_comboBoxVPolarity_currentIndexChanged(int index);
    void on_lineEditVRate_textChanged(const QString &text);
    void on_lineEditHRate_textChanged(const QString &text);
    void on_lineEditPClock_textChanged(const QString &text);
    void on_pushButtonImport_clicked();
    void on_pushButtonExport_clicked();

private:
    // Runs a model setter unless refresh() is writing the controls, then refreshes.
    template<typename Setter>
    void edit(Setter setter);
    void setInteger(bool (DetailedResolutionClass::*setter)(int), const QString &text);
    void setDecimal(bool (DetailedResolutionClass::*setter)(long long), const QString &text, int digits);
    void writeInteger(QLineEdit *edit, int value, bool enabled, bool valid, bool editable);
    void writeDecimal(QLineEdit *edit, long long value, int digits, bool enabled, bool valid, bool editable);
    QString styleFor(bool valid, bool editable) const;
};
