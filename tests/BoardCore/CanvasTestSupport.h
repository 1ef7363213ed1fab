#pragma once

#include "UICanvasItemManager.h"
#include "UICanvasPortSource.h"
#include "UICanvasView.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMap>
#include <QMouseEvent>

// Shared helpers of the canvas suites: a raster canvas view, mouse gestures sent as explicit
// events to the viewport, and port records served from tables.
namespace CanvasTest {

// Views built after this use the raster viewport.
inline void useRaster()
{
    qputenv("TESSELLON_CANVAS_RASTER", "1");
}

struct Ports {
    QMap<int, NET_SDK::_CARD_PORT_INFO> inputs;
    QMap<int, NET_SDK::_CARD_PORT_INFO> outputs;

    void addInput(int port, int type)
    {
        NET_SDK::_CARD_PORT_INFO info;
        info.index = port;
        info.card = port / 4;
        info.direction = true;
        info.type = type;
        info.signal = true;
        inputs.insert(port, info);
    }
    void addOutput(int port, int type)
    {
        NET_SDK::_CARD_PORT_INFO info;
        info.index = port;
        info.card = port / 4;
        info.direction = false;
        info.type = type;
        outputs.insert(port, info);
    }
    // Serves the tables to the canvas until clear() is called.
    void install()
    {
        UICanvasPortSource::setInputLookup([this](int port) { return inputs.value(port, absent()); });
        UICanvasPortSource::setOutputLookup([this](int port) { return outputs.value(port, absent()); });
    }
    static void clear()
    {
        UICanvasPortSource::setInputLookup({});
        UICanvasPortSource::setOutputLookup({});
    }
    static NET_SDK::_CARD_PORT_INFO absent()
    {
        NET_SDK::_CARD_PORT_INFO info;
        info.type = NET_SDK::__NULL;
        return info;
    }
};

inline QPoint toView(QGraphicsView *view, const QPointF &scenePos)
{
    return view->mapFromScene(scenePos);
}

inline void mouse(QGraphicsView *view, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(view->viewport(), &event);
}

inline void press(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(view, QEvent::MouseButtonPress, toView(view, scenePos), button, button);
}

inline void moveHeld(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    mouse(view, QEvent::MouseMove, toView(view, scenePos), Qt::NoButton, buttons);
}

inline void release(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(view, QEvent::MouseButtonRelease, toView(view, scenePos), button, Qt::NoButton);
}

// Press at `from`, move with the button held in `steps` equal steps to `to`, release there.
inline void drag(QGraphicsView *view, const QPointF &from, const QPointF &to, int steps = 4)
{
    press(view, from);
    for (int i = 1; i <= steps; ++i)
        moveHeld(view, from + (to - from) * (double(i) / steps));
    release(view, to);
}

inline void key(QGraphicsView *view, int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, keyCode, modifiers);
    QApplication::sendEvent(view, &event);
}

} // namespace CanvasTest
