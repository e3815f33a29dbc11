/*
 * These handlers answer presses on the PIP input row, the PIP button, the effect buttons and the
 * layer-order buttons. They change the shared processor record `theLink` and send the matching
 * command from a `work` step handed to `operations`. Widgets are then redrawn from the record, not
 * from the press, so the page shows what the record holds. A press that finds the link unusable
 * sends nothing, and the control it touched is set back to the recorded state.
 */
#include "background_operation.h"
#include "commands.h"
#include "common/busy_check.h"
#include "modes.h"
#include "processor_link.h"
#include "readback.h"
#include "switcher/switcher_page.h"

// `code` is the input for the PIP picture, which is entry 1 of `windowInput`; the main picture is
// entry 0.
void CSizeSet::OnPipInputButton(int code) {
    operations.Run(
        {.text = ProgressText::kSwitchingInput,
         .waitMs = FixedWaitMs(kCmdSetLayerInput),
         .work =
             [this, code](OperationSteps& steps) {
                 ProcessorLink& link = *theLink;
                 if (!ProcessorReady(steps, this, [this] { UpdatePipInputIndicators(); })) {
                     return;
                 }
                 // These checks run inside the work because the record may have changed since the
                 // press. With `windowInput[1]` at 3, a press on input 3 sends nothing.
                 if (!IsSwitcherMode(link.appMode) || link.pipEnabled != 1 ||
                     code == link.windowInput[1]) {
                     return;
                 }
                 SetLayerInput(link, 1, code);
                 link.windowInput[1] = code;
                 steps.Wait();
                 StatusRead(link);
             },
         .afterLock =
             [this] {
                 inputs->UpdateInputIndicators();
                 UpdatePipInputIndicators();
             }});
}

void CSizeSet::OnPip() {
    // This reading of the record only picks the progress text. The work toggles the record again
    // by itself, so the command follows the state at the time it runs.
    const ProcessorLink& shown = *theLink;
    const bool on = shown.pipEnabled == 0;
    operations.Run({.text = on ? ProgressText::kPipOpening : ProgressText::kPipClosing,
                    .waitMs = FixedWaitMs(kCmdSetPip),
                    .work =
                        [this](OperationSteps& steps) {
                            // The button shows the record's PIP state again, whatever the press
                            // did to it.
                            if (!ProcessorReady(
                                    steps, this,
                                    [this] { pipButton->SetLatched(theLink->pipEnabled != 0); },
                                    RestoreOrder::kBeforeMessage)) {
                                return;
                            }
                            ProcessorLink& link = *theLink;
                            link.pipEnabled = link.pipEnabled == 0 ? 1 : 0;
                            const bool on = link.pipEnabled != 0;
                            // The picture-in-picture starts as a copy of the main picture.
                            if (on) {
                                link.windowInput[1] = link.windowInput[0];
                            }
                            // When opening, the input copy above has to come first, because
                            // ShowPipChoice lights the second row from `pipEnabled` and
                            // `windowInput[1]`. When closing, that row is not redrawn here, and
                            // the copy follows afterwards.
                            steps.OnUi([this, on] { ShowPipChoice(on); });
                            if (!on) {
                                link.windowInput[1] = link.windowInput[0];
                            }
                            steps.ShowProgress();
                            SetPip(link, link.pipEnabled);
                            // The readback comes after the wait, and RefreshPage then draws the
                            // page from the record, replacing the early display made by
                            // ShowPipChoice.
                            steps.Wait();
                            FullReadback(link);
                        },
                    .afterLock = [this] { RefreshPage(); }});
    operations.ThenOnUi([this] { presets->HighlightPreset(theLink->presetIndex); });
}

// What the page shows of PIP at once, before the processor has switched it.
void CSizeSet::ShowPipChoice(bool on) {
    if (on) {
        UpdatePipInputIndicators();
        pipButton->SetLatched(true);
        inputs->autoButton->hide();
        SetTileRoles(kTileRoleImage);
    } else {
        pipButton->SetLatched(false);
        inputs->autoButton->show();
        SetTileRoles(kTileRoleOutput);
    }
}

void CSizeSet::OnEffect(int e) {
    if (!LinkOpen(operations, this)) {
        // Latches the recorded effect again, so the pressed button does not stay lit for an effect
        // that was never sent.
        HighlightEffect();
        return;
    }
    operations.Run({.work =
                        [this, e](OperationSteps&) {
                            ProcessorLink& link = *theLink;
                            // A cut has no time; the other effects start at one second.
                            link.transitionTime = e == 1 ? 0 : 1;
                            // Time and effect must both be stored before SendTransition, which
                            // takes its values from the record. Effect 3 goes out with time 1,
                            // effect 1 with time 0.
                            link.transitionEffect = e;
                            SendTransition();
                        },
                    .afterLock =
                        [this] {
                            times->HighlightTime(theLink->transitionTime);
                            HighlightEffect();
                            EnableTimeButtons();
                        }});
}

// Worker thread.
void CSizeSet::SendTransition() {
    SetTransition(*theLink, theLink->transitionTime, theLink->transitionEffect);
}

void CSizeSet::OnTopLayer(int n) {
    if (!LinkOpen(operations, this)) {
        upButtons.Latch(theLink->layerOrder);
        return;
    }
    // The record, the tiles and the buttons change at once, before the command is queued. An `n`
    // of 0 puts image 1 on top, any other value image 2.
    theLink->layerOrder = n;
    ApplyLayerSelection();
    upButtons.Latch(n);
    SendTopLayer();
}

void CSizeSet::SendTopLayer() {
    const ProcessorLink& link = *theLink;
    // Order and wait are copied into the work, so the command carries the values of this press
    // even if the record changes before it runs.
    const int layerOrder = link.layerOrder;
    // Without a switch time a plain send; with one, the processor's fade runs behind "Up image".
    const int waitMs = link.transitionTime <= 0 ? 0 : TopLayerWaitMs(link.transitionTime);
    operations.Run({.text = ProgressText::kUpImage,
                    .waitMs = waitMs,
                    .work = [layerOrder, waitMs](OperationSteps& steps) {
                        if (waitMs > 0) {
                            steps.ShowProgress();
                        }
                        SetTopLayer(*theLink, layerOrder);
                        if (waitMs > 0) {
                            steps.Wait();
                        }
                    }});
}
