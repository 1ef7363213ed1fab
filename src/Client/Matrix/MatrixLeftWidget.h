#pragma once

#include <QVariantHash>
#include <QWidget>

class MatrixInputWidget;
class MatrixPollingWidget;
class MatrixSceneWidget;

namespace Ui {
class MatrixLeftWidget;
}

// The tool box at the left of the matrix page: the input tree, the scene list and the scene
// polling list, one open at a time. The routing page and the panels reach each other only
// through it: the page reads the current input row and the panels, the scene list asks for a
// scene call with callScene(). The last one built is the process-wide instance.
class MatrixLeftWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixLeftWidget(QWidget *parent = nullptr);
    ~MatrixLeftWidget() override;

    static MatrixLeftWidget *getInstance();

    // "index" (input port) and "clip" of the input tree's current row, -1 for what it lacks.
    QVariantHash getSelectSignal() const;
    MatrixInputWidget *inputList() const;
    MatrixSceneWidget *sceneList() const;
    MatrixPollingWidget *pollingList() const;
    Ui::MatrixLeftWidget *ui() const { return m_ui; }

signals:
    // Scene `index` (0-based) is to be called on the processor.
    void callScene(int index);

private:
    Ui::MatrixLeftWidget *m_ui;

    static MatrixLeftWidget *m_instance;
};
