/*
 * Selects an accessor overload by argument type. The getters leave the caller's variable
 * untouched, so it must be initialised before the call.
 */
#pragma once

#include <QVariant>

// Forward declarations are enough because these types appear by reference.
class QColor;
class QPoint;
class QString;
class QStringList;

// A value holder whose accessors do nothing. Internal to the library.
class NDAttributeData
{
public:
    NDAttributeData();
    // Virtual, so a derived holder can be deleted through this type.
    virtual ~NDAttributeData();

    void setValue(bool) {}
    void setValue(int) {}
    void setValue(double) {}
    void setValue(const QString &) {}
    void setValue(const QStringList &) {}
    void setValue(const QColor &) {}
    void setValue(const QPoint &) {}
    void getValue(bool &) const {}
    void getValue(int &) const {}
    void getValue(double &) const {}
    void getValue(QString &) const {}
    void getValue(QStringList &) const {}
    void getValue(QColor &) const {}
    void getValue(QPoint &) const {}

private:
    QVariant m_data;
};
