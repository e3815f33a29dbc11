#pragma once

#include <vector>

#include "diagram_entity.h"

// The window tile: a raised panel with a grey title band and labels in device pixels. The
// device values are the page's until the operator moves or resizes the tile; then they follow
// the rectangle in paper units, never the zoom it is drawn at nor a paint.
class CDiagramButton : public CDiagramEntity {
public:
    CDiagramButton();

    std::unique_ptr<CDiagramEntity> Clone() const override;
    void NotePaint(double zoom) override;
    void Draw(QPainter& painter, int left, int top, int right, int bottom) override;

    // One text line of the tile, top-left corner at (x, y).
    struct Label {
        int x = 0;
        int y = 0;
        ColourRef colour = 0;
        QString text;
        bool operator==(const Label&) const = default;
    };
    // The lines drawn for a tile whose drawn rectangle starts at (left, top).
    std::vector<Label> Labels(int left, int top) const;
    // Pixel size of the label font at a zoom, from the default GUI font's height.
    static int FontPixelSize(double zoom);

    // Truncates toward zero and makes the result even by stepping down (7 -> 6, -3 -> -4).
    static int Even(double value);
    // Device pixels for an edge moved by `paper` units at `scale`: even, the same either way,
    // and at least 2 for a move of a whole unit, so that one nudge always reaches the window;
    // 0 without a scale.
    static int DeviceStep(double paper, double scale);
    // Button face, dark-shadow outline, highlight and shadow bevel over (l, t, r, b).
    static void DrawRaisedPanel(QPainter& painter, int left, int top, int right, int bottom);

protected:
    // Rows top..top+19 of columns left..right-1: grey, the last row black.
    virtual void DrawTitleBand(QPainter& painter, int left, int top, int right);

    void RectChanged() override;

private:
    void DrawLabels(QPainter& painter, int left, int top) const;
};
