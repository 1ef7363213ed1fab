/*
 * Lets the operator pick a wall, see its screens and send a power code to its displays. Showing
 * the page rebuilds the wall tabs, and the tab change leads to switchScreen(), which draws the
 * wall and restores its protocol choice from the settings. The protocol box carries the section
 * name of each entry as its data, and powerScreens() looks the code up by that name. Code that
 * changes the box blocks its signals, so only a choice by the user is stored.
 */
#include "ScreenControlWidget.h"

#include "Common/PageFeedback.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "RallBlockSignal.h"
#include "ResolutionManager.h"
#include "ScreenControlProtocols.h"
#include "UICanvasScreenItem.h"
#include "ui_ScreenControlWidget.h"

#include <QGraphicsScene>
#include <QSettings>
#include <QTimer>

namespace {

// The displays' serial ports run at this rate.
constexpr int kDisplayRate = 9600;
// Margin around the wall, in wall pixels, when it is fitted into the view.
constexpr int kSceneMargin = 400;

QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// Where the protocol choice of a wall is kept; `number` is the wall index + 1.
QString protocolKey(int number)
{
    // Wall index 0 gives "ScreenControl/ScreenGroup1/Protocol". Reader and writer both have to add
    // the 1.
    return QStringLiteral("ScreenControl/ScreenGroup%1/Protocol").arg(number);
}

} // namespace

ScreenControlWidget::ScreenControlWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ScreenControlWidget)
    , m_tablePath(ScreenControlProtocols::builtInPath())
{
    // The order matters: initUi() hands the scene made by initData() to the view, and
    // initConnect() needs the widgets that initUi() creates.
    initData();
    initUi();
    initConnect();
}

ScreenControlWidget::~ScreenControlWidget()
{
    delete m_ui;
}

void ScreenControlWidget::initData()
{
    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(Qt::transparent);
}

void ScreenControlWidget::initUi()
{
    m_ui->setupUi(this);
    m_ui->graphicsView->setScene(m_scene);
    m_ui->graphicsView->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    fillProtocols();
}

void ScreenControlWidget::initConnect()
{
    connect(m_ui->screenSwitchWidget, &ScreenSwitchWidget::currentIndexChanged, this, &ScreenControlWidget::switchScreen);
    // Another client or the front panel chose another wall: the same tab here.
    ReportGate::follow(ProcLinkManage::getInstance(), &ProcLinkManage::syncSwitchScreen, m_ui->screenSwitchWidget,
                       &ScreenSwitchWidget::setCurrentIndex);
}

void ScreenControlWidget::setProtocolTable(const QString &path)
{
    m_tablePath = path;
    fillProtocols();
}

void ScreenControlWidget::fillProtocols()
{
    // Clearing and refilling moves the current index to -1 and then to 0. Unblocked, the change
    // handler would write those values over the stored choice of the current wall. After a refill
    // the first entry is selected until switchScreen() restores the choice.
    RallBlockSignal block(m_ui->comboBoxProtocol);
    m_ui->comboBoxProtocol->clear();
    const ScreenControlProtocols table(m_tablePath);
    for (const QString &section : table.sections())
        m_ui->comboBoxProtocol->addItem(QStringLiteral("%1.%2").arg(section, table.displayName(section)), section);
}

void ScreenControlWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void ScreenControlWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    reScale();
}

void ScreenControlWidget::refresh()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    m_ui->screenSwitchWidget->clear();
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : link->getScreenGroupInfoList(false))
        m_ui->screenSwitchWidget->add(group.name, group.index, false);
    // The tab strip's change then draws that wall.
    QTimer::singleShot(0, this, [this] {
        m_ui->screenSwitchWidget->setCurrentIndex(ProcLinkManage::getInstance()->currentGroupIndex());
    });
}

