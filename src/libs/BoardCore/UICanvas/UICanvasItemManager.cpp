/*
 * Keeps a static list of canvas managers and an index picking the current one, and in each manager
 * a hash of shared items keyed by node name. Items enter through createCanvasItem or
 * addCanvasItem, which settle a unique name, put the item into the view's scene if there is one,
 * store it and emit addedNode; deletion and renaming work on the same hash. The ByCmd and Cmd
 * methods hand the edit to the undo core instead of changing the hash themselves. The key must
 * stay equal to the node's own name, because lookups by node go through that name.
 */
#include "UICanvasItemManager.h"

#include "BoardCoreLog.h"
#include "UICanvasEllipseItem.h"
#include "UICanvasImageItem.h"
#include "UICanvasPathItem.h"
#include "UICanvasRectItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"
#include "UndoCmdCore.h"

#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"
#include "NDNodeBase.h"
#include "NDNodeManager.h"

#include <QCollator>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

// Holds plain pointers. A manager enters in createCanvasManager() and is removed by its own
// destructor.
QVector<UICanvasItemManager *> UICanvasItemManager::m_canvasList;
// Position in m_canvasList; -1 selects none, so getCurrentCanvasManager() returns null until an
// index is set.
int UICanvasItemManager::m_nCurrentIndex = -1;

