#pragma once

#include <array>
#include <vector>

// The layer codes of the multi-image modes exactly as the processor's documentation prints
// them, twice over: the images from the top layer down (numbered 1..4), and the windowLayer
// entries the read-back derives (indices 0..3; bottom-up with four images, top-down with three
// and entry 3 then 3).
struct PrintedLayerRow {
    int code;
    std::array<int, 4> topDown;  // three-image rows end in 0
    std::array<int, 4> windowLayer;
};

inline const std::vector<PrintedLayerRow>& PrintedFourImageLayers() {
    static const std::vector<PrintedLayerRow> rows = {
        {0, {4, 3, 2, 1}, {0, 1, 2, 3}},  {1, {4, 3, 1, 2}, {1, 0, 2, 3}},
        {2, {4, 2, 3, 1}, {0, 2, 1, 3}},  {3, {4, 2, 1, 3}, {2, 0, 1, 3}},
        {4, {4, 1, 3, 2}, {1, 2, 0, 3}},  {5, {4, 1, 2, 3}, {2, 1, 0, 3}},
        {6, {3, 4, 2, 1}, {0, 1, 3, 2}},  {7, {3, 4, 1, 2}, {1, 0, 3, 2}},
        {8, {3, 2, 4, 1}, {0, 3, 1, 2}},  {9, {3, 2, 1, 4}, {3, 0, 1, 2}},
        {10, {3, 1, 2, 4}, {3, 1, 0, 2}}, {11, {3, 1, 4, 2}, {1, 3, 0, 2}},
        {12, {2, 3, 4, 1}, {0, 3, 2, 1}}, {13, {2, 3, 1, 4}, {3, 0, 2, 1}},
        {14, {2, 4, 3, 1}, {0, 2, 3, 1}}, {15, {2, 4, 1, 3}, {2, 0, 3, 1}},
        {16, {2, 1, 4, 3}, {2, 3, 0, 1}}, {17, {2, 1, 3, 4}, {3, 2, 0, 1}},
        {18, {1, 2, 3, 4}, {3, 2, 1, 0}}, {19, {1, 2, 4, 3}, {2, 3, 1, 0}},
        {20, {1, 3, 2, 4}, {3, 1, 2, 0}}, {21, {1, 3, 4, 2}, {1, 3, 2, 0}},
        {22, {1, 4, 3, 2}, {1, 2, 3, 0}}, {23, {1, 4, 2, 3}, {2, 1, 3, 0}},
    };
    return rows;
}

inline const std::vector<PrintedLayerRow>& PrintedThreeImageLayers() {
    static const std::vector<PrintedLayerRow> rows = {
        {0, {3, 2, 1, 0}, {2, 1, 0, 3}}, {1, {3, 1, 2, 0}, {2, 0, 1, 3}},
        {2, {2, 3, 1, 0}, {1, 2, 0, 3}}, {3, {2, 1, 3, 0}, {1, 0, 2, 3}},
        {4, {1, 2, 3, 0}, {0, 1, 2, 3}}, {5, {1, 3, 2, 0}, {0, 2, 1, 3}},
    };
    return rows;
}
