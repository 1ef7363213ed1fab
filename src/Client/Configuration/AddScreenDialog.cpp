/*
 * Builds the form in two layers: a dialog frame, and an inner widget that owns the generated
 * controls and their slots. The inner widget's Ok slot checks the name and then emits a signal
 * that the frame connects to accept(); Cancel reaches reject() the same way. The getters read the
 * controls directly, so after exec() they give what the operator left there, as long as the dialog
 * lives. setupUi() connects the on_... slots by name, so renaming a control cuts off its slot.
 */
#include "AddScreenDialog.h"

#include "Common/CommandTextValidator.h"
#include "Common/MessageBoxDialog.h"
#include "Common/NameLength.h"
#include "ResolutionManager.h"
#include "ui_AddScreenDialog.h"

AddScreenDialog::AddScreenDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(450, 380);
    setWindowTitle(tr("New Screen"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new AddScreenWidget(this);
    setCentralWidget(m_widget);
    connect(m_widget, &AddScreenWidget::pushButtonOk_clicked, this, &QDialog::accept);
    connect(m_widget, &AddScreenWidget::pushButtonCancel_clicked, this, &QDialog::reject);
}

AddScreenDialog::AddScreenDialog(const QString &name, QWidget *parent)
    : AddScreenDialog(parent)
{
    // The delegated constructor has already built the widget, so its form can be filled here.
    m_widget->ui()->lineEditScreenName->setText(name);
}

QString AddScreenDialog::screenName() const
{
    return m_widget->ui()->lineEditScreenName->text().trimmed();
}

bool AddScreenDialog::isLCD() const
{
    return m_widget->ui()->radioButtonLCD->isChecked();
}

bool AddScreenDialog::isLED() const
{
    return m_widget->ui()->radioButtonLED->isChecked();
}

int AddScreenDialog::screenRow() const
{
    return m_widget->ui()->spinBoxRow->value();
}

int AddScreenDialog::screenCol() const
{
    return m_widget->ui()->spinBoxCol->value();
}

int AddScreenDialog::screenEdgeHorizontal() const
{
    return m_widget->ui()->spinBoxEdgeHorizontal->value();
}

int AddScreenDialog::screenEdgeVertical() const
{
    return m_widget->ui()->spinBoxEdgeVertical->value();
}

int AddScreenDialog::screenResolutionIndex() const
{
    return m_widget->ui()->comboBoxResolution->currentData().toInt();
}

QString AddScreenDialog::screenResolutionName() const
{
    return m_widget->ui()->comboBoxResolution->currentText();
}

AddScreenWidget::AddScreenWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::AddScreenDialog)
{
    m_ui->setupUi(this);
    // The name goes into the group commands: line and brace characters never reach it.
    m_ui->lineEditScreenName->setValidator(new CommandTextValidator(m_ui->lineEditScreenName));
    QComboBox *resolutions = m_ui->comboBoxResolution;
    resolutions->clear();
    for (const NET_SDK::RESOLUTION_INFO &resolution : ResolutionManager::getInstance()->itemList())
        resolutions->addItem(QIcon(), resolution.name, resolution.index);
    // findText() gives -1 when this mode is not listed, which leaves the box without a choice.
    resolutions->setCurrentIndex(resolutions->findText(QStringLiteral("1920x1080@60"), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

AddScreenWidget::~AddScreenWidget()
{
    // The controls are children of this widget and go with it; the Ui object is not, so it is
    // deleted here.
    delete m_ui;
}

void AddScreenWidget::on_lineEditScreenName_textChanged(const QString &text)
{
    keepWithinBytes(m_ui->lineEditScreenName, text);
}

// With 6 columns, 8 rows make 48 screens: the value steps to 7 (42) and then to 6 (36), which fits
// within 40.
void AddScreenWidget::on_spinBoxRow_valueChanged(int value)
{
    // Stepping back re-runs this until the wall keeps to its screens.
    if (value * m_ui->spinBoxCol->value() > kMaxScreens)
        m_ui->spinBoxRow->setValue(value - 1);
}

void AddScreenWidget::on_spinBoxCol_valueChanged(int value)
{
    if (value * m_ui->spinBoxRow->value() > kMaxScreens)
        m_ui->spinBoxCol->setValue(value - 1);
}

void AddScreenWidget::on_radioButtonLCD_clicked()
{
    m_ui->spinBoxEdgeHorizontal->setEnabled(true);
    m_ui->spinBoxEdgeVertical->setEnabled(true);
}

void AddScreenWidget::on_radioButtonLED_clicked()
{
    // LED screens join without gaps.
    m_ui->spinBoxEdgeHorizontal->setValue(0);
    m_ui->spinBoxEdgeVertical->setValue(0);
    // Locked after being zeroed, so the operator cannot enter a gap again until LCD is clicked.
    m_ui->spinBoxEdgeHorizontal->setEnabled(false);
    m_ui->spinBoxEdgeVertical->setEnabled(false);
}

void AddScreenWidget::on_pushButtonOk_clicked()
{
    // A name of blanks alone trims to nothing. Without the signal the dialog is not accepted, so
    // the form stays open for a correction.
    if (m_ui->lineEditScreenName->text().trimmed().isEmpty()) {
        MessageBoxDialog::error(this, tr("Screen name cannot be empty!"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditScreenName->setFocus();
        return;
    }
    emit pushButtonOk_clicked();
}

void AddScreenWidget::on_pushButtonCancel_clicked()
{
    emit pushButtonCancel_clicked();
}
