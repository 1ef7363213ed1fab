// The wall's caption and background pictures on the Programming page: the caption item and
// the caption placement sent to the processor, the background windows and the background
// tiles on the screens, and the two dialogs of the tool bar.

#include "EditWindow.h"

#include "Common/PageFeedback.h"
#include "ProcLinkManage.h"
#include "ScreenBKGDialog.h"
#include "ScreenOSDDialog.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsScene>
#include <QPointer>

namespace {

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

UICanvasItemManager *canvas()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

} // namespace

void EditWindow::setScreenOSD(NET_SDK::SCREEN_OSD_INFO info)
{
    // Callers that don't choose get the sending form, so the processor receives the placement as
    // well as the canvas.
    setScreenOSD(info, true);
}

// Brings the caption item in line with `info`, then reports to the processor which screens it
// covers. With bSend false just the canvas changes. Without a view or a canvas manager nothing is
// drawn or sent.
void EditWindow::setScreenOSD(NET_SDK::SCREEN_OSD_INFO info, bool bSend)
{
    UICanvasItemManager *manager = canvas();
    if (!m_view || !manager)
        return;
    // The caption item is the last text item in name order.
    UICanvasTextItem *caption = nullptr;
    QString captionName;
    for (const QString &name : manager->getAllNodeNames()) {
        if (!name.startsWith(QLatin1String("TextNode")))
            continue;
        auto *text = qobject_cast<UICanvasTextItem *>(manager->getCanvasItem(name).data());
        if (text && text->type() == UICanvasTextItem::Type) {
            caption = text;
            captionName = name;
        }
    }

    // Stays empty when the caption is hidden, so the processor is then told of zero screens.
    QList<QGraphicsItem *> colliding;
    if (info.uploadFlag && info.visible) {
        if (!caption) {
            caption = qobject_cast<UICanvasTextItem *>(m_view->createTextItem().data());
            if (!caption)
                return;
            caption->setFlag(QGraphicsItem::ItemIsSelectable, false);
            caption->setZValue(1000);
        }
        // The info goes in before the collision query, so the query works on the updated item.
        caption->setScreenOSDInfo(info);
        colliding = m_view->scene()->collidingItems(caption, Qt::IntersectsItemShape);
    } else if (caption) {
        deleteWindowItem(captionName);
        // The item is gone after the deletion; clearing the pointer makes the rectangle below an
        // empty one instead of reading a dead item.
        caption = nullptr;
    }
    if (!bSend)
        return;

    // Per screen under the caption: its output, where the overlap lies in the caption picture,
    // its size, where it lies on the screen, and its top edge on the wall.
    const QRect c = caption ? caption->sceneBoundingRect().toRect() : QRect();
    QString values;
    int count = 0;
    for (QGraphicsItem *item : qAsConst(colliding)) {
        if (item->type() != UICanvasScreenItem::Type)
            continue;
        auto *screen = static_cast<UICanvasScreenItem *>(item);
        const QRect s = screen->sceneBoundingRect().toRect();
        const QRect b = s.intersected(c);
        // Example: a caption at (1800,100) of 400x80 over a screen at (1920,0) of 1920x1080 with
        // outch 2 overlaps in (1920,100) of 280x80, which gives ",3,120,0,280,80,0,100". The last
        // number is the wall position, not the offset within the screen.
        values += QStringLiteral(",%1,%2,%3,%4,%5,%6,%7")
                      .arg(screen->getScreenMapInfo().outch + 1)
                      .arg(b.left() - c.left())
                      .arg(b.top() - c.top())
                      .arg(b.width())
                      .arg(b.height())
                      .arg(b.left() - s.left())
                      .arg(b.top());
        ++count;
    }
    // The number of screens goes in front of their groups, so one screen gives ",1,3,120,..." and
    // none gives just ",0".
    if (!link()->setScreenOSDInfo(info, QStringLiteral(",%1").arg(count) + values))
        PageFeedback::error(tr("设置字幕参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void EditWindow::downloadBKG()
{
    if (!m_view)
        return;
    bool background = false;
    // A single background window in the processor's list is enough for the tiles to be drawn.
    for (const NET_SDK::WINDOW_INFO &info : link()->getWindowInfoList())
        background = background || info.bkg;
    if (!background)
        return;
    ReportGate::Hold hold(m_gate);
    showBackgroundTiles();
}

// Replaces the wall's windows by one locked background window per screen that has an output card.
// The order matters: windows are cleared first, then the background flag is switched off, then the
// new windows are opened.
void EditWindow::openWindowBKG()
{
    if (!m_view)
        return;
    ReportGate::Hold hold(m_gate);
    const QPointer<EditWindow> self(this);
    ProcLinkManage *proc = link();
    clearWindowAll(true);
    QCoreApplication::processEvents();
    // processEvents() may run code that destroys this page, so its members are touched again only
    // after this check.
    if (!self || !m_view)
        return;
    if (!proc->setScreenBKGFlag(false)) {
        PageFeedback::error(tr("关闭底图失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The cell records are collected up front, so the loop below does not depend on the screen
    // items while it sends commands.
    QList<NET_SDK::SCREEN_MAP_INFO> cells;
    for (UICanvasScreenItem *screen : screenItems())
        cells.append(screen->getScreenMapInfo());
    for (const NET_SDK::SCREEN_MAP_INFO &cell : qAsConst(cells)) {
        if (cell.index < 0 || cell.screenGroup < 0 || cell.outch < 0
            || !NET_SDK::isCardPresent(proc->getOutputCardPortInfo(cell.outch).type))
            continue;
        NET_SDK::WINDOW_INFO window;
        // Index and z-index are asked for anew in each round, because the windows opened before
        // may have changed both answers.
        window.windowIndex = proc->getFreeWindowIndex();
        window.screenGroup = cell.screenGroup;
        window.zIndex = int(proc->getWindowInfoList().size());
        window.source = proc->getInputImageIndex();
        window.cropIndex = -1;
        // Same rules as normalizedRect() without its width step: an odd x or width goes up by one,
        // so 1921 becomes 1922, and x is held at -4096 or above.
        window.x = cell.x < -4096 ? -4096 : cell.x + (cell.x & 1);
        window.y = cell.y == -91 ? -90 : cell.y;
        window.w = cell.w + (cell.w & 1);
        window.h = cell.h;
        window.lock = true;
        window.bkg = true;
        window.rev = 1;
        // The attribute is set only on a window that did open. A failure is logged and the
        // remaining cells still get their windows.
        if (!proc->openWindow(window) || !proc->setWindowAttribut(window, QStringLiteral("bkg"), true))
            qWarning().noquote() << "底图开窗失败！";
    }
    proc->setSW(0, -1);
    QCoreApplication::processEvents();
}

void EditWindow::on_pushButtonOSD_clicked()
{
    ReportGate::Hold hold(m_gate);
    // The dialog goes with the page if the page goes while it runs.
    QPointer<ScreenOSDDialog> dialog = new ScreenOSDDialog(this);
    dialog->exec();
    // If the page took the dialog with it, the pointer is null by now and the delete does nothing.
    delete dialog;
}

void EditWindow::on_pushButtonBKG_clicked()
{
    ReportGate::Hold hold(m_gate);
    QPointer<ScreenBKGDialog> dialog = new ScreenBKGDialog(this);
    dialog->exec();
    delete dialog;
}
