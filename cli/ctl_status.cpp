/*
 * Renders the processor's record in two forms, a JSON object and labelled text lines, and runs the
 * extra border and window reads that fill more of it. Both renderers take the record together with
 * a CtlKnown, whose flags decide group by group whether a value is shown; neither changes the
 * record. The JSON keeps the key and puts null for an unreported value, while the text drops the
 * line. ReadTheRest fills the same link, so its results show up only if it runs before the
 * rendering.
 */
#include "ctl_status.h"

#include <algorithm>
#include <sstream>

#include "codes.h"
#include "processor_link.h"
#include "readback.h"

namespace {

using Json = nlohmann::ordered_json;

// A braced list made only of pairs that start with a string becomes a JSON object, not an array;
// ordered_json keeps the keys in the order written here.
Json Rect(const WindowRect& r) {
    return {{"width", r.width}, {"height", r.height}, {"hStart", r.hStart}, {"vStart", r.vStart}};
}

Json Border(const BorderSetting& b) {
    return {{"enabled", b.enabled},
            {"red", b.red},
            {"green", b.green},
            {"blue", b.blue},
            {"width", b.width}};
}

// Both branches are spelled as Json because the conditional needs one type. An unread field gives
// null, so its default is never shown as if the processor had reported it.
template <typename T>
Json Known(bool known, const T& value) {
    return known ? Json(value) : Json(nullptr);
}

// N is deduced from both arrays, so a record array and a flag array of different lengths do not
// compile together. An unknown entry still takes its place as null, which keeps the position in
// the list equal to the index in the record.
template <typename T, size_t N, typename F>
Json Entries(const T (&items)[N], const bool (&known)[N], F toJson) {
    Json list = Json::array();
    for (size_t i = 0; i < N; ++i) list.push_back(known[i] ? toJson(items[i]) : Json(nullptr));
    return list;
}

// For windowInput and windowLayer one flag covers the whole array, so the caller picks between
// this list and null; Entries is for arrays with a flag per element.
Json Ints(const int (&items)[4]) {
    return Json(std::vector<int>(items, items + 4));
}

// Unknown codes from the processor are shown as numbers.
std::string Named(const char* text, int code) {
    // `text` must not be null, since its first character is read at once. An empty text means the
    // code has no name: code 9 then comes out as "code 9".
    return *text ? std::string(text) : "code " + std::to_string(code);
}

std::string RectText(const WindowRect& r) {
    std::ostringstream s;
    s << r.width << " x " << r.height << " at " << r.hStart << ", " << r.vStart;
    return s.str();
}

std::string BorderText(const BorderSetting& b) {
    std::ostringstream s;
    // The int casts make the members print as numbers; a byte-sized one would otherwise be written
    // as a character.
    s << (b.enabled ? "on" : "off") << ", RGB " << int(b.red) << "/" << int(b.green) << "/"
      << int(b.blue) << ", width " << int(b.width);
    return s.str();
}

}  // namespace

// One flag stands for fields that become known together, so brightness, contrast, colour and
// outputBrightness are either all values or all null. The order of the assignments is the order of
// the keys.
Json StatusJson(const ProcessorLink& l, const CtlKnown& k) {
    const bool s = k.status;
    const bool p = k.picture;
    Json j;
    j["switchMode"] = Known(s, l.switchMode);
    j["language"] = Known(s, l.language);
    j["out4Mode"] = Known(s, l.out4Mode);
    j["windowIndex"] = Known(s, l.windowIndex);
    j["windowInput"] = s ? Ints(l.windowInput) : Json(nullptr);
    j["pipEnabled"] = Known(s, l.pipEnabled);
    j["presetIndex"] = Known(s, l.presetIndex);
    j["brightness"] = Known(p, l.brightness);
    // layerOrder and windowLayer have separate flags: the code can be known while the list of
    // slots is not.
    j["layerOrder"] = Known(k.layerOrder, l.layerOrder);
    j["windowLayer"] = k.windowLayer ? Ints(l.windowLayer) : Json(nullptr);
    j["transitionTime"] = Known(s, l.transitionTime);
    j["transitionEffect"] = Known(s, l.transitionEffect);
    j["colour"] = Known(p, l.colour);
    j["contrast"] = Known(p, l.contrast);
    j["resolution"] = Known(s, l.resolution);
    j["appMode"] = Known(s, l.appMode);
    j["outputBrightness"] = Known(p, l.outputBrightness);
    j["inputCanvasWidth"] = Known(k.canvas, l.inputCanvasWidth);
    j["inputCanvasHeight"] = Known(k.canvas, l.inputCanvasHeight);
    j["outputCanvasWidth"] = Known(k.canvas, l.outputCanvasWidth);
    j["outputCanvasHeight"] = Known(k.canvas, l.outputCanvasHeight);
    j["ledTotalWidth"] = Known(k.ledTotal, l.ledTotalWidth);
    j["ledTotalHeight"] = Known(k.ledTotal, l.ledTotalHeight);
    j["unitArea"] = k.unitArea ? Rect(l.unitArea) : Json(nullptr);
    // Four windows for each of the four memories: index 6 is slot 2 of the memory with presetIndex
    // 1.
    j["inputWindow"] = Entries(l.inputWindow, k.inputWindow, Rect);
    j["outputWindow"] = Entries(l.outputWindow, k.outputWindow, Rect);
    j["windowBorder"] = Entries(l.windowBorder, k.windowBorder, Border);
    j["layerBorder"] = Entries(l.layerBorder, k.layerBorder, Border);
    return j;
}

