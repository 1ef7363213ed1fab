#pragma once

// Helpers of the scene and polling suites: the tool box pages, snapshot files, message
// boxes answered with their text recorded, and the context menu of a list row.
#include "ProgrammingTest.h"

#include "Programming/EditWindow.h"
#include "FakeChassis.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>

namespace SceneTest {

inline FakeChassis::Scene scene(int index, int group, const QString &name, QList<FakeChassis::Window> windows = {})
{
    FakeChassis::Scene s;
    s.index = index;
    s.group = group;
    s.name = name;
    s.windows = windows;
    return s;
}

inline QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline void writeSnapshot(int scene, const QColor &color, const QSize &size = QSize(1920, 1080))
{
    QDir().mkpath(QStringLiteral("scene/images"));
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(EditWindow::snapshotPath(scene), "JPG", 90);
}

inline void removeSnapshots()
{
    QDir(QStringLiteral("scene/images")).removeRecursively();
    QDir().mkpath(QStringLiteral("scene/images"));
}

// Answers the next message box with Ok (accept) or Cancel, keeping its text.
inline QPointer<QTimer> answerBox(QString *text, bool ok = true)
{
    return TestSupport::answerModal<MessageBoxDialog>([text, ok](MessageBoxDialog *box) {
        if (text)
            *text = box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
        if (ok)
            box->accept();
        else
            box->reject();
    });
}

// Right click on the row (a context menu event on the list's viewport) and the entry chosen.
inline bool rowAction(QListWidget *list, int row, const QString &text)
{
    ProgrammingTest::PopupAnswer answer(text);
    const QPoint at = list->visualItemRect(list->item(row)).center();
    list->setCurrentRow(row);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    return answer.triggered;
}

// The colour in the middle of a row's icon, and the icon's largest size.
inline QColor iconColour(const QListWidgetItem *row)
{
    const QIcon icon = row->icon();
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return QColor();
    const QImage image = icon.pixmap(sizes.last()).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

inline QSize iconSize(const QListWidgetItem *row)
{
    const QList<QSize> sizes = row->icon().availableSizes();
    return sizes.isEmpty() ? QSize() : sizes.last();
}

inline QList<int> rowIndexes(const QListWidget *list)
{
    QList<int> indexes;
    for (int i = 0; i < list->count(); ++i)
        indexes << list->item(i)->data(256).toInt();
    return indexes;
}

inline QList<int> selectedIndexes(const QListWidget *list)
{
    QList<int> indexes;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            indexes << list->item(i)->data(256).toInt();
    }
    return indexes;
}

inline bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace SceneTest
