#pragma once

#include <QRect>
#include <functional>
#include <map>

#include "canvas_notify.h"
#include "diagram_entity_container.h"
#include "processor_link.h"
#include "sectioned_canvas.h"
#include "tile_kinds.h"

class CDiagramButton;
class QLabel;
class QWidget;

// One canvas of a mode page with its container and its pixel size, and the tiles the page
// places on it from the record. The container outlives the canvas that points to it.
class CPageCanvas {
public:
    // Creates the canvas over `frame` (page coordinates), whose size becomes the pixel size,
    // restrained to the margins, one section, the frame drawn at that size.
    void Create(QWidget* page, const QRect& frame);

    // The canvas is named for assistive technology by the caption above it ("In", "Out").
    void NameBy(QLabel* caption);
    // Assistive technology hears each tile's window in words, in the language shown, and the
    // input that image shows (`inputOf` gives its code, or -1 for none): "width 960, height
    // 540, at 0, 0, input HDMI".
    void DescribeTiles(std::function<int(const CDiagramEntity& tile)> inputOf);

    // A tile with penColor 0, origin 32, 8, device values 0 and a placeholder rectangle that
    // the page's first placement replaces. The container owns it.
    CDiagramButton* AddTile(int channel, TileLabelStyle labelStyle, TileRole role);

    // The tile's split area becomes the canvas pixel size, as the Multi-image page's tiles have.
    void SetSplitAreaToPixelSize(CDiagramButton* tile) const;

    // Device pixels per canvas pixel for a device extent.
    void SetTileScale(CDiagramButton* tile, int extentWidth, int extentHeight) const;

    // Writes the window into the tile's device values (drawCount back to 0) and places it at
    // the window scaled by pixel size over extent; `truncate` cuts each value to an integer.
    void PlaceTile(CDiagramButton* tile, const WindowRect& window, int extentWidth,
                   int extentHeight, bool truncate = true);

    // Moves a tile out of sight just right of the paper, `gap` pixels beyond its width, where
    // the operator cannot select it until it is placed again; its device values stay.
    void ParkTile(CDiagramButton* tile, int gap);

    // When exactly one tile is selected: that tile to the top of the drawing order, and the
    // canvas redrawn at once.
    void FrontSingleSelected();

    // The page side of the canvas notification: `handler` runs on the UI thread with the tiles
    // the canvas names, for every notification with `code` and a non-empty list. Codes
    // without a handler are ignored.
    using NotifyHandler = std::function<void(const CanvasNotifyList& tiles)>;
    void OnNotify(int code, NotifyHandler handler);

    CDiagramEntityContainer container;
    CDEditor editor;
    int pixelWidth = 0;
    int pixelHeight = 0;

private:
    void Dispatch(const CanvasNotifyList& tiles, int code) const;

    std::map<int, NotifyHandler> notifyHandlers;
};
