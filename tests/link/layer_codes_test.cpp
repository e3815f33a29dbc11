/*
 * Checks the translation between a layer code and the stacking order of the images, against
 * printed tables for application modes 4 and 5. Each table row is decoded, turned into a top-down
 * list and encoded back, then fed through an output-window reply as the read-back would meet it.
 * Codes and orders outside the tables must be refused, with false or -1.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "decode.h"
#include "layer_codes.h"
#include "printed_layer_tables.h"
#include "processor_link.h"

namespace {

struct Mode {
    int appMode;
    const std::vector<PrintedLayerRow>& rows;
    int images;
};

const Mode kModes[] = {{4, PrintedFourImageLayers(), 4}, {5, PrintedThreeImageLayers(), 3}};

// The images from the top layer down, numbered 1..4, as windowLayer holds them.
std::array<int, 4> TopDown(int appMode, const int windowLayer[4]) {
    std::array<int, 4> images{};
    for (int i = 0; i < 4; ++i) {
        // Mode 4 stores the bottom layer first, so it is read backwards: {0, 1, 2, 3} gives 4, 3,
        // 2, 1. Mode 5 stores the top layer first and has three images, so {0, 1, 2, 3} gives 1,
        // 2, 3 and a final 0.
        if (appMode == 4) {
            images[static_cast<size_t>(i)] = windowLayer[3 - i] + 1;
        } else if (i < 3) {
            images[static_cast<size_t>(i)] = windowLayer[i] + 1;
        }
    }
    return images;
}

TEST(LayerCodes, EveryPrintedRowDecodesAndEncodes) {
    for (const Mode& mode : kModes) {
        // Four images can be stacked in 4! = 24 orders and three in 3! = 6, so a missing row is
        // noticed.
        ASSERT_EQ(mode.rows.size(), mode.appMode == 4 ? 24u : 6u);
        for (const PrintedLayerRow& row : mode.rows) {
            int layers[4] = {9, 9, 9, 9};
            ASSERT_TRUE(WindowLayerFromCode(mode.appMode, row.code, layers));
            EXPECT_EQ((std::array<int, 4>{layers[0], layers[1], layers[2], layers[3]}),
                      row.windowLayer)
                << "mode " << mode.appMode << " code " << row.code;
            EXPECT_EQ(TopDown(mode.appMode, layers), row.topDown)
                << "mode " << mode.appMode << " code " << row.code;
            EXPECT_EQ(LayerCodeFromWindowLayer(mode.appMode, row.windowLayer.data()), row.code);
        }
    }
}

TEST(LayerCodes, UnknownCodesAndOrdersFindNothing) {
    const struct {
        int appMode, code;
    } codes[] = {{4, -1}, {4, 24}, {4, 31}, {5, 6}, {5, 31}, {0, 0}, {3, 1}};
    // 31 is the largest code that r8 >> 3 can yield from a byte. The 9 shows that a refused code
    // leaves the first entry unwritten.
    for (const auto& c : codes) {
        int layers[4] = {9, 9, 9, 9};
        EXPECT_FALSE(WindowLayerFromCode(c.appMode, c.code, layers)) << c.appMode << c.code;
        EXPECT_EQ(layers[0], 9);
    }
    const int repeated[4] = {0, 0, 1, 2};
    const int threeWithoutSlotThree[4] = {0, 1, 2, 2};
    const int four[4] = {0, 1, 2, 3};
    EXPECT_EQ(LayerCodeFromWindowLayer(4, repeated), -1);
    EXPECT_EQ(LayerCodeFromWindowLayer(5, threeWithoutSlotThree), -1);
    EXPECT_EQ(LayerCodeFromWindowLayer(0, four), -1);
}

// The read-back meets the code in an output-window reply (r8 >> 3).
TEST(LayerCodes, OutputWindowReplyDerivesTheOrder) {
    for (const Mode& mode : kModes) {
        for (const PrintedLayerRow& row : mode.rows) {
            ProcessorLink link;
            link.appMode = mode.appMode;
            uint8_t reply[13] = {0x90, 1, 0xFE, 0x0A};
            // The code sits above the low three bits: 5 is stored as 40, and 40 >> 3 gives 5
            // again.
            reply[8] = static_cast<uint8_t>(row.code << 3);
            reply[12] = 0x90;
            DecodeOutputWindow(link, reply);
            EXPECT_EQ(link.layerOrder, row.code);
            EXPECT_EQ(TopDown(mode.appMode, link.windowLayer), row.topDown)
                << "mode " << mode.appMode << " code " << row.code;
        }
    }
}

}  // namespace
