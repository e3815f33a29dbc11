/*
 * Computes the window geometry of the simulated processor and its default state. ApplySimLayout
 * picks one of three layouts by App. Mode and fills sixteen slots, four for each of the four
 * memories, at index memory * 4 + slot. DefaultSimState sets the plain fields first and then runs
 * the same layout, so a reset and a mode change give the same windows.
 */
#include "sim_layout.h"

#include "codes.h"
#include "modes.h"
#include "sim_tables.h"

namespace {

// Adds the stored offsets to a start counted from 0. Unit areas do not go through here: their
// starts are kept without offsets.
SimRect Placed(int width, int height, int h, int v) {
    return {width, height, h + kSimHOffset, v + kSimVOffset};
}

// Even slots fill the output and odd slots hold the small picture. On a 1920x1080 output that is
// 640x360, and memory 0 puts it at 1280,720, stored as 1312,728.
void LaySwitcher(SimState& s, SimSize in, SimSize out) {
    // Each memory keeps the picture-in-picture in another corner.
    const int pipW = out.width / 3;
    const int pipH = out.height / 3;
    const int right = out.width - pipW;
    const int bottom = out.height - pipH;
    const int corners[4][2] = {{right, bottom}, {0, bottom}, {right, 0}, {0, 0}};
    for (int p = 0; p < 4; ++p) {
        for (int slot = 0; slot < 4; ++slot) {
            int i = p * 4 + slot;
            s.inputWindow[i] = Placed(in.width, in.height, 0, 0);
            s.outputWindow[i] = slot % 2 == 0 ? Placed(out.width, out.height, 0, 0)
                                              : Placed(pipW, pipH, corners[p][0], corners[p][1]);
            s.unitArea[i] = {out.width, out.height, 0, 0};
        }
    }
    s.ledTotalWidth = out.width;
    s.ledTotalHeight = out.height;
}

void LayMosaic(SimState& s, SimSize out, int outputs) {
    // The LED total must be set before the loop, since SimAutoInputWindow divides by it.
    s.ledTotalWidth = out.width * outputs;
    s.ledTotalHeight = out.height;
    for (int i = 0; i < 16; ++i) {
        // Slots beyond the last output wrap round: with two outputs, slots 0..3 belong to outputs
        // 0, 1, 0, 1.
        int output = (i % 4) % outputs;
        s.unitArea[i] = {out.width, out.height, output * out.width, 0};
        SimAutoInputWindow(s, s.unitArea[i], s.inputWindow[i]);
        s.outputWindow[i] = Placed(out.width, out.height, 0, 0);
    }
}

// Even memories tile the images in quarters, with the third one across the whole lower half when
// there are three. In the cascade the steps are a sixth of the output: at 1920x1080 the last image
// starts at 960,540 and just reaches the far corner.
void LayImages(SimState& s, SimSize in, SimSize out, bool threeImages) {
    const int w = out.width / 2;
    const int h = out.height / 2;
    for (int p = 0; p < 4; ++p) {
        for (int k = 0; k < 4; ++k) {
            int i = p * 4 + k;
            s.inputWindow[i] = Placed(in.width, in.height, 0, 0);
            s.unitArea[i] = {out.width, out.height, 0, 0};
            if (p % 2 == 1) {
                // Odd memories cascade the images so that their layer order shows.
                s.outputWindow[i] = Placed(w, h, k * out.width / 6, k * out.height / 6);
            } else if (threeImages && k == 2) {
                s.outputWindow[i] = Placed(out.width, h, 0, h);
            } else {
                s.outputWindow[i] = Placed(w, h, (k % 2) * w, (k / 2) * h);
            }
        }
    }
    s.ledTotalWidth = out.width;
    s.ledTotalHeight = out.height;
}

}  // namespace

void ApplySimLayout(SimState& s) {
    SimSize in = SimInputSize(s.resolution);
    SimSize out = SimOutputSize(s.resolution);
    if (IsMosaicMode(s.appMode)) {
        LayMosaic(s, out, MosaicOutputCount(s.appMode));
    } else if (IsMultiImageMode(s.appMode)) {
        LayImages(s, in, out, ImageCount(s.appMode) == 3);
    } else {
        LaySwitcher(s, in, out);
    }
    s.layerOrder = 0;
}

// Scales the unit area from wall to input size, dropping fractions. With a 3840x1080 wall and a
// 1920x1080 input, a unit 1920 wide starting at 1920 gives width 960 and start 960 + 32 = 992. On
// false, input is untouched.
bool SimAutoInputWindow(const SimState& s, const SimRect& unit, SimRect& input) {
    if (s.ledTotalWidth <= 0 || s.ledTotalHeight <= 0)
        return false;
    SimSize in = SimInputSize(s.resolution);
    const double lw = s.ledTotalWidth;
    const double lh = s.ledTotalHeight;
    input.width = static_cast<int>(unit.width / lw * in.width);
    input.height = static_cast<int>(unit.height / lh * in.height);
    input.hStart = static_cast<int>(unit.hStart / lw * in.width) + kSimHOffset;
    input.vStart = static_cast<int>(unit.vStart / lh * in.height) + kSimVOffset;
    return true;
}

SimState DefaultSimState(const SimOptions& options) {
    SimState s;
    s.language = options.language ? 1 : 0;
    s.pipEnabled = options.pip ? 1 : 0;
    // An invalid resolution or App. Mode falls back to a default here, because the layout below
    // depends on both.
    s.resolution = SimResolutionValid(options.resolution) ? options.resolution : 6;
    s.appMode = options.appMode >= 0 && options.appMode < kAppModeCount ? options.appMode : 0;
    s.version = options.version;
    // HDMI on the main picture, VGA preselected or in the PIP, SDI and V1 on images 3 and 4:
    // inputs that the multi-image pairing rule allows together (HDMI and DVI exclude each
    // other within images 1 and 2).
    s.windowInput = {kInputHdmi, kInputVga, kInputSdi, kInputV1};
    s.brightness = 50;
    s.contrast = 50;
    s.colour = 50;
    s.outputBrightness = 32;
    s.transitionEffect = 1;
    const int colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int k = 0; k < 4; ++k) {
        s.windowBorder[k] = {0, colours[k][0], colours[k][1], colours[k][2], 2};
    }
    s.layerBorder[0] = {0, 255, 255, 255, 2};
    s.layerBorder[1] = {0, 255, 0, 0, 2};
    ApplySimLayout(s);
    return s;
}
