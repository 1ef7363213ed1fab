#pragma once

#include "propeditors_export.h"

#include <QObject>

class NDAttributeBase;
class NDAttributeGroup;
class NDNodeBase;
class QWidget;
class UICustomGroupControl;

// Builds property panels: one collapsible group per attribute group of a node, one editor row
// per attribute, each bound both ways to its attribute.
class PROPEDITORS_EXPORT UINodeAttrControl : public QObject
{
    Q_OBJECT

public:
    explicit UINodeAttrControl(QObject *parent = nullptr);

    // A new parentless panel owned by the caller; null for a null node or one without groups.
    static QWidget *createNodeWidget(NDNodeBase *node);
    static UICustomGroupControl *createAttributeGroupControl(NDAttributeGroup *group);
    // The editor for the attribute's type; null for null and for types without an editor.
    static QWidget *createAttributeControl(NDAttributeBase *attribute);
};
