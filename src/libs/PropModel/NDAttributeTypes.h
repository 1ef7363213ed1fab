/*
 * Binds each value class to its type tag through Type(), which lets code holding a base pointer
 * pick the matching class. Values live in the base; the subclasses add just the settings an editor
 * needs.
 */
#pragma once

#include "NDAttributeBase.h"

#include <QColor>

#include <functional>

// The typed attributes. Ranges and steps are editor hints only: setValue never clamps.

class PROPMODEL_EXPORT NDBoolAttribute : public NDAttributeBase
{
    Q_OBJECT
public:
    explicit NDBoolAttribute(NDNodeBase *node = nullptr);
    AttributeType Type() const override { return t_bool; }
};

// The default range is 0 to 100 with step 1, yet setValue(150) still stores 150.
class PROPMODEL_EXPORT NDIntAttribute : public NDAttributeBase
{
    Q_OBJECT
public:
    explicit NDIntAttribute(NDNodeBase *node = nullptr);
    AttributeType Type() const override { return t_int; }

    void setValueRange(int min, int max);
    void getValueRange(int &min, int &max) const;
    void setSingleStep(int step);
    void getSingleStep(int &step) const;

private:
    int m_min = 0;
    int m_max = 100;
    int m_singleStep = 1;
};

// Has a range like the int attribute, but no step setting.
class PROPMODEL_EXPORT NDRealAttribute : public NDAttributeBase
{
    Q_OBJECT
public:
    explicit NDRealAttribute(NDNodeBase *node = nullptr);
    AttributeType Type() const override { return t_qreal; }

    void setValueRange(double min, double max);
    void getValueRange(double &min, double &max) const;

private:
    double m_min = 0.0;
    double m_max = 100.0;
};

// A string that can also offer a button. The callback takes the text by reference, so it can
// change it, and returns a bool to its caller.
class PROPMODEL_EXPORT NDStringAttribute : public NDAttributeBase
{
    Q_OBJECT
public:
    using ButtonFunction = std::function<bool(QString &)>;

    explicit NDStringAttribute(NDNodeBase *node = nullptr);
    AttributeType Type() const override { return t_string; }

    void setShowButton(bool show);
    bool isShowButton() const;
    void setButtonString(const QString &text);
    QString getButtonString() const;
    void setButtonFunction(ButtonFunction function);
    ButtonFunction getButtonFunction() const;

private:
    // Independent of the caption and the callback: setting either of those does not turn the
    // button on.
    bool m_showButton = false;
    QString m_buttonString;
    // Empty until set; calling an empty std::function throws std::bad_function_call.
    ButtonFunction m_buttonFunction;
};

class PROPMODEL_EXPORT NDColorAttribute : public NDAttributeBase
{
    Q_OBJECT
public:
    explicit NDColorAttribute(NDNodeBase *node = nullptr);
    AttributeType Type() const override { return t_color; }
};
