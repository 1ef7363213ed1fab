/*
 * Builds tree rows that carry everything a reader needs in their own data roles, so a row can be
 * understood without its parent or the port record. An input row is made from a port record and
 * gets its clip rows as children; the caller then owns the row until it adds it to a tree.
 */
#include "InputCardTreeWidget.h"

#include "InputCardTreeDelegate.h"
#include "ProgrammingResources.h"

#include <QCoreApplication>
#include <QFile>

InputCardTreeWidget::InputCardTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
    , m_delegate(new InputCardTreeDelegate(this))
{
    initProgrammingResources();
    setItemDelegate(m_delegate);
}

InputCardTreeWidget::~InputCardTreeWidget()
{
    // The delegate has no parent: the tree owns it.
    setItemDelegate(nullptr);
    // Detached from the view above before it is deleted, so the view never holds a dangling
    // delegate.
    delete m_delegate;
}

QString InputCardTreeWidget::cardPicturePath(const NET_SDK::CARD_PORT_INFO &port)
{
    const int type = (port.type == NET_SDK::HDMI_4K || port.type == NET_SDK::HDMI_4K60) ? int(NET_SDK::HDMI) : port.type;
    QString path = QStringLiteral(":/device/resource/device/%1_signal")
                       .arg(NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(type)));
    if (!port.signal)
        path += QLatin1String("_loss");
    path += QLatin1String(".png");
    // Qt resource paths are case-sensitive, so the card name is lowered along with the rest.
    return path.toLower();
}

QTreeWidgetItem *InputCardTreeWidget::createInputItem(NET_SDK::CARD_PORT_INFO port)
{
    auto *item = new QTreeWidgetItem;
    item->setData(0, Qt::DisplayRole, port.displayName());
    // Cards without a picture of their own show none.
    const QString picture = cardPicturePath(port);
    item->setData(0, Qt::DecorationRole, QFile::exists(picture) ? QIcon(picture) : QIcon());
    item->setData(0, kIndexRole, port.index);
    item->setData(0, kKindRole, QStringLiteral("input"));
    item->setData(0, kClipRole, -1);
    for (const NET_SDK::INPUTCARD_CLIP_INFO &clip : port.clips)
        item->addChild(createClipItem(port, clip));
    return item;
}

QTreeWidgetItem *InputCardTreeWidget::createClipItem(NET_SDK::CARD_PORT_INFO port, const NET_SDK::INPUTCARD_CLIP_INFO &clip)
{
    auto *item = new QTreeWidgetItem;
    const QString clipText = QCoreApplication::translate("InputSignalWidget", "clip");
    // Clips are counted from 0 in the data but from 1 in the text: clip 0 ends in "-1".
    item->setData(0, Qt::DisplayRole, QStringLiteral("%1-%2-%3").arg(port.displayName(), clipText).arg(clip.index + 1));
    item->setData(0, Qt::DecorationRole, QIcon(QStringLiteral(":/device/resource/device/dot.png")));
    // The parent's port is repeated here, so a dragged clip row names its input by itself.
    item->setData(0, kIndexRole, port.index);
    item->setData(0, kKindRole, QStringLiteral("input"));
    item->setData(0, kClipRole, clip.index);
    return item;
}
