/*
 * Converts a list of colours to and from a small XML file. Both directions rely on the same root
 * name, attribute names and element order, so a change to one method needs the matching change in
 * the other. Only red, green and blue are stored, so colours come back opaque.
 */
#include "UICustomCustomColorOperator.h"

#include "FieldKitLog.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

const QString UICustomCustomColorOperator::m_cFileName = QStringLiteral("./CustomColor.xml");

UICustomCustomColorOperator::UICustomCustomColorOperator(QObject *parent)
    : QObject(parent)
{
}

bool UICustomCustomColorOperator::saveCustomColors(const QList<QColor> &colors)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(QStringLiteral("CustomColor"));
    document.appendChild(root);
    // List order becomes element order; QColor(255, 128, 0) is written as red 255, green 128, blue
    // 0.
    for (const QColor &color : colors) {
        QDomElement element = document.createElement(QStringLiteral("Color"));
        element.setAttribute(QStringLiteral("red"), color.red());
        element.setAttribute(QStringLiteral("green"), color.green());
        element.setAttribute(QStringLiteral("blue"), color.blue());
        root.appendChild(element);
    }

    // Written beside the old file and renamed over it, so a failed write loses nothing.
    QSaveFile file(m_cFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcFieldKit) << "cannot write custom colours to" << m_cFileName << file.errorString();
        return false;
    }
    QTextStream stream(&file);
    // Takes the encoding from the XML declaration added above, so the header and the bytes agree.
    document.save(stream, 4, QDomNode::EncodingFromDocument);
    // Pushes the buffered text into the file first; otherwise the status check could miss a write
    // error and the commit could miss text.
    stream.flush();
    // A bad stream status skips commit(), and the uncommitted temporary file is then discarded.
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        qCWarning(lcFieldKit) << "custom colours not saved to" << m_cFileName << file.errorString();
        return false;
    }
    return true;
}

void UICustomCustomColorOperator::loadCustomColors(QList<QColor> &colors)
{
    // Cleared before anything can fail, so each early return leaves an empty list rather than the
    // caller's old colours.
    colors.clear();
    QFile file(m_cFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    if (!document.setContent(&file))
        return;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("CustomColor"))
        return;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        QColor color;
        // A missing or non-numeric attribute reads as 0: an element with only red 12 gives (12, 0,
        // 0).
        color.setRed(element.attribute(QStringLiteral("red")).toInt());
        color.setGreen(element.attribute(QStringLiteral("green")).toInt());
        color.setBlue(element.attribute(QStringLiteral("blue")).toInt());
        colors.append(color);
    }
}
