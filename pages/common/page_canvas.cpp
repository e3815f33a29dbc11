/*
 * Shows device windows as tiles on a canvas, scaling device pixels by the canvas size over the
 * device extent. Create has to come first: it sets the pixel size that scaling and parking use and
 * joins the editor to its container. After that a page adds its tiles once, places or parks them
 * as the record changes, and gets canvas notifications through Dispatch, which picks the handler
 * by code.
 */
#include "page_canvas.h"

#include <QLabel>

#include "accessible_names.h"
#include "codes.h"
#include "diagram_button.h"
#include "record_language.h"
#include "window_geometry.h"

namespace {

// Canvas pixels per device pixel; a read-back without a known resolution leaves the extent 0,
// which then puts every tile at the origin instead of dividing by zero.
double PixelsPerDevice(int pixels, int extent) {
    // For example, 480 canvas pixels for an extent of 1920 give 0.25.
    return extent > 0 ? static_cast<double>(pixels) / extent : 0.0;
}

}  // namespace

void CPageCanvas::Create(QWidget* page, const QRect& frame) {
    pixelWidth = frame.width();
    pixelHeight = frame.height();
    editor.Create(frame, page, &container);
    editor.SetRestraint(CDiagramEditor::RestraintMargins);
    editor.SetSections(1, 1);
    editor.SetFrameSize(pixelWidth, pixelHeight);
    QObject::connect(&editor, &CDiagramEditor::CanvasNotify, &editor,
                     [this](const CanvasNotifyList& tiles, int code) { Dispatch(tiles, code); });
}

void CPageCanvas::NameBy(QLabel* caption) {
    NameByCaptions(&editor, {caption});
}

// The describer keeps inputOf and calls it later, so whatever inputOf captures must live as long
// as the editor may ask. Positions are told without the origin: with originX 32, a deviceX of 992
// is given as 960.
void CPageCanvas::DescribeTiles(std::function<int(const CDiagramEntity& tile)> inputOf) {
    editor.SetDescriber([inputOf = std::move(inputOf)](const CDiagramEntity& tile) {
        // The numbers the tile's labels show.
        QString words = UiText(TextKey::kTileWindow)
                            .arg(tile.deviceWidth)
                            .arg(tile.deviceHeight)
                            .arg(tile.deviceX - tile.originX)
                            .arg(tile.deviceY - tile.originY);
        const int input = inputOf(tile);
        // Keeps -1 and codes past the table away from InputName; the description then ends after
        // the window.
        if (input >= 0 && input < kInputCount) {
            words += UiText(TextKey::kTileInput).arg(QString::fromLatin1(InputName(input)));
        }
        return words;
    });
}

void CPageCanvas::OnNotify(int code, NotifyHandler handler) {
    // One handler per code: a second call with the same code replaces the first.
    notifyHandlers[code] = std::move(handler);
}

void CPageCanvas::Dispatch(const CanvasNotifyList& tiles, int code) const {
    // find leaves the map unchanged, where operator[] would add an empty handler for each unknown
    // code and could not be used in a const method.
    const auto found = notifyHandlers.find(code);
    if (tiles.empty() || found == notifyHandlers.end()) {
        return;
    }
    found->second(tiles);
}

void CPageCanvas::SetSplitAreaToPixelSize(CDiagramButton* tile) const {
    // The fields hold 16 bits, so a canvas side above 65535 would wrap.
    tile->splitAreaWidth = static_cast<std::uint16_t>(pixelWidth);
    tile->splitAreaHeight = static_cast<std::uint16_t>(pixelHeight);
}

CDiagramButton* CPageCanvas::AddTile(int channel, TileLabelStyle labelStyle, TileRole role) {
    auto* tile = new CDiagramButton;
    tile->penColor = 0;
    tile->originX = kHStartOffset;
    tile->originY = kVStartOffset;
    // Stored in one byte: channel has to be within 0 to 255, as 256 would become 0.
    tile->channel = static_cast<std::uint8_t>(channel);
    tile->labelStyle = static_cast<std::uint8_t>(labelStyle);
    tile->role = static_cast<std::uint8_t>(role);
    editor.AddObject(tile);
    tile->deviceX = 0;
    tile->deviceY = 0;
    tile->deviceWidth = 0;
    tile->deviceHeight = 0;
    tile->SetRect(100, 100, 200, 300);
    return tile;
}

void CPageCanvas::SetTileScale(CDiagramButton* tile, int extentWidth, int extentHeight) const {
    // The inverse of PixelsPerDevice: an extent of 1920 on 480 pixels gives 4.0. The pixel size is
    // the divisor, so Create must have set it to a non-zero value.
    tile->scaleX = static_cast<double>(extentWidth) / pixelWidth;
    tile->scaleY = static_cast<double>(extentHeight) / pixelHeight;
}

void CPageCanvas::PlaceTile(CDiagramButton* tile, const WindowRect& window, int extentWidth,
                            int extentHeight, bool truncate) {
    const double sx = PixelsPerDevice(pixelWidth, extentWidth);
    const double sy = PixelsPerDevice(pixelHeight, extentHeight);
    tile->deviceWidth = window.width;
    tile->deviceHeight = window.height;
    tile->deviceX = window.hStart;
    tile->deviceY = window.vStart;
    tile->drawCount = 0;
    // Undoes ParkTile, which made the tile unselectable.
    tile->SetSelectable(true);
    if (truncate) {
        // Position and size are cut separately, so the far edge can fall a pixel short. At a scale
        // of 0.25, hStart 961 gives 240 and width 959 gives 239; the right edge is then 479,
        // although 1920 device pixels scale to 480.
        const int left = static_cast<int>(window.hStart * sx);
        const int top = static_cast<int>(window.vStart * sy);
        const int width = static_cast<int>(window.width * sx);
        const int height = static_cast<int>(window.height * sy);
        tile->SetRect(left, top, left + width, top + height);
    } else {
        const double left = window.hStart * sx;
        const double top = window.vStart * sy;
        tile->SetRect(left, top, left + window.width * sx, top + window.height * sy);
    }
    // Only schedules a repaint, so several tiles placed in a row are normally drawn together.
    editor.viewport()->update();
}

void CPageCanvas::ParkTile(CDiagramButton* tile, int gap) {
    // The edges as given, not normalised: the minimum size then makes it a 1 x 1 tile there.
    tile->SetRect(static_cast<double>(pixelWidth + gap), 0.0, 0.0, 0.0);
    // Out of the operator's reach: no band or click selects it, no drag brings it in.
    tile->Select(false);
    tile->SetSelectable(false);
    editor.viewport()->update();
}

void CPageCanvas::FrontSingleSelected() {
    // With none or several selected the drawing order stays as it is.
    if (container.GetSelectCount() != 1) {
        return;
    }
    if (CDiagramEntity* selected = editor.GetSelectedObject()) {
        container.Front(selected);
        editor.Redraw();
    }
}
