#pragma once

// Helpers of the caption and background suites: the boxes a dialog shows, the wire lines of
// captions, backgrounds and windows, and a wall of the standard chassis with windows.
#include "Common/CWaitMask.h"
#include "FakeChassis.h"
#include "LogCapture.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "PageHarness.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace OverlayTest {

// Answers every message box with its default button until deleted; the texts are recorded.
class Boxes
{
public:
    Boxes()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<MessageBoxDialog *>(QApplication::activeModalWidget());
            if (!box || box == m_last)
                return;
            m_last = box;
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("labelMsg")))
                texts << label->text();
            box->accept();
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
    QPointer<MessageBoxDialog> m_last;
};

// The caption, background and window lines among the fake's lines.
inline QStringList overlayLines(const QStringList &lines)
{
    QStringList picked;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("{O")) || line.startsWith(QLatin1String("{W")))
            picked << line;
    }
    return picked;
}

// The order in which the log showed these texts (each at the beginning of a message).
inline QStringList logOrder(const LogCapture &log, const QStringList &texts)
{
    QStringList order;
    for (const LogCapture::Entry &entry : log.entries()) {
        for (const QString &text : texts) {
            if (entry.text.startsWith(text))
                order << text;
        }
    }
    return order;
}

} // namespace OverlayTest
