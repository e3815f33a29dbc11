#include <utility>

#include "clock.h"
#include "commands.h"
#include "common/page_buttons.h"
#include "common/page_messages.h"
#include "common/progress_texts.h"
#include "modes.h"
#include "processor_link.h"
#include "readback.h"
#include "switcher/size_set.h"

void CSizeSet::OnInputButton(int code) {
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    if (code == link.windowInput[0]) {
        return;
    }
    if (!ReadyProbe(link)) {
        ShowBusyMessage(this);
        UpdateInputIndicators();
        return;
    }
    if (link.pipEnabled == 1) {
        SetLayerInput(link, 0, code);
        link.windowInput[0] = code;
    } else if (link.switchMode == 0) {
        SelectInput(link, code);
        link.windowInput[1] = link.windowInput[0];
        link.windowInput[0] = code;
    } else {
        if (code == link.windowInput[1]) {
            UpdateInputIndicators();
            return;
        }
        // In preselect mode the same command only preselects.
        SelectInput(link, code);
        link.windowInput[1] = code;
    }
    operations.Run(
        kTextSwitchingInput,
        [] {
            SleepMs(FixedWaitMs(kCmdSelectInput));
            StatusRead(*theLink);
        },
        [this] { UpdateInputIndicators(); }, FixedWaitMs(kCmdSelectInput));
    operations.ThenOnUi([this] { UpdateInputIndicators(); });
}

void CSizeSet::OnPipInputButton(int code) {
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    if (!ReadyProbe(link)) {
        ShowBusyMessage(this);
        UpdatePipInputIndicators();
        return;
    }
    if (IsSwitcherMode(link.appMode) && link.pipEnabled == 1 && code != link.windowInput[1]) {
        SetLayerInput(link, 1, code);
        link.windowInput[1] = code;
        operations.Run(
            kTextSwitchingInput,
            [] {
                SleepMs(FixedWaitMs(kCmdSetLayerInput));
                StatusRead(*theLink);
            },
            [this] { UpdateInputIndicators(); }, FixedWaitMs(kCmdSetLayerInput));
    }
    operations.ThenOnUi([this] { UpdatePipInputIndicators(); });
}

void CSizeSet::OnTake() {
    operations.WaitForWorker();
    takeButton->SetLatched(true);
    takeButton->repaint();
    if (!ReadyProbe(*theLink)) {
        ShowBusyMessage(this);
        return;
    }
    if (theLink->switchMode == 0) {
        return;
    }
    operations.Run(
        kTextProceeding,
        [] {
            ProcessorLink& link = *theLink;
            Take(link);
            SleepMs(FixedWaitMs(kCmdTake));
            std::swap(link.windowInput[0], link.windowInput[1]);
            StatusRead(link);
        },
        [this] { UpdateInputIndicators(); }, FixedWaitMs(kCmdTake));
}

void CSizeSet::OnAuto() {
    operations.WaitForWorker();
    autoButton->SetLatched(false);
    autoButton->repaint();
    if (!ReadyProbe(*theLink)) {
        autoButton->SetLatched(false);
        ShowBusyMessage(this);
        return;
    }
    if (theLink->windowInput[0] != kInputVga) {
        ShowVgaOnlyMessage(this);
        return;
    }
    operations.Run(
        kTextVgaChecking,
        [] {
            VgaAutoAdjust(*theLink);
            SleepMs(FixedWaitMs(kCmdVgaAutoAdjust));
        },
        {}, FixedWaitMs(kCmdVgaAutoAdjust));
}

