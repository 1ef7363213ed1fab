#pragma once

#include <QVariantHash>
#include <QWidget>

class InputSignalWidget;
class PollingListWidget;
class SceneListWidget;

namespace Ui {
class EditWindowLeftWidget;
}

// The input source panel of the Programming page: a tool box with the input tree, the scene
// list and the scene polling list. The last one built is the process-wide instance.
class EditWindowLeftWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EditWindowLeftWidget(QWidget *parent = nullptr);
    ~EditWindowLeftWidget() override;

    static EditWindowLeftWidget *getInstance();

    // The source of a new window: "index" and "clip" of the input tree's current row.
    QVariantHash getSelectSignal() const;
    InputSignalWidget *inputList() const;
    SceneListWidget *sceneList() const;
    PollingListWidget *pollingList() const;
    Ui::EditWindowLeftWidget *ui() const { return m_ui; }

signals:
    // A scene to call (emitted by the scene list).
    void callScene(int index);

private:
    Ui::EditWindowLeftWidget *m_ui;

    static EditWindowLeftWidget *m_instance;
};
