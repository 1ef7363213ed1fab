#pragma once

#include "fieldkit_export.h"

#include <QLineEdit>

class UICustomCloseButton;

// Line edit with an optional clear button inside its right end.
class FIELDKIT_EXPORT UICustomLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit UICustomLineEdit(QWidget *parent = nullptr);

    // false hides the clear button at once; true shows it from the next text change on.
    void setCloseButtonEnable(bool enable);
    bool closeButtonEnable() const { return m_closeButtonEnable; }
    UICustomCloseButton *closeButton() const { return m_closeButton; }

signals:
    void currentTextChanged(QString text);

public slots:
    void onTextChanged(const QString &text);
    void onCloseButtonClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    UICustomCloseButton *m_closeButton = nullptr;
    bool m_closeButtonEnable = false;
};
