#pragma once

#include "Common/ReportGate.h"

#include <QMainWindow>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class GraphicsPixmapItem;
class QGraphicsPixmapItem;
class QGraphicsScene;

namespace Ui {
class DeviceWindow;
}

// The Device page: the processor's chassis drawn from its pictures, with the control card, the
// input and output cards, every port and every port's signal LED laid over it at the places of
// the chassis model and card type. A click on the control card or a port opens its property
// page in the "Attribute" dock; ports show a hover picture and a blue frame while selected. The
// page reads the link's cached device model and sends nothing itself. The chassis is scaled when
// the view's width changes (a burst of resizes scaling once) and, asked while the page is hidden,
// when it is shown; its picture is decoded at the width shown and again only for a wider view.
class DeviceWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Quiet time that ends a burst of resizes; the chassis is scaled at the burst's first resize
    // and again after its last.
    static constexpr int kResizeDelayMs = 40;

    explicit DeviceWindow(QWidget *parent = nullptr);
    ~DeviceWindow() override;

    Ui::DeviceWindow *ui() const { return m_ui; }
    QGraphicsScene *scene() const { return m_scene; }
    double scale() const { return m_scale; }
    // The property page in the dock, null when a click left it empty.
    QWidget *currentPage() const { return m_currentPage; }
    QGraphicsPixmapItem *chassisItem() const { return m_chassisItem; }
    QGraphicsPixmapItem *controlItem() const { return m_controlItem; }
    QGraphicsPixmapItem *cardItem(bool input, int card) const;
    GraphicsPixmapItem *portItem(bool input, int port) const;
    QGraphicsPixmapItem *ledItem(bool input, int port) const;
    void setResizeDelay(int ms) { m_resizeTimer.setInterval(ms); }
    // Resizes of a burst wait for it to end.
    bool isResizePending() const { return m_resizeSettled; }

    void reScale();
    void refresh();
    void refreshInputCard(int card);
    void refreshOutputCard(int card);
    void clear();

public slots:
    void refreshPortInput(int index);
    void refreshPortOutput(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initData();
    void initConnect();
    void initConfig();
    void refreshCard(bool input, int card);
    void refreshPort(bool input, int index);
    // The card and port items of one side again, by the counts of the cached device properties.
    void refreshSide(bool input);
    // Scales at once or when the burst of resizes this one belongs to has settled.
    void viewResized();
    // Puts `page` (may be null) into the dock; the page shown before is deleted later.
    void setCurrentPage(QWidget *page);

    Ui::DeviceWindow *m_ui;
    QGraphicsScene *m_scene = nullptr;
    QPointer<QWidget> m_currentPage;
    double m_scale = 1.0;
    QPointF m_inputOrigin;
    QPointF m_outputOrigin;
    QGraphicsPixmapItem *m_chassisItem = nullptr;
    QGraphicsPixmapItem *m_controlItem = nullptr;
    QMap<int, QGraphicsPixmapItem *> m_inputCards;
    QMap<int, GraphicsPixmapItem *> m_inputPorts;
    QMap<int, QGraphicsPixmapItem *> m_inputLeds;
    QMap<int, QGraphicsPixmapItem *> m_outputCards;
    QMap<int, GraphicsPixmapItem *> m_outputPorts;
    QMap<int, QGraphicsPixmapItem *> m_outputLeds;
    QTimer m_resizeTimer;
    bool m_resizeSettled = false; // resizes came after the one that scaled at once
    bool m_scaleWhenShown = false; // asked to scale while hidden
    // Reports wait while a handler of the page or of its card pages lets events run.
    ReportGate m_gate{this};
};
