#pragma once

// Helpers shared by the MediaKit suites: colour probes and a renderer that counts pictures.

#include <Player.h>
#include <VideoRenderer.h>

#include <QColor>
#include <QImage>
#include <QtTest>

namespace MediaTest {

inline bool colorNear(const QColor &actual, const QColor &expected, int tolerance = 48)
{
    return qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

inline QString describe(const QColor &color)
{
    return QStringLiteral("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

// A renderer without a screen: shown at a fixed size, counts the pictures it receives and the
// times its picture is cleared.
class CountingRenderer : public Media::VideoRenderer
{
public:
    explicit CountingRenderer(const QSize &size = QSize(320, 180))
        : m_size(size)
    {
    }
    ~CountingRenderer() override = default;

    int frames() const { return m_frames; }
    int clears() const { return m_clears; }
    int repaints() const { return m_repaints; }

protected:
    QSize displaySize() const override { return m_size; }
    void requestRepaint() override { ++m_repaints; }
    void receiveFrame(const Media::VideoFrame &frame) override
    {
        if (frame.isValid())
            ++m_frames;
        else
            ++m_clears;
        Media::VideoRenderer::receiveFrame(frame);
    }

private:
    QSize m_size;
    int m_frames = 0;
    int m_clears = 0;
    int m_repaints = 0;
};

} // namespace MediaTest
