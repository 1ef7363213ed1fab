// The Programming page's split layouts: the layout menu, the custom layout of a wall drawn as
// virtual screens, its editing as plain window items (the gestures then change only the
// canvas) and its saving to the processor's layout file.

#include "EditWindow.h"

#include "Common/WaitScope.h"
#include "EditWindowAttributWidget.h"
#include "EditWindowLeftWidget.h"
#include "Preview/InputPreviewWidget.h"
#include "Common/MessageBoxDialog.h"
#include "Common/ScreenSwitchWidget.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "UICanvasWindowItem.h"
#include "VirtualScreenManager.h"
#include "ui_EditWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

UICanvasItemManager *canvas()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

struct LayoutEntry {
    int code;
    const char *text;
    const char *icon;
};

// Menu order; the custom layout comes last although its code is 1.
const LayoutEntry kLayouts[] = {
    {0, QT_TRANSLATE_NOOP("EditWindow", "自由拼接"), ":/icons/resource/icons/split-style.png"},
    {2, QT_TRANSLATE_NOOP("EditWindow", "整屏模式"), ":/icons/resource/icons/split-style1.png"},
    {3, QT_TRANSLATE_NOOP("EditWindow", "2画面1"), ":/icons/resource/icons/split-style2.png"},
    {4, QT_TRANSLATE_NOOP("EditWindow", "2画面2"), ":/icons/resource/icons/split-style3.png"},
    {5, QT_TRANSLATE_NOOP("EditWindow", "4画面1"), ":/icons/resource/icons/split-style4.png"},
    {6, QT_TRANSLATE_NOOP("EditWindow", "4画面2"), ":/icons/resource/icons/split-style5.png"},
    {7, QT_TRANSLATE_NOOP("EditWindow", "4画面3"), ":/icons/resource/icons/split-style6.png"},
    {8, QT_TRANSLATE_NOOP("EditWindow", "6画面"), ":/icons/resource/icons/split-style7.png"},
    {9, QT_TRANSLATE_NOOP("EditWindow", "9画面"), ":/icons/resource/icons/split-style8.png"},
    {1, QT_TRANSLATE_NOOP("EditWindow", "自定义"), ":/icons/resource/icons/split-style-custom.png"},
};

// The layout's icon, and for the checked menu entry the same on the mark colour: menus draw
// the icon of a checked entry in its "on" state, and with an icon they draw no check mark.
QIcon layoutIcon(const QString &file)
{
    QIcon icon(file);
    const QPixmap picture(file);
    if (picture.isNull())
        return icon;
    QPixmap marked(picture.size());
    marked.fill(Qt::transparent);
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(marked.rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(30, 144, 255));
    painter.drawRoundedRect(frame, 4, 4);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    icon.addPixmap(marked, QIcon::Normal, QIcon::On);
    icon.addPixmap(marked, QIcon::Active, QIcon::On);
    return icon;
}

} // namespace

void EditWindow::initSplitLayoutMenu()
{
    m_splitLayoutMenu = new QMenu(this);
    for (const LayoutEntry &entry : kLayouts) {
        auto *action = new QAction(layoutIcon(QString::fromLatin1(entry.icon)), tr(entry.text), this);
        action->setData(entry.code);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, action] { setSplitLayout(action->data().toInt()); });
        m_splitLayoutMenu->addAction(action);
    }
    m_ui->pushButtonSplitLayout->setMenu(m_splitLayoutMenu);
    m_ui->pushButtonSplitLayoutEdit->hide();
    m_ui->pushButtonSplitLayoutSave->hide();
}

void EditWindow::showSplitLayoutChoice()
{
    for (QAction *action : m_splitLayoutMenu->actions()) {
        const bool chosen = action->data().toInt() == m_splitLayout;
        action->setChecked(chosen);
        if (chosen)
            m_ui->pushButtonSplitLayout->setIcon(action->icon());
    }
}

