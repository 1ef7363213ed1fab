/*
 * Answers modal dialogs from a timer that runs inside their own event loops. The timer's poll()
 * waits for a matching active modal widget, remembers it and calls the answer until that widget
 * has closed, then the timer deletes itself. If the time runs out on a dialog already found, the
 * test fails and the modal widgets are closed. answerFileDialog() is one such answer, built for
 * QFileDialog.
 */
#include "ModalAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace TestSupport {

namespace {

// Closes the modal widgets from the top down, so that every exec() under them returns.
void closeModalWidgets()
{
    QWidget *previous = nullptr;
    // Closing one modal widget brings the one below it to the top. Getting the same widget twice
    // running means it stayed open, and the loop would never end without the check.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (modal == previous)
            break; // it refuses to close
        previous = modal;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

class ModalAnswerer : public QTimer
{
public:
    ModalAnswerer(std::function<bool(QWidget *)> matches, std::function<void(QWidget *)> answer, int timeoutMs,
                  const char *file, int line)
        : m_matches(std::move(matches)), m_answer(std::move(answer)), m_timeoutMs(timeoutMs), m_file(file),
          m_line(line)
    {
        setInterval(10);
        connect(this, &QTimer::timeout, this, &ModalAnswerer::poll);
        m_clock.start();
        start();
    }

private:
    void finish()
    {
        stop();
        deleteLater();
    }

    void poll()
    {
        if (m_busy)
            return; // an answer that runs an event loop of its own
        // m_closed also covers a dialog that finished and was shown again between two polls.
        if (m_seen && (m_closed || !m_dialog || !m_dialog->isVisible())) {
            finish();
            return;
        }
        if (m_clock.elapsed() > m_timeoutMs) {
            // Deletion is only scheduled here, so the members can still be read below.
            finish();
            if (!m_seen)
                return;
            // The text is built before anything is closed, because closing may delete the dialog.
            const QByteArray what = QByteArray("modal ") + m_dialog->metaObject()->className() + " \""
                                    + m_dialog->windowTitle().toUtf8() + "\" still open after "
                                    + QByteArray::number(m_timeoutMs) + " ms of answering";
            closeModalWidgets();
            if (m_dialog && m_dialog->isVisible())
                m_dialog->close();
            // Through qVerify, so that QEXPECT_FAIL applies as to any check.
            QTest::qVerify(false, "answered dialog closed", what.constData(), m_file, m_line);
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        // Once a dialog is chosen only that one is answered: a second of the same type is left
        // alone, and a box on top suspends the answering.
        if (!modal || (m_seen ? modal != m_dialog : !m_matches(modal)))
            return;
        if (!m_seen) {
            m_seen = true;
            m_dialog = modal;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                connect(dialog, &QDialog::finished, this, [this] { m_closed = true; });
        }
        m_busy = true;
        m_answer(modal);
        m_busy = false;
        if (m_closed || !m_dialog || !m_dialog->isVisible())
            finish();
    }

    std::function<bool(QWidget *)> m_matches;
    std::function<void(QWidget *)> m_answer;
    int m_timeoutMs;
    const char *m_file;
    int m_line;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_dialog;
    bool m_seen = false;
    bool m_closed = false;
    bool m_busy = false;
};

} // namespace

QPointer<QTimer> answerModalWidget(std::function<bool(QWidget *)> matches, std::function<void(QWidget *)> answer,
                                   int timeoutMs, const char *file, int line)
{
    // The QPointer turns null when the timer deletes itself, so a caller may delete it at any
    // time.
    return new ModalAnswerer(std::move(matches), std::move(answer), timeoutMs, file, line);
}

QPointer<QTimer> answerFileDialog(const QString &path, int timeoutMs, const char *file, int line)
{
    // An empty path has to stay empty, as absoluteFilePath() would turn it into the current
    // directory and the dialog would not be rejected.
    const QString absolute = path.isEmpty() ? QString() : QDir::current().absoluteFilePath(path);
    return answerModal<QFileDialog>(
        [absolute](QFileDialog *dialog) {
            if (absolute.isEmpty()) {
                dialog->reject();
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                // No widgets of its own: hand the path over directly.
                dialog->selectFile(absolute);
                // accept() is protected in QFileDialog, so it is invoked by name.
                QMetaObject::invokeMethod(dialog, "accept");
                return;
            }
            name->setText(QDir::toNativeSeparators(absolute));
            QTest::keyClick(name, Qt::Key_Return);
        },
        timeoutMs, file, line);
}

} // namespace TestSupport
