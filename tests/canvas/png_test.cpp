#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "screenshot_dir.h"

namespace {

// Renders the canvas with a tile of each label style, selected and not, at zoom 1 and 2,
// compared with the pictures of docs/screenshots.
class CanvasRender : public CanvasFixture {};

TEST_F(CanvasRender, LabelStylesSelectedAndNotAtZoomOneAndTwo) {
    Create(640, 300);
    const struct {
        int style, role, channel;
    } tiles[] = {{2, 1, 1}, {2, 2, 4}, {3, 1, 2}, {4, 1, 3}, {4, 2, 1}, {5, 2, 2}, {4, 0, 1}};
    int index = 0;
    for (const auto& t : tiles) {
        const double left = 10 + (index % 4) * 155;
        const double top = 20 + (index / 4) * 140;
        CDiagramButton* tile = AddTile(left, top, left + 140, top + 120, t.channel);
        tile->labelStyle = static_cast<std::uint8_t>(t.style);
        tile->role = static_cast<std::uint8_t>(t.role);
        tile->inputName = "HDMI";
        tile->deviceX = 32 + 480 * index;
        tile->deviceY = 8 + 100 * index;
        tile->deviceWidth = 480;
        tile->deviceHeight = 540;
        tile->drawCount = 0;
        ++index;
    }
    for (const double zoom : {1.0, 2.0}) {
        canvas.SetZoom(zoom);
        for (const bool selected : {false, true}) {
            Click({1, 295});  // empty paper: unselects all
            if (selected) {
                // Selects the second and first tiles, both in view at zoom 2; only the tile
                // clicked last has the red outline.
                Click(canvas.VirtualToScreen(170 + 70, 20 + 100));
                Click(canvas.VirtualToScreen(10 + 70, 20 + 100), Qt::ControlModifier);
                ASSERT_EQ(container.GetSelectCount(), 2);
            }
            ExpectStoredScreenshot(canvas.RenderOffscreen(),
                                   QStringLiteral("canvas_tiles_zoom%1_%2")
                                       .arg(static_cast<int>(zoom))
                                       .arg(selected ? "selected" : "plain"));
        }
    }
}

}  // namespace
