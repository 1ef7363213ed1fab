#pragma once

// Answers the modal dialogs a test opens (exec() of a box, a file dialog, an input frame).
// Arm the answer before the call that runs the dialog; the answer runs inside its modal loop:
//
//     TestSupport::answerModal<MessageBoxDialog>(
//         [](MessageBoxDialog *box) { box->messageWidget()->ui()->pushButtonOk->click(); });
//     QCOMPARE(MessageBoxDialog::question(nullptr, text, __FILE__, __LINE__, Q_FUNC_INFO), 1);
//
//     TestSupport::answerFileDialog(dir.filePath("chosen.png")); // QString() presses Cancel
//     QVERIFY(browse(path));
//
// The answer cannot get lost: every 10 ms, while the first dialog of type T found as
// QApplication::activeModalWidget() is still the active modal widget, `answer` is called again,
// until that dialog has closed (finished, hidden or deleted). So `answer` must be meant to close
// the dialog and be safe to repeat; a dialog that should stay open (a refused input) is checked
// with a plain one-shot timer instead. While another box sits over the dialog, nothing is done.
// A dialog still open `timeoutMs` after arming fails the running test, and every modal widget is
// then closed so that exec() returns instead of hanging the suite. When no such dialog shows up
// within `timeoutMs`, the answer ends quietly. Deleting the returned timer cancels it.

#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace TestSupport {

constexpr int kModalTimeoutMs = 10000;

// The type-free core of answerModal(): `matches` picks the dialog among the modal widgets.
QPointer<QTimer> answerModalWidget(std::function<bool(QWidget *)> matches, std::function<void(QWidget *)> answer,
                                   int timeoutMs, const char *file, int line);

template<typename T>
QPointer<QTimer> answerModal(std::function<void(T *)> answer, int timeoutMs = kModalTimeoutMs,
                             const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    return answerModalWidget([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                             [answer](QWidget *w) { answer(static_cast<T *>(w)); }, timeoutMs, file, line);
}

// Answers the next QFileDialog by typing `path` (made absolute) into its file name field and
// pressing Return, which works before the dialog's folder model has read the folder. An empty
// `path` rejects the dialog.
QPointer<QTimer> answerFileDialog(const QString &path, int timeoutMs = kModalTimeoutMs,
                                  const char *file = __builtin_FILE(), int line = __builtin_LINE());

} // namespace TestSupport
