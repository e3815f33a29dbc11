#pragma once

// The processor keeps the stacking order of the multi-image modes as one code. This is the one
// table between that code and `windowLayer`: the read-back decodes with it, the Multi-image
// page encodes with it.
//
// `windowLayer` holds image indices 0..3. In four-image mode (App. Mode index 4) entry 0 is the
// bottom image and entry 3 the top one; in three-image mode (index 5) entry 0 is the top image,
// entry 2 the bottom one and entry 3 always 3 (image 4, not shown).

constexpr int kFourImageLayerCodes = 24;
constexpr int kThreeImageLayerCodes = 6;

// Writes the order of `code` into windowLayer; false (nothing written) for another App. Mode
// or an unknown code.
bool WindowLayerFromCode(int appMode, int code, int windowLayer[4]);

// The code of an order, or -1 when the mode has none for it.
int LayerCodeFromWindowLayer(int appMode, const int windowLayer[4]);
