/*
 * Fills the input tree with the present ports and the user's input groups, and remembers the
 * selected port and clip across rebuilds. A refresh throws the rows away, builds them again from
 * the cached records and then looks up the remembered row, so row pointers do not survive it.
 * Changes of the current row update the remembered pair and are announced as a port index. Menus
 * and dialogs change clips and groups through their managers, and while a scene poll runs an event
 * filter keeps the user out.
 */
#include "InputSignalWidget.h"

#include "AddInputClipDialog.h"
#include "AddInputGroupDialog.h"
#include "Common/ReportGate.h"
#include "InputCardTreeWidget.h"
#include "InputGroupManager.h"
#include "Common/PageFeedback.h"
#include "ProcLinkManage.h"
#include "ProgrammingResources.h"
#include "RallBlockSignal.h"
#include "ui_InputSignalWidget.h"

#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>

InputSignalWidget::InputSignalWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::InputSignalWidget)
{
    initProgrammingResources();
    m_ui->setupUi(this);
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // miss them.
    m_ui->treeWidgetInputSignal->viewport()->installEventFilter(this);
    m_ui->toolButtonNewFloder->installEventFilter(this);

    InputCardTreeWidget *tree = m_ui->treeWidgetInputSignal;
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setDragEnabled(true);
    tree->setAcceptDrops(false);
    tree->setDragDropMode(QAbstractItemView::DragOnly);
    tree->setDefaultDropAction(Qt::CopyAction);

    // This row lives as long as the tree; refresh() replaces only its children.
    m_videoInputs = new QTreeWidgetItem;
    m_videoInputs->setData(0, Qt::DisplayRole, tr("Video Inputs"));
    m_videoInputs->setData(0, Qt::DecorationRole, QIcon(QStringLiteral(":/icons/folder")));
    tree->insertTopLevelItem(0, m_videoInputs);

    ProcLinkManage *link = ProcLinkManage::getInstance();
    ReportGate::follow(link, &ProcLinkManage::inputcardChanged, this, &InputSignalWidget::refresh);
    ReportGate::follow(link, &ProcLinkManage::pollingStatus, this, [this](int, bool) { setPollingLock(); });
}

InputSignalWidget::~InputSignalWidget()
{
    delete m_ui;
}

InputCardTreeWidget *InputSignalWidget::tree() const
{
    return m_ui->treeWidgetInputSignal;
}

// Caches the state, because eventFilter() consults it for each event it sees.
void InputSignalWidget::setPollingLock()
{
    m_pollingLock = ProcLinkManage::getInstance()->isPollingScene();
}

void InputSignalWidget::refresh()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    InputCardTreeWidget *tree = m_ui->treeWidgetInputSignal;
    {
        // Deleting the current row would make the tree report another one and overwrite the
        // remembered port and clip, which restoreSelection() still needs.
        RallBlockSignal guard(tree);
        setPollingLock();
        qDeleteAll(m_videoInputs->takeChildren());
    }
    // Deleting a top-level item also takes it out of the tree; the list must be emptied at once,
    // as its pointers are now dangling.
    qDeleteAll(m_groupItems);
    m_groupItems.clear();

    for (const NET_SDK::CARD_PORT_INFO &port : link->getInputCardPortList(false)) {
        if (!NET_SDK::isCardPresent(port.type))
            continue;
        m_videoInputs->addChild(InputCardTreeWidget::createInputItem(port));
        m_videoInputs->setExpanded(true);
    }
    for (const NET_SDK::INPUT_GROUP_INFO &group : InputGroupManager::getInstance()->items()) {
        auto *row = new QTreeWidgetItem;
        row->setData(0, Qt::DisplayRole, group.name);
        row->setData(0, Qt::DecorationRole, QIcon(QStringLiteral(":/icons/folder")));
        // For a group row this role holds the group's number, not a port. The row gets no kind and
        // no clip, and that is how readers tell it from an input.
        row->setData(0, InputCardTreeWidget::kIndexRole, group.index);
        tree->addTopLevelItem(row);
        m_groupItems.append(row);
        // Members are shown from the cache as they are, a port the chassis lacks included,
        // unless the panel leaves such ports out.
        for (int member : group.inputs) {
            const NET_SDK::CARD_PORT_INFO port = link->getInputCardPortInfo(member);
            if (showsGroupMember(port))
                row->addChild(InputCardTreeWidget::createInputItem(port));
        }
    }
    restoreSelection();
}

