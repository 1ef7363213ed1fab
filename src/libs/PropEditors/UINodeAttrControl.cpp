/*
 * Builds the property panel of a node: one titled group control per attribute group, filled with
 * one editor row per attribute. The calls run from node to group to attribute, and each level
 * returns null for what it cannot show, which the level above skips. The rows bind themselves to
 * their attributes on construction, so nothing here carries values afterwards.
 */
#include "UINodeAttrControl.h"

#include "UIAttrBoolControl.h"
#include "UIAttrColorControl.h"
#include "UIAttrFloatControl.h"
#include "UIAttrIntControl.h"
#include "UIAttrTextControl.h"

#include <NDAttributeBase.h>
#include <NDAttributeGroup.h>
#include <NDNodeBase.h>
#include <UICustomGroupControl.h>

#include <QVBoxLayout>

UINodeAttrControl::UINodeAttrControl(QObject *parent)
    : QObject(parent)
{
}

QWidget *UINodeAttrControl::createNodeWidget(NDNodeBase *node)
{
    if (!node)
        return nullptr;
    QList<NDAttributeGroup *> groups;
    node->getAllAttributeGroups(groups);
    if (groups.isEmpty())
        return nullptr;

    // Created without a parent, so the caller must take ownership; the layout makes the group
    // controls its children.
    auto *widget = new QWidget(nullptr);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (NDAttributeGroup *group : qAsConst(groups)) {
        if (UICustomGroupControl *control = createAttributeGroupControl(group))
            layout->addWidget(control, 0, Qt::AlignTop);
    }
    // Takes up the spare height, so the groups stay together at the top.
    layout->addStretch();
    return widget;
}

UICustomGroupControl *UINodeAttrControl::createAttributeGroupControl(NDAttributeGroup *group)
{
    if (!group)
        return nullptr;
    auto *control = new UICustomGroupControl(nullptr);
    control->setTitleText(group->getDisplayName());
    QList<NDAttributeBase *> attributes;
    group->getAttributes(attributes);
    for (NDAttributeBase *attribute : qAsConst(attributes)) {
        if (QWidget *editor = createAttributeControl(attribute))
            control->addContentWidget(editor);
    }
    // A group without editable attributes still gives a control, with just its title.
    return control;
}

QWidget *UINodeAttrControl::createAttributeControl(NDAttributeBase *attribute)
{
    if (!attribute)
        return nullptr;
    // The type picks the row class, matching the check in that row's setAttribute; other types get
    // no row.
    switch (attribute->Type()) {
    case NDAttributeBase::t_bool:
        return new UIAttrBoolControl(attribute, nullptr);
    case NDAttributeBase::t_int:
        return new UIAttrIntControl(attribute, nullptr);
    case NDAttributeBase::t_qreal:
        return new UIAttrFloatControl(attribute, nullptr);
    case NDAttributeBase::t_string:
        return new UIAttrTextControl(attribute, nullptr);
    case NDAttributeBase::t_color:
        return new UIAttrColorControl(attribute, nullptr);
    default:
        return nullptr;
    }
}