void EditWindow::reloadVirtualScreen()
{
    if (!m_view)
        return;
    const bool editing = m_ui->pushButtonSplitLayoutEdit->isChecked();
    clearWindowAll(false);
    UICanvasItemManager *manager = canvas();
    for (const QString &name : manager->getAllNodeNames()) {
        if (name.startsWith(QLatin1String("VirtualScreenNode"))) {
            manager->deleteCanvasItem(name);
        } else if (name.startsWith(QLatin1String("ScreenNode"))) {
            // The screens stay drawn (the layout need not cover the wall); while editing,
            // inputs dropped onto them draw new rectangles.
            if (auto *screen = qobject_cast<UICanvasScreenItem *>(manager->getCanvasItem(name).data())) {
                screen->setCustomPaintFlag(true);
                screen->setAcceptDrops(editing);
            }
        }
    }
    const std::set<NET_SDK::WINDOW_INFO> layout = VirtualScreenManager::getInstance()->getWindows();
    qDebug() << "WindowInfoList" << layout.size();
    int number = 0;
    for (const NET_SDK::WINDOW_INFO &area : layout) {
        if (editing) {
            createWindowItem(area);
            continue;
        }
        auto *screen = qobject_cast<UICanvasVirtualScreenItem *>(m_view->createVirtualScreenItem().data());
        if (!screen)
            continue;
        screen->setFlag(QGraphicsItem::ItemIsSelectable, false);
        screen->setPos(area.x, area.y);
        screen->setSize(area.w, area.h);
        screen->setIndex(number++);
    }
    if (!editing)
        reloadWindow();
}

void EditWindow::on_pushButtonSplitLayoutEdit_clicked()
{
    const bool editing = m_ui->pushButtonSplitLayoutEdit->isChecked();
    for (QWidget *button : {static_cast<QWidget *>(m_ui->pushButtonClear), static_cast<QWidget *>(m_ui->pushButtonSave),
                            static_cast<QWidget *>(m_ui->pushButtonOSD), static_cast<QWidget *>(m_ui->pushButtonBKG),
                            static_cast<QWidget *>(m_ui->pushButtonSplitLayout)})
        button->setVisible(!editing);
    m_ui->pushButtonSplitLayoutSave->setVisible(editing);
    m_ui->screenSwitchWidget->setEnabled(!editing);
    m_leftWidget->setEnabled(!editing);
    m_ui->inputPreviewWidget->setEnabled(!editing);
    if (editing) {
        m_ui->pushButtonSplitLayoutEdit->setText(tr("取消编辑"));
        if (m_view)
            m_view->setEnabled(true);
        m_attributWidget->setEnabled(true);
        m_ui->toolBarWidget->setEnabled(true);
    } else {
        m_ui->pushButtonSplitLayoutEdit->setText(tr("编辑布局"));
    }
    reloadVirtualScreen();
}

void EditWindow::on_pushButtonSplitLayoutSave_clicked()
{
    const QPointer<EditWindow> self(this);
    VirtualScreenManager *layouts = VirtualScreenManager::getInstance();
    // A layout file that was read and found damaged is replaced only when the operator agrees;
    // declined, the edits stay on the canvas.
    if (layouts->isFileDamaged()) {
        const int answer = MessageBoxDialog::question(
            nullptr, tr("处理器中的文件 %1 已损坏，是否替换？").arg(QStringLiteral("Layout.dat")), __FILE__, __LINE__,
            Q_FUNC_INFO);
        if (!self || answer != 1)
            return;
        layouts->replaceDamagedFile();
    }
    std::set<NET_SDK::WINDOW_INFO> layout;
    {
        WaitScope mask(this);
        if (!mask)
            return;
        // Name order: of two items with one key the first is kept.
        for (UICanvasWindowItem *item : windowItems())
            layout.insert(item->getWindowInfo());
        qDebug() << "WindowInfoList" << layout.size();
        if (!layouts->setWindows(layout)) {
            // The layout file was not written: the edits stay on the canvas to be saved again.
            mask.hide();
            MessageBoxDialog::error(nullptr, tr("保存布局失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
    }
    QTimer::singleShot(100, this, [this] {
        if (m_ui->pushButtonSplitLayoutEdit->isChecked())
            m_ui->pushButtonSplitLayoutEdit->click();
    });
}
