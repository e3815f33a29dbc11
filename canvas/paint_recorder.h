#pragma once

#include <QPaintDevice>
#include <QRect>
#include <memory>
#include <string>

class QPaintEngine;

// A paint device that keeps, instead of pixels, the painter's commands in a compact form and
// the pixels they may cover: enough to tell cheaply whether two drawings are the same, and
// where a changed one lies. Metrics are those of a 96-dpi image, as the canvas paints on.
class CPaintRecorder : public QPaintDevice {
public:
    CPaintRecorder();
    ~CPaintRecorder() override;

    QPaintEngine* paintEngine() const override;
    const std::string& Commands() const;
    // Device pixels the drawing may touch; a little generous around text and wide pens.
    QRect Bounds() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> engine;
};