// Searches the rows under "Video Inputs", not the copies inside groups. With nothing remembered
// (-1 and -1) it takes the first input with a signal, or the first input if none has one;
// otherwise it looks for the remembered port and clip.
void InputSignalWidget::restoreSelection()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    InputCardTreeWidget *tree = m_ui->treeWidgetInputSignal;
    const auto makeCurrent = [tree](QTreeWidgetItem *item) {
        item->setSelected(true);
        tree->setCurrentItem(item);
    };
    for (int i = 0; i < m_videoInputs->childCount(); ++i) {
        QTreeWidgetItem *input = m_videoInputs->child(i);
        const int port = input->data(0, InputCardTreeWidget::kIndexRole).toInt();
        if (m_selectedIndex == -1 && m_selectedClip == -1) {
            if (link->getInputCardPortInfo(port).signal) {
                makeCurrent(input);
                break;
            }
            continue;
        }
        if (port != m_selectedIndex)
            continue;
        if (m_selectedClip == -1) {
            makeCurrent(input);
            continue;
        }
        // A remembered clip that no longer exists is not replaced by its input.
        for (int c = 0; c < input->childCount(); ++c) {
            QTreeWidgetItem *clip = input->child(c);
            if (clip->data(0, InputCardTreeWidget::kIndexRole).toInt() == m_selectedIndex
                && clip->data(0, InputCardTreeWidget::kClipRole).toInt() == m_selectedClip) {
                makeCurrent(clip);
                input->setExpanded(true);
                return;
            }
        }
    }
    // Choosing an input in the loop runs the current-item slot, which stores its port, so this
    // still holds only if no input had a signal.
    if (m_selectedIndex == -1 && m_selectedClip == -1 && m_videoInputs->childCount() > 0)
        makeCurrent(m_videoInputs->child(0));
}

// Reads the tree's current row, not the remembered pair. A group row, the "Video Inputs" row or no
// row gives -1 for both; a whole input gives its port and clip -1.
QVariantHash InputSignalWidget::getSelectSignal() const
{
    QVariantHash hash{{QStringLiteral("index"), -1}, {QStringLiteral("clip"), -1}};
    const QTreeWidgetItem *item = m_ui->treeWidgetInputSignal->currentItem();
    if (item && item->data(0, InputCardTreeWidget::kKindRole).toString() == QLatin1String("input")) {
        hash.insert(QStringLiteral("index"), item->data(0, InputCardTreeWidget::kIndexRole).toInt());
        hash.insert(QStringLiteral("clip"), item->data(0, InputCardTreeWidget::kClipRole).toInt());
    }
    return hash;
}

// Selects a whole input by port number; an unknown number leaves the selection alone.
void InputSignalWidget::setCurrentIndex(int index)
{
    for (int i = 0; i < m_videoInputs->childCount(); ++i) {
        QTreeWidgetItem *input = m_videoInputs->child(i);
        if (input->data(0, InputCardTreeWidget::kIndexRole).toInt() != index)
            continue;
        input->setSelected(true);
        m_ui->treeWidgetInputSignal->setCurrentItem(input);
        // Stored here as well, because the slot does not run when the row was already current.
        m_selectedIndex = index;
        m_selectedClip = -1;
        return;
    }
}

// An emptied tree reports a null row; returning early then keeps the remembered selection for the
// next rebuild.
void InputSignalWidget::on_treeWidgetInputSignal_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    Q_UNUSED(previous)
    if (!current)
        return;
    const QVariant index = current->data(0, InputCardTreeWidget::kIndexRole);
    // A group's number must not be taken for a port. On a group row both remembered values stay,
    // and the signal repeats the last port.
    if (!m_groupItems.contains(current) && index.isValid())
        m_selectedIndex = index.toInt();
    const QVariant clip = current->data(0, InputCardTreeWidget::kClipRole);
    if (clip.isValid())
        m_selectedClip = clip.toInt();
    emit currentIndexChanged(m_selectedIndex);
}