void ScreenControlWidget::switchScreen(int group)
{
    // The scene owns its items, so clearing it also deletes those of the wall drawn before.
    m_scene->clear();
    const NET_SDK::SCREEN_GROUP_INFO info = ProcLinkManage::getInstance()->getScreenGroupInfo(group);
    const NET_SDK::RESOLUTION_INFO resolution = ResolutionManager::getInstance()->item(info.res);
    int right = 0;
    int bottom = 0;
    for (int r = 0; r < info.row; ++r) {
        for (int c = 0; c < info.col; ++c) {
            // A cell the group does not list is drawn where the grid puts it.
            NET_SDK::SCREEN_MAP_INFO cell{c + info.col * r,
                                          info.index,
                                          -1,
                                          c * (info.hspacing + resolution.HActive),
                                          r * (info.vspacing + resolution.VActive),
                                          resolution.HActive,
                                          resolution.VActive,
                                          1.0};
            for (const NET_SDK::SCREEN_MAP_INFO &listed : info.cells) {
                if (listed.index == cell.index) {
                    cell = listed;
                    break;
                }
            }
            auto *item = new UICanvasScreenItem(nullptr);
            m_scene->addItem(item);
            item->setPos(cell.x, cell.y);
            item->setSize(cell.w, cell.h);
            item->setFlag(QGraphicsItem::ItemIsSelectable, false);
            // Neither selectable nor enabled: the drawing is only a picture of the wall.
            item->setEnabled(false);
            item->setScreenGroupInfo(info);
            item->setScreenMapInfo(cell);
            // Listed cells may lie off the regular grid, so the extent is collected from the cells
            // drawn instead of from the row and column counts.
            right = qMax(right, cell.x + cell.w);
            bottom = qMax(bottom, cell.y + cell.h);
        }
    }
    m_scene->setSceneRect(0, 0, right, bottom);
    reScale();

    RallBlockSignal block(m_ui->comboBoxProtocol);
    // The stored value is the position in the box, not the section name, so it depends on the
    // table order. A wall without a stored choice gets the first entry.
    m_ui->comboBoxProtocol->setCurrentIndex(store().value(protocolKey(group + 1), 0).toInt());
}

void ScreenControlWidget::reScale()
{
    QGraphicsView *view = m_ui->graphicsView;
    const QTransform old = view->transform();
    // Drops the earlier scale and keeps the translation; otherwise the factors of successive
    // resizes would multiply.
    view->setTransform(QTransform::fromTranslate(old.dx(), old.dy()));
    const double w = view->width();
    const double h = view->height();
    const QRectF rect = m_scene->sceneRect();
    // Taking the larger of wall and view as divisor caps each ratio at 1. A 3840 x 1080 wall in an
    // 800 x 600 view gives 800 / 4240 = 0.19 and 600 / 1480 = 0.41, and the smaller one makes both
    // directions fit.
    const double scale = qMin(w / qMax(rect.width() + kSceneMargin, w), h / qMax(rect.height() + kSceneMargin, h));
    view->scale(scale, scale);
}

void ScreenControlWidget::on_comboBoxProtocol_currentIndexChanged(int index)
{
    QSettings settings = store();
    settings.setValue(protocolKey(m_ui->screenSwitchWidget->currentIndex() + 1), index);
    // Writes the choice out at once instead of leaving it to a later automatic sync.
    settings.sync();
}

void ScreenControlWidget::on_pushButtonOpen_clicked()
{
    powerScreens(true);
}

void ScreenControlWidget::on_pushButtonClose_clicked()
{
    powerScreens(false);
}

void ScreenControlWidget::powerScreens(bool on)
{
    // With nothing selected the data is invalid and the name empty, so the lookup fails and the
    // operator is asked to set a protocol.
    const QString section = m_ui->comboBoxProtocol->currentData().toString();
    const ScreenControlProtocols table(m_tablePath);
    if (!table.contains(section)) {
        MessageBoxDialog::error(this, tr("请设置屏控协议！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QByteArray code;
    if (!table.code(section, on, &code)) {
        // A code cut short at a bad digit would switch nothing or something else: none is sent.
        qCritical().noquote() << QStringLiteral("power code of protocol %1 is not hex bytes, nothing sent").arg(section);
        MessageBoxDialog::error(this, tr("请设置屏控协议！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!ProcLinkManage::getInstance()->sendDataEx(code, kDisplayRate)) {
        MessageBoxDialog::error(this, tr("控制失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    PageFeedback::info(on ? tr("大屏已开机！") : tr("大屏已关机！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
