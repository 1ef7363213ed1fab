/*
 * Shows a modal message box, in most cases after logging its text. The static functions share one
 * path: log with the caller's location (a question skips this), build a dialog on the stack, fill
 * it and block in exec() until it is closed. The inner widget does not touch the dialog's result;
 * it emits accepted or rejected, which setMessage() ties to accept() and reject(). A dialog built
 * directly therefore needs setMessage() before its buttons can close it.
 */
#include "MessageBoxDialog.h"

#include "ShellResources.h"
#include "WindowPlacement.h"
#include "ui_MessageBoxDialog.h"

#include <QMessageLogger>
#include <QPixmap>

MessageBoxDialog::MessageBoxDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    m_widget = new MessageBoxWidget(this);
    setCentralWidget(m_widget);
    resize(320, 180);
    WindowPlacement::centreOn(this, parent);
}

void MessageBoxDialog::setMessage(Icon icon, const QString &title, const QString &text)
{
    // An empty title keeps the title the window already has.
    if (!title.isEmpty())
        setWindowTitle(title);
    m_widget->setMessage(icon, text);
    // A dialog can be given several messages; the unique connection keeps a second call from tying
    // each signal twice.
    connect(m_widget, &MessageBoxWidget::accepted, this, &QDialog::accept, Qt::UniqueConnection);
    connect(m_widget, &MessageBoxWidget::rejected, this, &QDialog::reject, Qt::UniqueConnection);
}

int MessageBoxDialog::run(QWidget *parent, Icon icon, const char *title, const QString &text)
{
    MessageBoxDialog dialog(parent);
    // The callers only mark the literal with QT_TR_NOOP; the translation is looked up here, when
    // the box opens.
    dialog.setMessage(icon, tr(title), text);
    return dialog.exec();
}

int MessageBoxDialog::success(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    // The text goes in as an argument, not as the format, so a message that contains "%s" is
    // printed as it stands.
    QMessageLogger(file, line, function).info("%s", text.toUtf8().constData());
    return run(parent, Success, QT_TR_NOOP("Success"), text);
}

int MessageBoxDialog::information(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    QMessageLogger(file, line, function).info("%s", text.toUtf8().constData());
    return run(parent, Information, QT_TR_NOOP("Information"), text);
}

int MessageBoxDialog::warning(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    QMessageLogger(file, line, function).warning("%s", text.toUtf8().constData());
    return run(parent, Warning, QT_TR_NOOP("Warning"), text);
}

int MessageBoxDialog::error(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    QMessageLogger(file, line, function).critical("%s", text.toUtf8().constData());
    return run(parent, Critical, QT_TR_NOOP("Critical"), text);
}

int MessageBoxDialog::question(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    Q_UNUSED(file)
    Q_UNUSED(line)
    Q_UNUSED(function)
    return run(parent, Question, QT_TR_NOOP("Question"), text);
}

MessageBoxWidget::MessageBoxWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MessageBoxDialog)
{
    initShellResources();
    m_ui->setupUi(this);
}

MessageBoxWidget::~MessageBoxWidget()
{
    delete m_ui;
}

void MessageBoxWidget::setMessage(MessageBoxDialog::Icon icon, const QString &text)
{
    m_ui->labelMsg->setText(text);
    // Hidden for each message and shown again only for a question, so a box reused after a
    // question loses its Cancel.
    m_ui->pushButtonCancel->hide();
    QString picture;
    switch (icon) {
    case MessageBoxDialog::Success:
        picture = QStringLiteral(":/icons/ok");
        break;
    case MessageBoxDialog::Information:
        picture = QStringLiteral(":/icons/info");
        break;
    case MessageBoxDialog::Warning:
        picture = QStringLiteral(":/icons/warn");
        break;
    case MessageBoxDialog::Critical:
        picture = QStringLiteral(":/icons/error");
        break;
    case MessageBoxDialog::Question:
        picture = QStringLiteral(":/icons/question");
        m_ui->pushButtonCancel->show();
        break;
    }
    // A value outside the enum matches no case and leaves the path empty, which clears the picture
    // of an earlier message.
    m_ui->labelIcon->setPixmap(picture.isEmpty() ? QPixmap() : QPixmap(picture));
}

void MessageBoxWidget::on_pushButtonOk_clicked()
{
    emit accepted();
}

void MessageBoxWidget::on_pushButtonCancel_clicked()
{
    emit rejected();
}