void InputSignalWidget::on_treeWidgetInputSignal_customContextMenuRequested(const QPoint &pos)
{
    QTreeWidgetItem *item = m_ui->treeWidgetInputSignal->itemAt(pos);
    if (!item)
        return;
    QMenu menu;
    if (m_groupItems.contains(item)) {
        QAction *remove = menu.addAction(tr("删除"));
        const int group = item->data(0, InputCardTreeWidget::kIndexRole).toInt();
        // The menu runs its own event loop: the rows are found again when an entry is chosen.
        connect(remove, &QAction::triggered, this, [this, group] { deleteGroup(group); });
    } else {
        const bool input = item->data(0, InputCardTreeWidget::kKindRole).toString() == QLatin1String("input");
        const int port = item->data(0, InputCardTreeWidget::kIndexRole).toInt();
        const int clip = item->data(0, InputCardTreeWidget::kClipRole).toInt();
        // The "Video Inputs" row has no kind, so it gets no menu.
        if (!input || port < 0)
            return;
        if (clip < 0) {
            QAction *add = menu.addAction(tr("输入裁剪"));
            // Found when the menu is built; the same number enables the entry and is handed to the
            // dialog.
            const int free = freeClip(port);
            add->setEnabled(offersNewClip(free));
            connect(add, &QAction::triggered, this, [this, port, free] {
                if (editClip(port, free))
                    refresh();
            });
        } else {
            QAction *remove = menu.addAction(tr("删除"));
            QAction *edit = menu.addAction(tr("修改"));
            connect(remove, &QAction::triggered, this, [this, port, clip] { deleteClip(port, clip); });
            connect(edit, &QAction::triggered, this, [this, port, clip] { editClip(port, clip); });
        }
    }
    menu.exec(QCursor::pos());
}

// Removes the group from the manager first and drops its row only on success; the other rows keep
// their state, as no rebuild is needed.
void InputSignalWidget::deleteGroup(int index)
{
    if (!InputGroupManager::getInstance()->remove(index)) {
        PageFeedback::error(tr("删除输入信号分组失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    for (QTreeWidgetItem *row : qAsConst(m_groupItems)) {
        if (row->data(0, InputCardTreeWidget::kIndexRole).toInt() == index) {
            m_groupItems.removeAll(row);
            delete row;
            // The list has just changed under the loop, so the loop must not go on.
            break;
        }
    }
}

// Returns the lowest clip number from 0 to 3 that the port does not use: with clips 0 and 2 it is
// 1. With all four taken it is -1, which offersNewClip() turns into a disabled entry.
int InputSignalWidget::freeClip(int port)
{
    const NET_SDK::CARD_PORT_INFO record = ProcLinkManage::getInstance()->getInputCardPortInfo(port);
    for (int index = 0; index < 4; ++index) {
        const bool used = std::any_of(record.clips.cbegin(), record.clips.cend(),
                                      [index](const NET_SDK::_INPUTCARD_CLIP_INFO &clip) { return clip.index == index; });
        if (!used)
            return index;
    }
    return -1;
}

// Serves both new and existing clips: the caller passes a free number or the number of the clip to
// change. True means that the dialog was accepted.
bool InputSignalWidget::editClip(int port, int clip)
{
    AddInputClipDialog dialog(nullptr);
    dialog.setIndexCard(port);
    dialog.setIndexClip(clip);
    return dialog.exec() == QDialog::Accepted;
}

void InputSignalWidget::deleteClip(int port, int clip)
{
    if (!ProcLinkManage::getInstance()->deleteClip(port, clip)) {
        PageFeedback::error(tr("删除输入信号裁剪方案失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    refresh();
}

void InputSignalWidget::on_toolButtonNewFloder_clicked()
{
    const QPointer<InputSignalWidget> self(this);
    AddInputGroupDialog dialog;
    // The dialog runs its own event loop, in which the panel may be destroyed.
    if (dialog.exec() == QDialog::Accepted && self)
        refresh();
}

bool InputSignalWidget::showsGroupMember(const NET_SDK::CARD_PORT_INFO &port) const
{
    Q_UNUSED(port)
    return true;
}

bool InputSignalWidget::offersNewClip(int free) const
{
    return free >= 0;
}

void InputSignalWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Rebuilt at each showing, so the rows match the cache at that moment.
    refresh();
}

// While polling locks the panel, returning true swallows each event for the tree's viewport and
// the new-group button. Paint events pass, so both stay drawn.
bool InputSignalWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pollingLock && event->type() != QEvent::Paint
        && (watched == m_ui->treeWidgetInputSignal->viewport() || watched == m_ui->toolButtonNewFloder))
        return true;
    return QWidget::eventFilter(watched, event);
}