namespace {

// One row ties an item type to the name used for generated names and name lookup, and to its icon
// resource, which may be null.
struct TypeEntry {
    UICanvasItemManager::CanvasItemType type;
    const char *name;
    const char *icon;
};

// A new item type needs a row here, a case in constructItem() and a higher number in
// getNodeCounts(). The scene's own CanvasNode has no icon and cannot be constructed as an item.
const TypeEntry kTypes[] = {
    {UICanvasItemManager::CanvasNode, "CanvasNode", nullptr},
    {UICanvasItemManager::RectNode, "RectNode", ":/images/resource/rectItem.png"},
    {UICanvasItemManager::ScreenNode, "ScreenNode", ":/images/resource/rectItem.png"},
    {UICanvasItemManager::VirtualScreenNode, "VirtualScreenNode", ":/images/resource/rectItem.png"},
    {UICanvasItemManager::WindowNode, "WindowNode", ":/images/resource/rectItem.png"},
    {UICanvasItemManager::TextNode, "TextNode", ":/images/resource/textItem.png"},
    {UICanvasItemManager::EllipseNode, "EllipseNode", ":/images/resource/ellipseItem.png"},
    {UICanvasItemManager::ImageNode, "ImageNode", ":/images/resource/imageItem.png"},
    {UICanvasItemManager::PathNode, "PathNode", ":/images/resource/freeDrawItem.png"},
};

// Takes an int so that a value outside the enum can be looked up too; such a value gives null,
// which callers must check.
const TypeEntry *findType(int type)
{
    for (const TypeEntry &entry : kTypes) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

// Sorts for display, ignoring case and reading digit runs as numbers, so RectNode_2 comes before
// RectNode_10.
void sortNames(QStringList &names)
{
    // The C locale's collation ignores the numeric mode; natural order needs a real locale.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
}

} // namespace

UICanvasItemManager::UICanvasItemManager(QObject *parent)
    : QObject(parent)
{
    for (const TypeEntry &entry : kTypes) {
        // Without an entry in m_typeInfo, CanvasNode gets an empty display icon and no naming
        // counter.
        if (entry.type == CanvasNode)
            continue;
        TypeNodeInfo info;
        info.icon = QIcon(QString::fromLatin1(entry.icon));
        m_typeInfo.insert(entry.type, info);
    }
    // Must exist before the connection below, since the slot uses it without a null check.
    m_pUndoCore = new UndoCmdCore(this);
    connect(NDNodeManager::getInstance(), &NDNodeManager::signalAttrValueChanged, this,
            &UICanvasItemManager::onAttributeValueChanged);
}

UICanvasItemManager::~UICanvasItemManager()
{
    // Keeps getCurrentCanvasManager() from returning a deleted manager.
    m_canvasList.removeAll(this);
}

void UICanvasItemManager::createCanvasManager()
{
    // The list only points at the managers: the application deletes them when it ends, unless
    // destroyCanvasManagers() did before.
    m_canvasList.append(new UICanvasItemManager(QCoreApplication::instance()));
}

void UICanvasItemManager::destroyCanvasManagers()
{
    // Each one leaves the list as it goes.
    const QVector<UICanvasItemManager *> managers = m_canvasList;
    // Walks the copy: each destructor removes its manager from m_canvasList, which would shift
    // that list under the loop.
    qDeleteAll(managers);
    m_nCurrentIndex = -1;
}

void UICanvasItemManager::setCurrentIndex(int index)
{
    // Stored unchecked; getCurrentCanvasManager() does the range check, so an index past the end
    // simply yields null there.
    m_nCurrentIndex = index;
}

int UICanvasItemManager::getCurrentIndex()
{
    return m_nCurrentIndex;
}

UICanvasItemManager *UICanvasItemManager::getCurrentCanvasManager()
{
    if (m_nCurrentIndex < 0 || m_nCurrentIndex >= m_canvasList.size())
        return nullptr;
    return m_canvasList.at(m_nCurrentIndex);
}

QString UICanvasItemManager::getTypeName(CanvasItemType type)
{
    const TypeEntry *entry = findType(type);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

UICanvasItemManager::CanvasItemType UICanvasItemManager::getTypeByName(const QString &name)
{
    for (const TypeEntry &entry : kTypes) {
        if (name == QLatin1String(entry.name))
            return entry.type;
    }
    // 0 is no member of the enum, so an unknown name gives a type for which constructItem()
    // returns null.
    return CanvasItemType(0);
}

QIcon UICanvasItemManager::getTypeIcon(CanvasItemType type) const
{
    const TypeEntry *entry = findType(type);
    if (!entry || !entry->icon)
        return QIcon();
    return QIcon(QString::fromLatin1(entry->icon));
}

QString UICanvasItemManager::getNodeTypeDisplayName(CanvasItemType type) const
{
    return getTypeName(type);
}

QIcon UICanvasItemManager::getNodeTypeDisplayIcon(CanvasItemType type) const
{
    // constFind leaves the map unchanged for an unknown type, where operator[] would insert an
    // entry.
    auto it = m_typeInfo.constFind(type);
    return it == m_typeInfo.constEnd() ? QIcon() : it->icon;
}

int UICanvasItemManager::getNodeCounts() const
{
    // The rows of kTypes without CanvasNode, written as a literal that does not follow the table.
    return 8;
}

// Gives the type's naming counter, not the number of live items: deleting does not lower it, and
// an item that kept a given name does not raise it. Two generated RectNode names on a fresh canvas
// give 2, even after both items are deleted.
int UICanvasItemManager::getNodeCounts(CanvasItemType type)
{
    if (type == CanvasNode)
        return 8;
    return int(m_typeInfo[type].counter & 0xffffffffu);
}

void UICanvasItemManager::setCurrentCanvasView(UICanvasView *view)
{
    // Held in a QPointer that turns null when the view is destroyed, which is why each use of
    // m_pView tests it first.
    m_pView = view;
}

UICanvasView *UICanvasItemManager::getCurrentCanvasView() const
{
    return m_pView.data();
}

void UICanvasItemManager::setCurrentMaxId(int id)
{
    // The next item created takes this id itself, not the one after it: with 7 stored, the next
    // two items get 7 and 8.
    m_nNextId = id;
}

// Returns a bare item without scene or registry entry, owned by the caller; null for CanvasNode
// and for values outside the enum.
UICanvasItemBase *UICanvasItemManager::constructItem(CanvasItemType type)
{
    switch (type) {
    case RectNode:
        return new UICanvasRectItem(nullptr);
    case ScreenNode:
        return new UICanvasScreenItem(nullptr);
    case VirtualScreenNode:
        return new UICanvasVirtualScreenItem(nullptr);
    case WindowNode:
        return new UICanvasWindowItem(nullptr);
    case TextNode:
        return new UICanvasTextItem(nullptr);
    case EllipseNode:
        return new UICanvasEllipseItem(nullptr);
    case ImageNode:
        return new UICanvasImageItem(nullptr);
    case PathNode:
        return new UICanvasPathItem(nullptr);
    default:
        return nullptr;
    }
}

// Counts upward from the type's counter until a name is free. With the counter at 0 and
// WindowNode_0 already taken, it returns WindowNode_1 and leaves the counter at 2. Names freed by
// deletion are not reused until cleanAll() resets the counters.
QString UICanvasItemManager::nextFreeName(CanvasItemType type)
{
    const QString typeName = getTypeName(type);
    TypeNodeInfo &info = m_typeInfo[type];
    QString name;
    do {
        name = QStringLiteral("%1_%2").arg(typeName).arg(info.counter);
        ++info.counter;
    } while (m_items.contains(name));
    return name;
}

// With add false the item is only constructed: it has no id, generated name or signal, and lives
// as long as the caller keeps the returned pointer. With add true a given name is used if it is
// not empty and still free; otherwise a generated one replaces it.
QSharedPointer<UICanvasItemBase> UICanvasItemManager::createCanvasItem(CanvasItemType type, const QString &name, bool add)
{
    // Cleared first, so that after a failed creation createCanvasItemByCmd() cannot return an
    // older item.
    m_lastCreated.clear();
    UICanvasItemBase *raw = constructItem(type);
    if (!raw)
        return QSharedPointer<UICanvasItemBase>();
    const QSharedPointer<UICanvasItemBase> item(raw);
    m_lastCreated = item;
    if (!add)
        return item;

    // Drops the earlier selection before the new item is selected, so the new one does not join
    // it.
    if (m_pView)
        m_pView->cleanAllSelected();
    raw->setSelected(true);
    // Reached only by registered items, so one made with add false uses up no id.
    raw->setCurrentIndex(m_nNextId++);
    const QString itemName = (!name.isEmpty() && !m_items.contains(name)) ? name : nextFreeName(type);
    // Name and type are set before the item joins the scene and before addedNode, so code reacting
    // to either finds the node complete.
    raw->getCurrentNode()->setNodeName(itemName);
    raw->getCurrentNode()->setNodeType(type);
    if (m_pView)
        m_pView->addToScene(raw);
    m_items.insert(itemName, item);
    m_bNamesDirty = true;
    emit addedNode(type, itemName);
    return item;
}

// Registers an item built elsewhere. It keeps its node name if that is free and gets a generated
// one otherwise; unlike createCanvasItem() it leaves id and selection alone.
void UICanvasItemManager::addCanvasItem(QSharedPointer<UICanvasItemBase> item)
{
    if (!item)
        return;
    NDNodeBase *node = item->getCurrentNode();
    const int type = node->getNodeType();
    QString name = node->getNodeName();
    if (name.isEmpty() || m_items.contains(name)) {
        name = nextFreeName(CanvasItemType(type));
        node->setNodeName(name);
    }
    if (m_pView)
        m_pView->addToScene(item.data());
    m_items.insert(name, item);
    m_bNamesDirty = true;
    emit addedNode(type, name);
}

QSharedPointer<UICanvasItemBase> UICanvasItemManager::createCanvasItemByCmd(CanvasItemType type)
{
    m_pUndoCore->runCreateCmd(type);
    // Relies on the command having gone through createCanvasItem() by now. The weak pointer gives
    // null if the item no longer exists.
    return m_lastCreated.toStrongRef();
}

void UICanvasItemManager::deleteCanvasItemByCmd(const QStringList &names)
{
    m_pUndoCore->runDeleteCmd(names);
}

void UICanvasItemManager::deleteCanvasItem(NDNodeBase *node)
{
    if (!node)
        return;
    deleteCanvasItem(node->getNodeName());
}

void UICanvasItemManager::deleteCanvasItem(const QString &name)
{
    auto it = m_items.find(name);
    if (it == m_items.end())
        return;
    // Holds the item past the erase below. Without it the registry's reference could be the last
    // one, and reading the node for the signal would touch a deleted item.
    const QSharedPointer<UICanvasItemBase> keep = it.value();
    if (m_pView)
        m_pView->removeFromScene(keep.data());
    else if (keep->scene())
        keep->scene()->removeItem(keep.data());
    m_items.erase(it);
    m_bNamesDirty = true;
    // Sent after the erase, so a slot looking the name up finds nothing; cleanAll() sends the same
    // signal while its items are still registered.
    emit deletedNode(keep->getCurrentNode()->getNodeType(), name);
}

void UICanvasItemManager::deleteCanvasItems(const QStringList &names)
{
    for (const QString &name : names)
        deleteCanvasItem(name);
}

void UICanvasItemManager::changedNodeNameCmd(const QString &srcName, const QString &destName)
{
    m_pUndoCore->runChangeNameCmd(srcName, destName);
}

// Also false when both names are equal, since the target then counts as taken.
bool UICanvasItemManager::isCanChangedName(const QString &srcName, const QString &destName) const
{
    if (m_items.contains(destName))
        return false;
    return m_items.contains(srcName);
}

bool UICanvasItemManager::changedNodeName(const QString &srcName, const QString &destName)
{
    // Both checks come before the erase, so a refused rename leaves the registry as it was.
    if (m_items.contains(destName)) {
        qCDebug(lcBoardCore) << "Node Name is Existed";
        return false;
    }
    auto it = m_items.find(srcName);
    if (it == m_items.end())
        return false;
    const QSharedPointer<UICanvasItemBase> item = it.value();
    m_items.erase(it);
    // Node name and hash key change together; if only one changed, getNodeStoreJson() and deletion
    // by node would miss the item.
    item->getCurrentNode()->setNodeName(destName);
    m_items.insert(destName, item);
    m_bNamesDirty = true;
    emit changeNodeName(item->getCurrentNode()->getNodeType(), srcName, destName);
    return true;
}

QStringList UICanvasItemManager::getAllNodeNames() const
{
    // Sorting waits for the first call after a change, so a run of additions or deletions costs
    // one sort. Code that changes m_items must set the dirty flag.
    if (m_bNamesDirty) {
        m_sortedNames = m_items.keys();
        sortNames(m_sortedNames);
        m_bNamesDirty = false;
    }
    return m_sortedNames;
}

NDNodeBase *UICanvasItemManager::getNode(const QString &name) const
{
    const QSharedPointer<UICanvasItemBase> item = m_items.value(name);
    return item ? item->getCurrentNode() : nullptr;
}

QSharedPointer<UICanvasItemBase> UICanvasItemManager::getCanvasItem(const QString &name) const
{
    return m_items.value(name);
}

QJsonObject UICanvasItemManager::getNodeStoreJson(NDNodeBase *node) const
{
    if (!node)
        return QJsonObject();
    // The scene's node is not in m_items, so its JSON is put together here from the attributes of
    // its groups. An attribute name occurring in two groups would keep the later value.
    if (m_pView && node == m_pView->getCurrentSceneNode()) {
        QJsonObject attributes;
        QList<NDAttributeGroup *> groups;
        node->getAllAttributeGroups(groups);
        for (NDAttributeGroup *group : qAsConst(groups)) {
            QList<NDAttributeBase *> list;
            group->getAttributes(list);
            for (NDAttributeBase *attribute : qAsConst(list))
                attributes.insert(attribute->getName(), QJsonValue::fromVariant(attribute->getValue()));
        }
        QJsonObject json;
        json.insert(QStringLiteral("name"), node->getNodeName());
        json.insert(QStringLiteral("type"), node->getNodeType());
        json.insert(QStringLiteral("attribute"), attributes);
        return json;
    }
    const QSharedPointer<UICanvasItemBase> item = m_items.value(node->getNodeName());
    return item ? item->getStoreJson(0) : QJsonObject();
}

void UICanvasItemManager::fillNodeJsonInfo(NDNodeBase *node, const QJsonObject &json)
{
    if (!node)
        return;
    if (m_pView && node == m_pView->getCurrentSceneNode()) {
        const QJsonObject attributes = json.value(QStringLiteral("attribute")).toObject();
        for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
            // Attributes in the JSON that this node does not have are skipped, and ones missing
            // from the JSON keep their value.
            if (NDAttributeBase *attribute = node->getAttribute(it.key()))
                attribute->setValue(it.value().toVariant(), false);
        }
        return;
    }
    if (const QSharedPointer<UICanvasItemBase> item = m_items.value(node->getNodeName()))
        item->fillJsonInfo(json);
}

// Values pair with attributes by position. With cmd the whole list goes to the undo core in one
// call; without it the values are written directly and null attributes are passed over.
void UICanvasItemManager::changedAttributeValues(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool cmd)
{
    Q_ASSERT(attributes.size() == values.size());
    // Still needed where asserts are compiled out: a shorter value list would be read past its
    // end.
    if (attributes.size() != values.size())
        return;
    if (cmd) {
        m_pUndoCore->runChangedAttrCmd(attributes, values, true);
        return;
    }
    for (int i = 0; i < attributes.size(); ++i) {
        if (attributes.at(i))
            attributes.at(i)->setValue(values.at(i), false);
    }
}

// Replaces the selection when a view is set; names that are not registered are ignored.
void UICanvasItemManager::setSelectedNodes(const QStringList &names)
{
    if (m_pView)
        m_pView->cleanAllSelected();
    for (const QString &name : names) {
        if (const QSharedPointer<UICanvasItemBase> item = m_items.value(name))
            item->setSelected(true);
    }
}

QStringList UICanvasItemManager::getSelectedNodes() const
{
    QStringList names;
    if (!m_pView)
        return names;
    const QList<UICanvasItemBase *> items = m_pView->getCurrentSelectedItems();
    for (UICanvasItemBase *item : items)
        names.append(item->getCurrentNode()->getNodeName());
    sortNames(names);
    return names;
}

void UICanvasItemManager::copySelectNodes()
{
    QJsonArray array;
    if (m_pView) {
        const QList<UICanvasItemBase *> items = m_pView->getCurrentSelectedItems();
        for (UICanvasItemBase *item : items)
            array.append(item->getStoreJson(30));
    }
    // Overwrites the previous copy even when nothing is selected: the buffer is then an empty
    // array, and pasting adds nothing.
    m_copyBuffer = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void UICanvasItemManager::pasteCmd()
{
    m_pUndoCore->runPasteCmd();
}

QList<QSharedPointer<UICanvasItemBase>> UICanvasItemManager::paste()
{
    QList<QSharedPointer<UICanvasItemBase>> pasted;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_copyBuffer.toUtf8(), &error);
    // Also the way out when nothing has been copied yet, since an empty text is not valid JSON.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return pasted;
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        const QJsonObject element = value.toObject();
        const int type = element.value(QStringLiteral("type")).toInt();
        // The empty name asks for a generated one, as the original may still hold its own. An
        // element without a type reads as 0, creates nothing and is skipped.
        QSharedPointer<UICanvasItemBase> item = createCanvasItem(CanvasItemType(type), QString(), true);
        if (!item)
            continue;
        // Runs after addedNode was emitted, so slots of that signal see the item before the copied
        // values are filled in.
        item->fillJsonInfo(element);
        pasted.append(item);
    }
    return pasted;
}

