#pragma once

#include <vector>

#include "diagram_entity.h"

// The window tile: a raised panel with a grey title band and labels in device pixels. Each
// canvas paint turns its drawn rectangle back into device values (after five paints, see
// NotePaint).
class CDiagramButton : public CDiagramEntity {
public:
    CDiagramButton();

    std::unique_ptr<CDiagramEntity> Clone() const override;
    void NotePaint(double zoom) override;
    void Draw(QPainter& painter, int left, int top, int right, int bottom) override;
    // From here on the device values follow the rectangle, measured from where it stands
    // now, even within the first paints after the page placed the tile.
    void BeginEdit(double zoom, bool resizing) override;

    // Paints after the page wrote device values that still show them unchanged.
    static constexpr int kPagePaints = 5;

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
    // Button face, dark-shadow outline, highlight and shadow bevel over (l, t, r, b).
    static void DrawRaisedPanel(QPainter& painter, int left, int top, int right, int bottom);

protected:
    // Rows top..top+19 of columns left..right-1: grey, the last row black.
    virtual void DrawTitleBand(QPainter& painter, int left, int top, int right);

private:
    void RefreshDeviceValues(int left, int top, int right, int bottom);
    void DrawLabels(QPainter& painter, int left, int top) const;
};
