#include "ctl_status.h"

#include <iomanip>
#include <sstream>
#include <string>

#include "codes.h"
#include "processor_link.h"

namespace {

std::string Json(const WindowRect& r) {
    std::ostringstream s;
    s << "{\"width\": " << r.width << ", \"height\": " << r.height << ", \"hStart\": " << r.hStart
      << ", \"vStart\": " << r.vStart << "}";
    return s.str();
}

std::string Json(const BorderSetting& b) {
    std::ostringstream s;
    s << "{\"enabled\": " << int(b.enabled) << ", \"red\": " << int(b.red)
      << ", \"green\": " << int(b.green) << ", \"blue\": " << int(b.blue)
      << ", \"width\": " << int(b.width) << "}";
    return s.str();
}

std::string Json(int value) {
    return std::to_string(value);
}

template <typename T, size_t N>
std::string Json(const T (&items)[N]) {
    std::string text = "[";
    for (size_t i = 0; i < N; ++i) text += (i ? ", " : "") + Json(items[i]);
    return text + "]";
}

// Unknown codes from the processor are shown as numbers.
std::string Named(const char* text, int code) {
    return *text ? std::string(text) : "code " + std::to_string(code);
}

std::string Rect(const WindowRect& r) {
    std::ostringstream s;
    s << r.width << " x " << r.height << " at " << r.hStart << ", " << r.vStart;
    return s.str();
}

std::string Border(const BorderSetting& b) {
    std::ostringstream s;
    s << (b.enabled ? "on" : "off") << ", RGB " << int(b.red) << "/" << int(b.green) << "/"
      << int(b.blue) << ", width " << int(b.width);
    return s.str();
}

}  // namespace

void PrintStatusJson(const ProcessorLink& l, std::ostream& out) {
    const std::pair<const char*, std::string> fields[] = {
        {"switchMode", Json(l.switchMode)},
        {"language", Json(l.language)},
        {"out4Mode", Json(l.out4Mode)},
        {"windowIndex", Json(l.windowIndex)},
        {"windowInput", Json(l.windowInput)},
        {"pipEnabled", Json(l.pipEnabled)},
        {"presetIndex", Json(l.presetIndex)},
        {"brightness", Json(l.brightness)},
        {"layerOrder", Json(l.layerOrder)},
        {"windowLayer", Json(l.windowLayer)},
        {"transitionTime", Json(l.transitionTime)},
        {"transitionEffect", Json(l.transitionEffect)},
        {"colour", Json(l.colour)},
        {"contrast", Json(l.contrast)},
        {"resolution", Json(l.resolution)},
        {"appMode", Json(l.appMode)},
        {"outputBrightness", Json(l.outputBrightness)},
        {"inputCanvasWidth", Json(l.inputCanvasWidth)},
        {"inputCanvasHeight", Json(l.inputCanvasHeight)},
        {"outputCanvasWidth", Json(l.outputCanvasWidth)},
        {"outputCanvasHeight", Json(l.outputCanvasHeight)},
        {"ledTotalWidth", Json(l.ledTotalWidth)},
        {"ledTotalHeight", Json(l.ledTotalHeight)},
        {"unitArea", Json(l.unitArea)},
        {"inputWindow", Json(l.inputWindow)},
        {"outputWindow", Json(l.outputWindow)},
        {"windowBorder", Json(l.windowBorder)},
        {"layerBorder", Json(l.layerBorder)},
    };
    out << "{";
    bool first = true;
    for (const auto& [key, value] : fields) {
        out << (first ? "\n  " : ",\n  ") << '"' << key << "\": " << value;
        first = false;
    }
    out << "\n}\n";
}

void PrintStatusText(const ProcessorLink& l, std::ostream& out) {
    auto line = [&](const char* label) -> std::ostream& {
        return out << std::left << std::setw(20) << label;
    };
    line("App. Mode:") << Named(AppModeText(l.appMode, 0), l.appMode) << "\n";
    line("Resolution:") << Named(ResolutionText(l.resolution), l.resolution) << "\n";
    line("Output 4:") << (l.out4Mode ? "1280x720_60Hz" : "same as the output") << "\n";
    line("Language:") << (l.language ? "Chinese" : "English") << "\n";
    line("Switching:") << (l.switchMode ? "preselect + TAKE" : "one-key") << "\n";
    line("Inputs:");
    for (int i = 0; i < 4; ++i) {
        out << (i ? ", " : "") << Named(InputName(l.windowInput[i]), l.windowInput[i]);
    }
    out << "\n";
    line("PIP:") << (l.pipEnabled ? "on" : "off") << "\n";
    line("Memory:") << "M" << l.presetIndex + 1 << "\n";
    line("Window slot:") << l.windowIndex << "\n";
    line("Layer order:") << l.layerOrder << " (slots " << l.windowLayer[0] << " "
                         << l.windowLayer[1] << " " << l.windowLayer[2] << " " << l.windowLayer[3]
                         << ")\n";
    line("Transition:") << l.transitionTime << " s, effect " << l.transitionEffect << "\n";
    line("Brightness:") << l.brightness << "\n";
    line("Contrast:") << l.contrast << "\n";
    line("Colour:") << l.colour << "\n";
    line("Output brightness:") << l.outputBrightness << "\n";
    line("Input canvas:") << l.inputCanvasWidth << " x " << l.inputCanvasHeight << "\n";
    line("Output canvas:") << l.outputCanvasWidth << " x " << l.outputCanvasHeight << "\n";
    line("LED total:") << l.ledTotalWidth << " x " << l.ledTotalHeight << "\n";
    line("Unit area:") << Rect(l.unitArea) << "\n";
    // The windows of the memory in use; --json gives all sixteen.
    const int base = l.presetIndex >= 0 && l.presetIndex < 4 ? l.presetIndex * 4 : 0;
    for (int slot = 0; slot < 4; ++slot) {
        std::string label = "Window " + std::to_string(slot) + ":";
        line(label.c_str()) << "in " << Rect(l.inputWindow[base + slot]) << "; out "
                            << Rect(l.outputWindow[base + slot]) << "\n";
    }
    for (int i = 0; i < 4; ++i) {
        std::string label = "Window border " + std::to_string(i) + ":";
        line(label.c_str()) << Border(l.windowBorder[i]) << "\n";
    }
    for (int i = 0; i < 2; ++i) {
        std::string label = "Layer border " + std::to_string(i) + ":";
        line(label.c_str()) << Border(l.layerBorder[i]) << "\n";
    }
}
