#pragma once

#include <functional>

#include "highlight_group.h"

class CBackgroundOperation;
class QLabel;
class QWidget;
struct CRoundButtonStyle;

// The transition-time buttons 0S, 1S, 2S under "切换时间" / "Switch Time": a press stores the
// time, sends the page's transition command as a plain operation (no busy check, no progress
// dialog) and latches the button; while the link is lost it asks to open the communication
// instead.
class CTimeRow {
public:
    // `sendTransition` sends command 0x03 with the time just stored in the record; it runs on
    // the worker.
    CTimeRow(CRoundButtonStyle& style, QWidget* page, CBackgroundOperation& operations,
             std::function<void()> sendTransition);

    void OnTransitionTime(int t);
    void HighlightTime(int t);
    void SetCaptions();

    CHighlightGroup buttons;  // by time in seconds
    QLabel* label = nullptr;

private:
    QWidget* page;
    CBackgroundOperation& operations;
    std::function<void()> sendTransition;
};
