/*
 * Handles presses of the second input row, PIP, the effects and the top image. Each handler first
 * waits for the running worker, then checks the link and, if that fails, puts the button display
 * back from the record. Otherwise it writes the new state into theLink and sends it, either
 * directly or inside a background operation with progress text.
 */
#include "commands.h"
#include "common/busy_check.h"
#include "modes.h"
#include "processor_link.h"
#include "readback.h"
#include "switcher/size_set.h"

void CSizeSet::OnPipInputButton(int code) {
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    if (!ProcessorReady(this, [this] { UpdatePipInputIndicators(); })) {
        return;
    }
    // Only a real change is sent: with PIP on and windowInput[1] at 2, pressing code 2 leads to
    // the indicator update alone.
    if (IsSwitcherMode(link.appMode) && link.pipEnabled == 1 && code != link.windowInput[1]) {
        SetLayerInput(link, 1, code);
        link.windowInput[1] = code;
        operations.Run({.text = ProgressText::kSwitchingInput,
                        .waitMs = FixedWaitMs(kCmdSetLayerInput),
                        .readBack = [] { StatusRead(*theLink); },
                        .afterLock = [this] { inputs->UpdateInputIndicators(); }});
    }
    operations.ThenOnUi([this] { UpdatePipInputIndicators(); });
}

void CSizeSet::OnPip() {
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    // The button shows the record's PIP state again, whatever the press did to it.
    if (!ProcessorReady(
            this, [this] { pipButton->SetLatched(theLink->pipEnabled != 0); },
            RestoreOrder::kBeforeMessage)) {
        return;
    }
    link.pipEnabled = link.pipEnabled == 0 ? 1 : 0;
    const bool on = link.pipEnabled != 0;
    if (on) {
        // Image 2 starts on image 1's input, so {3, 0} becomes {3, 3}; this must precede the
        // indicator update, which latches windowInput[1].
        link.windowInput[1] = link.windowInput[0];
        UpdatePipInputIndicators();
        pipButton->SetLatched(true);
        inputs->autoButton->hide();
        SetTileRoles(2);
    } else {
        pipButton->SetLatched(false);
        inputs->autoButton->show();
        SetTileRoles(1);
        link.windowInput[1] = link.windowInput[0];
    }
    // The worker gets a copy, so it sends the state of this press whatever the record holds by
    // then.
    const int pip = link.pipEnabled;
    operations.Run({.text = on ? ProgressText::kPipOpening : ProgressText::kPipClosing,
                    .send = [pip] { SetPip(*theLink, pip); },
                    .waitMs = FixedWaitMs(kCmdSetPip),
                    .readBack = [] { FullReadback(*theLink); },
                    .afterLock = [this] { RefreshPage(); }});
    operations.ThenOnUi([this] { presets->HighlightPreset(theLink->presetIndex); });
}

void CSizeSet::OnEffect(int e) {
    operations.WaitForWorker();
    if (!LinkOpen(this)) {
        HighlightEffect();
        return;
    }
    ProcessorLink& link = *theLink;
    // Cut goes with time 0, and the other effects start at 1 even if 2 was set: choosing effect 3
    // records time 1, effect 3.
    if (e == 1) {
        link.transitionTime = 0;
        link.transitionEffect = 1;
        times->HighlightTime(0);
        SendTransition();
        HighlightEffect();
        EnableTimeButtons();
    } else {
        link.transitionTime = 1;
        link.transitionEffect = e;
        SendTransition();
        HighlightEffect();
        EnableTimeButtons();
        times->HighlightTime(1);
    }
}

// Time and effect travel in one command and both come from the record, so callers must store them
// first.
void CSizeSet::SendTransition() {
    SetTransition(*theLink, theLink->transitionTime, theLink->transitionEffect);
}

void CSizeSet::OnTopLayer(int n) {
    operations.WaitForWorker();
    if (!LinkOpen(this)) {
        upButtons.Latch(theLink->layerOrder);
        return;
    }
    theLink->layerOrder = n;
    ApplyLayerSelection();
    upButtons.Latch(n);
    SendTopLayer();
}

void CSizeSet::SendTopLayer() {
    ProcessorLink& link = *theLink;
    // At time 0 the command goes out at once without progress text; otherwise the wait is derived
    // from the transition time.
    if (link.transitionTime <= 0) {
        SetTopLayer(link, link.layerOrder);
        return;
    }
    const int layerOrder = link.layerOrder;
    operations.Run({.text = ProgressText::kUpImage,
                    .send = [layerOrder] { SetTopLayer(*theLink, layerOrder); },
                    .waitMs = TopLayerWaitMs(link.transitionTime)});
}