void UICanvasItemManager::redo()
{
    m_pUndoCore->redo();
}

void UICanvasItemManager::undo()
{
    m_pUndoCore->undo();
}

UndoCmdCore *UICanvasItemManager::getCurrentUndoCmdCore() const
{
    return m_pUndoCore;
}

// Empties the canvas and starts numbering afresh: ids begin at 1 again and generated names at _0.
// The view and the key hook stay set.
void UICanvasItemManager::cleanAll()
{
    if (m_pView)
        m_pView->resetSceneNode();
    m_copyBuffer.clear();
    m_nNextId = 1;
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        UICanvasItemBase *item = it.value().data();
        if (m_pView)
            m_pView->removeFromScene(item);
        else if (item->scene())
            item->scene()->removeItem(item);
        // The loop is still iterating over m_items, so slots of this signal must not add, remove
        // or rename items.
        emit deletedNode(item->getCurrentNode()->getNodeType(), it.key());
    }
    m_pUndoCore->cleanUndoStack();
    m_items.clear();
    m_bNamesDirty = true;
    for (auto it = m_typeInfo.begin(); it != m_typeInfo.end(); ++it)
        it->counter = 0;
    m_lastCreated.clear();
}

void UICanvasItemManager::setKeyEditHook(KeyEditHook hook)
{
    m_keyEditHook = std::move(hook);
}

bool UICanvasItemManager::interceptKeyEdit(KeyEdit edit, const QStringList &names) const
{
    // Without a hook the result is false and the canvas carries out the edit itself.
    return m_keyEditHook && m_keyEditHook(edit, names);
}

void UICanvasItemManager::onAttributeValueChanged(NDAttributeBase *pAttribute, QVariant value, bool cmd)
{
    // Changes reported without cmd are not recorded, so they leave no undo step.
    if (!cmd || !pAttribute)
        return;
    m_pUndoCore->runChangedAttrCmd(QList<NDAttributeBase *>{pAttribute}, value, false);
}