std::vector<std::string> StatusText(const ProcessorLink& l, const CtlKnown& k) {
    std::vector<std::string> lines;
    auto line = [&](const std::string& label, const std::string& value) {
        lines.push_back(label + ": " + value);
    };
    if (k.status) {
        line("App. Mode", Named(AppModeName(l.appMode), l.appMode));
        line("Resolution", Named(ResolutionText(l.resolution), l.resolution));
        line("Output 4", l.out4Mode ? "1280x720_60Hz" : "same as the output");
        line("Language", l.language ? "Chinese" : "English");
        line("Switching", l.switchMode ? "preselect + TAKE" : "one-key");
        std::string inputs;
        for (int i = 0; i < 4; ++i) {
            inputs += (i ? ", " : "") + Named(InputName(l.windowInput[i]), l.windowInput[i]);
        }
        line("Inputs", inputs);
        line("PIP", l.pipEnabled ? "on" : "off");
        // presetIndex counts from 0 and the label from 1, so index 2 prints as M3; the JSON keeps
        // the plain index.
        line("Memory", "M" + std::to_string(l.presetIndex + 1));
        line("Window slot", std::to_string(l.windowIndex));
        line("Transition",
             std::to_string(l.transitionTime) + " s, effect " + std::to_string(l.transitionEffect));
    }
    if (k.layerOrder) {
        // The plain code comes first and the slots follow only if known: code 3 with slots 2, 0, 1
        // and 3 gives "3 (slots 2 0 1 3)".
        std::string order = std::to_string(l.layerOrder);
        if (k.windowLayer) {
            order += " (slots";
            for (int slot : l.windowLayer) order += " " + std::to_string(slot);
            order += ")";
        }
        line("Layer order", order);
    }
    if (k.picture) {
        line("Brightness", std::to_string(l.brightness));
        line("Contrast", std::to_string(l.contrast));
        line("Colour", std::to_string(l.colour));
        line("Output brightness", std::to_string(l.outputBrightness));
    }
    if (k.canvas) {
        line("Input canvas",
             std::to_string(l.inputCanvasWidth) + " x " + std::to_string(l.inputCanvasHeight));
        line("Output canvas",
             std::to_string(l.outputCanvasWidth) + " x " + std::to_string(l.outputCanvasHeight));
    }
    if (k.ledTotal) {
        line("LED total",
             std::to_string(l.ledTotalWidth) + " x " + std::to_string(l.ledTotalHeight));
    }
    if (k.unitArea) {
        line("Unit area", RectText(l.unitArea));
    }
    // The windows of the memory in use; --json gives all sixteen.
    const int base = l.presetIndex >= 0 && l.presetIndex < 4 ? l.presetIndex * 4 : 0;
    // With presetIndex 2 `base` is 8, and the windows 8 to 11 appear as Window 0 to 3. A
    // presetIndex outside 0..3 falls back to the first memory, which keeps `i` inside the arrays.
    for (int slot = 0; slot < 4; ++slot) {
        const int i = base + slot;
        if (!k.inputWindow[i] && !k.outputWindow[i]) {
            continue;
        }
        std::string value;
        if (k.inputWindow[i]) {
            value = "in " + RectText(l.inputWindow[i]);
        }
        if (k.outputWindow[i]) {
            value += (value.empty() ? "out " : "; out ") + RectText(l.outputWindow[i]);
        }
        line("Window " + std::to_string(slot), value);
    }
    // Borders are indexed by slot alone, without the memory's base.
    for (int i = 0; i < 4; ++i) {
        if (k.windowBorder[i]) {
            line("Window border " + std::to_string(i), BorderText(l.windowBorder[i]));
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (k.layerBorder[i]) {
            line("Layer border " + std::to_string(i), BorderText(l.layerBorder[i]));
        }
    }
    return lines;
}

// The read functions are given only the link and take the slot from its windowIndex, so the loop
// steers them by setting that field before each round.
void ReadTheRest(ProcessorLink& link) {
    const int windowIndex = link.windowIndex;
    const int layerOrder = link.layerOrder;
    int windowLayer[4];
    std::copy(link.windowLayer, link.windowLayer + 4, windowLayer);
    for (int slot = 0; slot < 4; ++slot) {
        link.windowIndex = slot;
        WindowBorderRead(link);
        // The record has two layer borders but four slots, so slots 2 and 3 skip this read.
        if (slot < 2) {
            LayerBorderRead(link);
        }
        WindowPairRead(link);
    }
    // The extra window replies carry layer bits of their own; the layer order stays as the
    // App. Mode's read-back decoded it.
    link.windowIndex = windowIndex;
    link.layerOrder = layerOrder;
    std::copy(windowLayer, windowLayer + 4, link.windowLayer);
}
