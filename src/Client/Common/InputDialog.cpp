/*
 * Asks for one line of text in a framed dialog. The form sits in an InputWidget, whose button
 * slots end the QDialog they find as its parent; OK does so only when the text is not blank. The
 * caller then reads the line with getText().
 */
#include "InputDialog.h"

#include "MessageBoxDialog.h"
#include "ui_InputDialog.h"

InputDialog::InputDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(320, 160);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new InputWidget(this);
    setCentralWidget(m_widget);
}

InputDialog::InputDialog(QWidget *parent, const QString &title, const QString &label, const QString &text)
    : InputDialog(parent)
{
    setWindowTitle(title);
    m_widget->ui()->label->setText(label);
    // Raises textChanged, so an initial text over the byte limit is shortened too.
    m_widget->ui()->lineEdit->setText(text);
}

void InputDialog::setSize(const QSize &size)
{
    resize(size);
}

QString InputDialog::getText() const
{
    // Spaces at both ends are included, since the OK check trims only a copy.
    return m_widget->ui()->lineEdit->text();
}

InputWidget::InputWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::InputDialog)
{
    // Also connects the on_..._... slots by name, so a renamed widget or slot loses its connection
    // without a compile error.
    m_ui->setupUi(this);
}

InputWidget::~InputWidget()
{
    delete m_ui;
}

void InputWidget::on_pushButtonOk_clicked()
{
    if (!m_ui->lineEdit->text().trimmed().isEmpty()) {
        if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
            frame->accept();
        return;
    }
    MessageBoxDialog::error(this, tr("输入内容不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
    m_ui->lineEdit->setFocus();
}

void InputWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}

void InputWidget::on_lineEdit_textChanged(const QString &text)
{
    // Setting the shorter text raises this again, so the text loses one character at a time
    // from its end until it fits.
    if (text.toUtf8().size() > kMaxBytes)
        m_ui->lineEdit->setText(text.left(text.size() - 1));
}
