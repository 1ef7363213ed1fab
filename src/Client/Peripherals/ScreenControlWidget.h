#pragma once

#include "Common/ReportGate.h"

#include <QString>
#include <QWidget>

class QGraphicsScene;

namespace Ui {
class ScreenControlWidget;
}

// Switches the displays of a wall on and off with their makers' serial power codes: the operator
// picks a wall from the tabs, sees it drawn as its grid of screens, chooses the display protocol
// from the built-in table and presses Power On or Power Off. The code goes out of the
// processor's external control port at 9600 baud; the same bytes for every wall, the wall only
// decides which protocol is preselected (remembered per wall in the settings).
class ScreenControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenControlWidget(QWidget *parent = nullptr);
    ~ScreenControlWidget() override;

    Ui::ScreenControlWidget *ui() const { return m_ui; }
    QGraphicsScene *scene() const { return m_scene; }
    // Takes the protocols from another table than the built-in one and lists them again.
    void setProtocolTable(const QString &path);

public slots:
    // Rebuilds the wall tabs and, one event-loop turn later, selects the current wall.
    void refresh();
    // Draws that wall and restores its protocol choice.
    void switchScreen(int group);
    // Fits the drawing into the view, never larger than 1:1.
    void reScale();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on_pushButtonOpen_clicked();
    void on_pushButtonClose_clicked();
    void on_comboBoxProtocol_currentIndexChanged(int index);

private:
    void initData();
    void initUi();
    void initConnect();
    void fillProtocols();
    void powerScreens(bool on);

    Ui::ScreenControlWidget *m_ui;
    QGraphicsScene *m_scene = nullptr;
    QString m_tablePath;
    // Reports wait while a handler of the page lets events run.
    ReportGate m_gate{this};
};
