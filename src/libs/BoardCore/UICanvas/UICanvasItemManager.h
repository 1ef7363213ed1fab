#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"
#include "UICanvasScreenItem.h"
#include "UICanvasVirtualScreenItem.h"
#include "UICanvasWindowItem.h"

#include <QHash>
#include <QIcon>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWeakPointer>

#include <functional>

class NDAttributeBase;
class NDNodeBase;
class UICanvasView;
class UndoCmdCore;

// Registry and outward interface of one canvas: creates, names, removes, renames, selects,
// copies and pastes items, turns finished attribute edits into undo steps, and tells the
// pages through its signals what the operator did on the canvas.
class BOARDCORE_EXPORT UICanvasItemManager : public QObject
{
    Q_OBJECT

public:
    enum CanvasItemType {
        CanvasNode = 1,
        RectNode = 2,
        ScreenNode = 3,
        VirtualScreenNode = 4,
        WindowNode = 5,
        TextNode = 6,
        EllipseNode = 7,
        ImageNode = 8,
        PathNode = 9,
    };
    Q_ENUM(CanvasItemType)

    struct TypeNodeInfo {
        quint64 counter = 0;
        QIcon icon;
    };

    // Edits made by keys on the canvas that change items locally.
    enum KeyEdit {
        KeyDelete = 0,
        KeyPaste = 1,
    };
    // Consulted before Delete (names: the selected items) and Ctrl+V (names empty) act on the
    // canvas; returning true means the page has taken the edit over (sent it to the device
    // as a request, or refused it) and the canvas changes nothing itself.
    using KeyEditHook = std::function<bool(KeyEdit edit, const QStringList &names)>;

    explicit UICanvasItemManager(QObject *parent = nullptr);
    ~UICanvasItemManager() override;

    static void createCanvasManager();
    // Deletes every canvas's manager with the items and undo steps it holds. The items paint
    // through pixmaps, which need the application: a program calls this before its
    // application object goes (the application would delete the managers only after that).
    static void destroyCanvasManagers();
    static void setCurrentIndex(int index);
    static int getCurrentIndex();
    // The current canvas's manager; null while no canvas view exists.
    static UICanvasItemManager *getCurrentCanvasManager();
    static QString getTypeName(CanvasItemType type);
    static CanvasItemType getTypeByName(const QString &name);

    QIcon getTypeIcon(CanvasItemType type) const;
    QString getNodeTypeDisplayName(CanvasItemType type) const;
    QIcon getNodeTypeDisplayIcon(CanvasItemType type) const;
    int getNodeCounts() const;
    int getNodeCounts(CanvasItemType type);

    void setCurrentCanvasView(UICanvasView *view);
    UICanvasView *getCurrentCanvasView() const;
    void setCurrentMaxId(int id);

    QSharedPointer<UICanvasItemBase> createCanvasItem(CanvasItemType type, const QString &name, bool add);
    void addCanvasItem(QSharedPointer<UICanvasItemBase> item);
    QSharedPointer<UICanvasItemBase> createCanvasItemByCmd(CanvasItemType type);
    void deleteCanvasItemByCmd(const QStringList &names);
    void deleteCanvasItem(NDNodeBase *node);
    void deleteCanvasItem(const QString &name);
    void deleteCanvasItems(const QStringList &names);

    void changedNodeNameCmd(const QString &srcName, const QString &destName);
    bool isCanChangedName(const QString &srcName, const QString &destName) const;
    bool changedNodeName(const QString &srcName, const QString &destName);

    QStringList getAllNodeNames() const;
    NDNodeBase *getNode(const QString &name) const;
    QSharedPointer<UICanvasItemBase> getCanvasItem(const QString &name) const;
    QJsonObject getNodeStoreJson(NDNodeBase *node) const;
    void fillNodeJsonInfo(NDNodeBase *node, const QJsonObject &json);

    void changedAttributeValues(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool cmd);

    void setSelectedNodes(const QStringList &names);
    QStringList getSelectedNodes() const;
    void copySelectNodes();
    QString copyBuffer() const { return m_copyBuffer; }
    void pasteCmd();
    QList<QSharedPointer<UICanvasItemBase>> paste();

    void redo();
    void undo();
    UndoCmdCore *getCurrentUndoCmdCore() const;

    void cleanAll();

    void setKeyEditHook(KeyEditHook hook);
    // True when a hook has taken the edit over.
    bool interceptKeyEdit(KeyEdit edit, const QStringList &names) const;

signals:
    void itemSelectedChanged();
    void addedNode(int type, QString nodeName);
    void deletedNode(int type, QString nodeName);
    void changeNodeName(int type, QString srcName, QString destName);
    void preOpenWindow(QRectF rect);
    void preCloseWindow(UICanvasWindowItem *item);
    void preMaximizeWindow(UICanvasWindowItem *item);
    void preMoveWindow(UICanvasWindowItem *item);
    void preResizeWindow(UICanvasWindowItem *item);
    void droppedScreen(UICanvasScreenItem *item, int index1, int index2);
    void droppedScreen(UICanvasScreenItem *item, QVariant data);
    void topWindow(UICanvasWindowItem *item);
    void bottomWindow(UICanvasWindowItem *item);
    void droppedWindow(UICanvasWindowItem *item, int index, int clip);
    void droppedScene(int index);
    void doubleClickScreen(UICanvasScreenItem *item);
    void doubleClickWindow(UICanvasWindowItem *item);
    void lockWindow(UICanvasWindowItem *item);
    void mousePressScreen(UICanvasScreenItem *item);
    void mousePressWindow(UICanvasWindowItem *item);
    void droppedVirtualScreen(UICanvasVirtualScreenItem *item, int index1, int index2);

public slots:
    void onAttributeValueChanged(NDAttributeBase *pAttribute, QVariant value, bool cmd);

private:
    QString nextFreeName(CanvasItemType type);
    static UICanvasItemBase *constructItem(CanvasItemType type);

    int m_nNextId = 1;
    QHash<QString, QSharedPointer<UICanvasItemBase>> m_items;
    QMap<CanvasItemType, TypeNodeInfo> m_typeInfo;
    QPointer<UICanvasView> m_pView;
    UndoCmdCore *m_pUndoCore = nullptr;
    // Weak, so that an item deleted for good is not kept alive by having been the last one made.
    QWeakPointer<UICanvasItemBase> m_lastCreated;
    QString m_copyBuffer;
    KeyEditHook m_keyEditHook;
    // Registered names in display order, rebuilt after the registry changed.
    mutable QStringList m_sortedNames;
    mutable bool m_bNamesDirty = true;

    static QVector<UICanvasItemManager *> m_canvasList;
    static int m_nCurrentIndex;
};