void CSizeSet::OnPip() {
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    if (!ReadyProbe(link)) {
        // The button shows the record's PIP state again, whatever the press did to it.
        pipButton->SetLatched(link.pipEnabled != 0);
        ShowBusyMessage(this);
        return;
    }
    link.pipEnabled = link.pipEnabled == 0 ? 1 : 0;
    const bool on = link.pipEnabled != 0;
    if (on) {
        link.windowInput[1] = link.windowInput[0];
        UpdatePipInputIndicators();
        pipButton->SetLatched(true);
        autoButton->hide();
        SetTileRoles(2);
    } else {
        pipButton->SetLatched(false);
        autoButton->show();
        SetTileRoles(1);
        link.windowInput[1] = link.windowInput[0];
    }
    const int pip = link.pipEnabled;
    operations.Run(
        on ? kTextPipOpening : kTextPipClosing,
        [pip] {
            SetPip(*theLink, pip);
            SleepMs(FixedWaitMs(kCmdSetPip));
            FullReadback(*theLink);
        },
        [this] { RefreshPage(); }, FixedWaitMs(kCmdSetPip));
    operations.ThenOnUi([this] { HighlightPreset(theLink->presetIndex); });
}

void CSizeSet::OnOneKeySwitch() {
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    if (!ReadyProbe(link)) {
        ShowBusyMessage(this);
        CheckRadiosFromRecord();
        return;
    }
    SetSwitchMode(link, 0);
    link.switchMode = 0;
    UpdateModeControls();
    UpdateInputIndicators();
}

void CSizeSet::OnPreselectSwitch() {
    operations.WaitForWorker();
    if (!ReadyProbe(*theLink)) {
        ShowBusyMessage(this);
        CheckRadiosFromRecord();
        return;
    }
    operations.Run(
        kTextProceeding,
        [] {
            ProcessorLink& link = *theLink;
            SetSwitchMode(link, 1);
            SleepMs(FixedWaitMs(kCmdSetSwitchMode));
            link.switchMode = 1;
            // The processor's own report may replace the mode just set.
            StatusRead(link);
        },
        [this] {
            UpdateModeControls();
            UpdateInputIndicators();
        },
        FixedWaitMs(kCmdSetSwitchMode));
}

void CSizeSet::OnPreset(int m) {
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    if (!ReadyProbe(link)) {
        HighlightPreset(link.presetIndex);
        ShowBusyMessage(this);
        return;
    }
    link.presetIndex = m;
    HighlightPreset(m);
    const int waitMs = PresetRecallWaitMs(kSwitcherMode, link.transitionTime);
    operations.Run(
        kTextGettingData,
        [m, waitMs] {
            SelectPreset(*theLink, m);
            SleepMs(waitMs);
            FullReadback(*theLink);
        },
        [this] { RefreshPage(); }, waitMs);
}

void CSizeSet::OnTransitionTime(int t) {
    operations.WaitForWorker();
    theLink->transitionTime = t;
    SendTransition();
    HighlightTime(t);
}

void CSizeSet::OnEffect(int e) {
    operations.WaitForWorker();
    ProcessorLink& link = *theLink;
    if (e == 1) {
        link.transitionTime = 0;
        link.transitionEffect = 1;
        HighlightTime(0);
        SendTransition();
        HighlightEffect();
        EnableTimeButtons();
    } else {
        link.transitionTime = 1;
        link.transitionEffect = e;
        SendTransition();
        HighlightEffect();
        EnableTimeButtons();
        HighlightTime(1);
    }
}

void CSizeSet::SendTransition() {
    SetTransition(*theLink, theLink->transitionTime, theLink->transitionEffect);
}

void CSizeSet::OnTopLayer(int n) {
    operations.WaitForWorker();
    theLink->layerOrder = n;
    ApplyLayerSelection();
    upButtons.Latch(n);
    SendTopLayer();
}

void CSizeSet::SendTopLayer() {
    ProcessorLink& link = *theLink;
    if (link.transitionTime <= 0) {
        SetTopLayer(link, link.layerOrder);
        return;
    }
    const int layerOrder = link.layerOrder;
    const int waitMs = TopLayerWaitMs(link.transitionTime);
    operations.Run(
        kTextUpImage,
        [layerOrder, waitMs] {
            SetTopLayer(*theLink, layerOrder);
            SleepMs(waitMs);
        },
        {}, waitMs);
}
