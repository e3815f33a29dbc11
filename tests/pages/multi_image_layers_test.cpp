// The IMG buttons of the Multi-image page: the layer order, its code and text, the tiles'
// stacking and command 0x11 with the switch-time wait.

#include "multi_image_fixture.h"

namespace {

// Checks how the order of the images travels between the processor's code, the text, the tiles and
// the selection. Opening the page turns the code into an order, stacks the tiles by it and selects
// the top image; pressing an image button moves that image to the top, updates the code in link
// and sends 0x11. A transition time of 0 sends without a dialog, while a longer one makes the
// raise wait. OUT4 is sent the same way but leaves the order alone.
std::function<void(SimState&)> Layers(int layerOrder, int transitionTime = 0) {
    return [=](SimState& s) {
        s.layerOrder = layerOrder;
        s.transitionTime = transitionTime;
    };
}

class OverlapLayers : public OverlapFixture {
protected:
    // Images in drawing order, bottom to top, as channel numbers.
    std::vector<int> Stacking() {
        std::vector<int> order;
        // GetAt gives null past the last entry, which ends the loop. Tiles whose left edge lies at
        // or beyond the canvas width are skipped, so three-image mode yields three channels.
        for (int i = 0; CDiagramEntity* tile = page->CanvasForTest().container.GetAt(i); ++i) {
            if (tile->GetLeft() < page->CanvasForTest().pixelWidth) {
                order.push_back(tile->channel);
            }
        }
        return order;
    }
    std::vector<int> SelectedTiles() {
        std::vector<int> selected;
        for (int k = 0; k < 4; ++k) {
            if (page->TileForTest(k)->IsSelected()) {
                selected.push_back(k + 1);
            }
        }
        return selected;
    }
};

TEST_F(OverlapLayers, RefreshStacksTheTilesInTheProcessorsOrder) {
    Open(4, {}, Layers(6));  // 3->4->2->1
    EXPECT_EQ(Label("layerText")->text(), QStringLiteral("3->4->2->1"));
    // The text names the top image first and the container holds the bottom one first, so
    // "3->4->2->1" reads backwards here. The top image, 3, is also the selected one, giving
    // windowIndex 2.
    EXPECT_EQ(Stacking(), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(SelectedTiles(), std::vector<int>{3});
    EXPECT_EQ(link->windowIndex, 2);
    EXPECT_EQ(Latched("image", 4), std::vector<int>{2});
    TearDown();
    Open(5, {}, Layers(2));  // 2->3->1
    EXPECT_EQ(Label("layerText")->text(), QStringLiteral("2->3->1"));
    EXPECT_EQ(Stacking(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(SelectedTiles(), std::vector<int>{2});
    EXPECT_EQ(link->windowIndex, 1);
}

TEST_F(OverlapLayers, RaisingAnImage) {
    const struct {
        const char* name;
        int appMode, code, button;
        const char* text;
        int codeAfter;
        std::vector<int> stacking;
    } cases[] = {
        {"four images, IMG3", 4, 0, 2, "3->4->2->1", 6, {1, 2, 4, 3}},
        {"three images, IMG2", 5, 4, 1, "2->1->3", 3, {3, 1, 2}},
        {"three images, IMG1 already on top", 5, 4, 0, "1->2->3", 4, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        Open(c.appMode, {}, Layers(c.code));
        Show();
        if (c.button == 0) {
            page->CanvasForTest().editor.UnselectAll();  // the raise still selects and fronts it
        }
        // In the first case code 0 stands for 4->3->2->1; IMG3 moves to the front, the others keep
        // their order, and the code becomes 6. An image already on top keeps its code, yet 0x11 is
        // still sent.
        Press(QStringLiteral("image%1").arg(c.button));
        EXPECT_EQ(Label("layerText")->text(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(link->layerOrder, c.codeAfter) << c.name;
        EXPECT_EQ(link->windowIndex, c.button) << c.name;
        EXPECT_EQ(Stacking(), c.stacking) << c.name;
        EXPECT_EQ(SelectedTiles(), std::vector<int>{c.button + 1}) << c.name;
        EXPECT_EQ(Latched("image", 3), std::vector<int>{c.button}) << c.name;
        // Switch time 0: at once, without a dialog; the processor learns the order from it.
        EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x11, 0, c.button})}) << c.name;
        EXPECT_TRUE(watcher.shown.isEmpty()) << c.name;
        EXPECT_EQ(sim->State().layerOrder, c.codeAfter) << c.name;
        TearDown();
    }
}

TEST_F(OverlapLayers, WithASwitchTimeTheRaiseWaitsBehindUpImage) {
    Open(4, {}, Layers(0, 2));
    Press("image1");
    EXPECT_EQ(watcher.shown, QStringList{QStringLiteral("Up image")});
    // A transition time of 2 gives a wait of 2000 ms.
    EXPECT_EQ(LongWaits(), std::vector<int>{2000});
    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x11, 0, 1})});
}

TEST_F(OverlapLayers, OutFourSendsAtOnceAndChangesNoTile) {
    Open(5, {}, Layers(4, 2));
    const std::vector<int> stacking = Stacking();
    const QString text = Label("layerText")->text();
    // The transition time is 2 here as well, yet button index 3 causes no wait, because no image
    // is raised.
    Press("image3");
    EXPECT_EQ(Frames(), std::vector<Frame>{MakeFrame({0x11, 0, 3})});
    EXPECT_TRUE(watcher.shown.isEmpty());
    EXPECT_TRUE(LongWaits().empty());
    EXPECT_EQ(link->windowIndex, 3);
    EXPECT_EQ(link->layerOrder, 4);
    EXPECT_EQ(Stacking(), stacking);
    EXPECT_EQ(Label("layerText")->text(), text);
    // OUT4 is the selection now: it lights, and the image that was lit goes dark.
    EXPECT_EQ(Latched("image", 4), std::vector<int>{3});
    Press("image2");
    EXPECT_EQ(Latched("image", 4), std::vector<int>{2});
}

}  // namespace
