#pragma once

#include <functional>

#include "highlight_group.h"

class CBackgroundOperation;
class OperationSteps;
class QLabel;
class QWidget;
struct CRoundButtonStyle;

// The display-mode memories M1..M4 with their handler: a press (after the busy check, where
// the page has one) latches the memory, sends command 0x10, waits the page's time, runs the
// full read-back and refreshes the page; a read-back that fails leaves the page as it was and
// says why.
class CPresetRow {
public:
    struct Options {
        // Whether a press checks first that the processor is ready.
        bool probe = true;
        // The page's wait after command 0x10, from the record at the moment of the press.
        std::function<int()> waitMs{};
        // Runs on the UI thread once the read-back has finished.
        std::function<void()> refreshPage{};
        // Whether the four buttons show now; empty: always.
        std::function<bool()> visible{};
        // "显示模式" / "Dis. Mode" beside the buttons, on the pages that have it.
        bool withLabel = false;
    };

    CPresetRow(CRoundButtonStyle& style, QWidget* page, CBackgroundOperation& operations,
               Options options);

    void OnPreset(int m);
    // The recall alone, for a memory already chosen: 0x10, the wait, FullReadback, refresh.
    // `first` runs on the worker before it (a busy check, an output selection); when it
    // refuses, nothing more is sent.
    void Recall(int m, std::function<void(OperationSteps&)> first = {});
    // Shows the buttons (where the page lets them show) and latches M(m + 1).
    void HighlightPreset(int m);
    void SetCaptions();

    CHighlightGroup buttons;  // M1..M4
    QLabel* label = nullptr;  // only withLabel

private:
    QWidget* page;
    CBackgroundOperation& operations;
    Options options;
};
