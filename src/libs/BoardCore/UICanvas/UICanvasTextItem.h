#pragma once

#include "boardcore_export.h"

#include "UICanvasItemBase.h"

#include "define.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

class NDBoolAttribute;
class NDColorAttribute;
class NDStringAttribute;

// The caption of a wall: its text drawn as filled outlines in the caption's font and colour,
// over a box in the caption's background colour unless the caption is transparent. Movable,
// not resizable; its size follows the text until a caption record gives the box size.
class BOARDCORE_EXPORT UICanvasTextItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    enum { Type = UserType + 6 };

    explicit UICanvasTextItem(QGraphicsItem *parent = nullptr);
    ~UICanvasTextItem() override;

    int type() const override { return Type; }

    void setCurrentText(const QString &text);
    QString currentText() const { return m_text; }
    void setCurrentFont(const QFont &font);
    QFont currentFont() const { return m_font; }

    void setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO &info);
    NET_SDK::_SCREEN_OSD_INFO getScreenOSDInfo() const;

    // The outlines painted for the text, its strike-out and its underline (item coordinates).
    QPainterPath textPath() const;
    QPainterPath strikeOutPath() const;
    QPainterPath underlinePath() const;

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private slots:
    void onTextValueChanged(QVariant text);
    void onFontSizeValueChanged(QVariant fontSize);
    void onValueChanged();

private:
    void initAttribute();
    void fitToText();
    QPointF baseline() const;
    // The part that a decoration of the font adds to the text path (empty without it).
    QPainterPath decorationPath(const QPainterPath &decorated, bool strikeOut) const;
    // Rebuilds the three paths when the text, the font or the height changed since.
    void updatePaths() const;

    QString m_text;
    QFont m_font;
    NDIntAttribute *m_pFontSizeAttr = nullptr;
    NDIntAttribute *m_pPenSizeAttr = nullptr;
    NDColorAttribute *m_pTextColorAttr = nullptr;
    NDBoolAttribute *m_pFillFlagAttr = nullptr;
    NDColorAttribute *m_pFillColorAttr = nullptr;
    NDStringAttribute *m_pTextAttr = nullptr;
    NET_SDK::_SCREEN_OSD_INFO m_osdInfo;

    // Paths of the last paint; boolean path operations on a long caption are costly.
    mutable bool m_bPathsValid = false;
    mutable QString m_pathText;
    mutable QFont m_pathFont;
    mutable double m_pathHeight = -1;
    mutable QPainterPath m_textPath;
    mutable QPainterPath m_strikePath;
    mutable QPainterPath m_underlinePath;
};
