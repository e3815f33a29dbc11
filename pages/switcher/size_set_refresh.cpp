/*
 * Brings the page's controls into line with the record in theLink. RefreshPage redoes the whole
 * page, while the smaller methods restore one group each, and several of them also serve the
 * button handlers after a press or a refused one. Apart from the preset and time passed in, they
 * work from the record at the moment of the call, so a handler must store its change before
 * calling them.
 */
#include <QLabel>
#include <QRadioButton>

#include "common/input_captions.h"
#include "common/page_buttons.h"
#include "diagram_button.h"
#include "modes.h"
#include "processor_link.h"
#include "switcher/size_set.h"

void CSizeSet::RefreshPage() {
    for (int row = 0; row < kGeometryRows; ++row) {
        int width = 0;
        int height = 0;
        ExtentOfRow(row, width, height);
        CanvasOfRow(row).SetTileScale(Tile(row), width, height);
    }
    PlaceTiles();
    ShowGeometryFields();
    UpdateInputIndicators();
    UpdatePipInputIndicators();
    HighlightTime(theLink->transitionTime);
    HighlightPreset(theLink->presetIndex);
    HighlightEffect();
    EnableTimeButtons();
    UpdateModeControls();
    ApplyLayerSelection();
    CheckRadiosFromRecord();
    upButtons.Latch(theLink->layerOrder);
    for (auto& row : geometryRows) {
        row->SetMarkerVisible(false);
    }
}

void CSizeSet::UpdateInputIndicators() {
    firstRow.UnlatchAll();
    const ProcessorLink& link = *theLink;
    // Outside the switcher mode the row stays unlatched, and AUTO and the two captions are left as
    // they were.
    if (!IsSwitcherMode(link.appMode)) {
        return;
    }
    firstRow.Latch(link.windowInput[0]);
    // AUTO can be pressed only with direct switching, PIP off and VGA on image 1; if one of these
    // fails, it is greyed.
    autoButton->setEnabled(link.switchMode == 0 && link.pipEnabled == 0 &&
                           link.windowInput[0] == kInputVga);
    // With PIP off and preselect on, windowInput[1] holds the preselected input rather than image
    // 2's, so the first row can show two latched buttons: {1, 4} latches codes 1 and 4.
    if (link.switchMode != 0 && link.pipEnabled == 0) {
        currentInputCaption->setText(CurrentInputText(link.language, link.windowInput[0]));
        preselectedInputCaption->setText(PreselectedInputText(link.language, link.windowInput[1]));
        currentInputCaption->show();
        preselectedInputCaption->show();
        firstRow.AlsoLatch(link.windowInput[1]);
    } else {
        currentInputCaption->hide();
        preselectedInputCaption->hide();
    }
}

void CSizeSet::UpdatePipInputIndicators() {
    secondRow.UnlatchAll();
    if (IsSwitcherMode(theLink->appMode) && theLink->pipEnabled == 1) {
        secondRow.Latch(theLink->windowInput[1]);
    }
}

void CSizeSet::HighlightPreset(int m) {
    if (!IsSwitcherMode(theLink->appMode) || theLink->pipEnabled != 0) {
        presets.SetVisible(true);
        presets.Latch(m);
    } else {
        presets.SetVisible(false);
    }
}

void CSizeSet::HighlightTime(int t) {
    times.Latch(t);
}

void CSizeSet::HighlightEffect() {
    effects.Latch(theLink->transitionEffect - 1);
}

void CSizeSet::EnableTimeButtons() {
    // With PIP on the effect does not restrict the time; without it, cut leaves only 0S and the
    // other effects only 1S and 2S.
    if (theLink->pipEnabled != 0) {
        times.SetEnabled(true);
        return;
    }
    const bool cut = theLink->transitionEffect == 1;
    times.At(0)->setEnabled(cut);
    times.At(1)->setEnabled(!cut);
    times.At(2)->setEnabled(!cut);
}

void CSizeSet::UpdateModeControls() {
    const ProcessorLink& link = *theLink;
    // PIP locks the switch mode and the effects and hides both AUTO and TAKE; the early return
    // keeps the code below from enabling them again.
    if (link.pipEnabled != 0) {
        pipButton->SetLatched(true);
        autoButton->hide();
        takeButton->hide();
        oneKeyRadio->setEnabled(false);
        preselectRadio->setEnabled(false);
        effects.SetEnabled(false);
        return;
    }
    pipButton->SetLatched(false);
    const bool wipes = WipesAvailable(link.resolution);
    // Positions 2 to 4 are the wipes, codes 3 to 5; cut and fade stay available at any resolution.
    for (int i = 2; i < 5; ++i) {
        effects.At(i)->setEnabled(wipes);
    }
    effects.At(0)->setEnabled(true);
    effects.At(1)->setEnabled(true);
    oneKeyRadio->setEnabled(true);
    preselectRadio->setEnabled(true);
    if (link.switchMode != 0) {
        autoButton->hide();
        takeButton->show();
        takeButton->SetLatched(true);
    } else {
        autoButton->show();
        takeButton->hide();
    }
}

void CSizeSet::ApplyLayerSelection() {
    const bool imageTwoOnTop = theLink->layerOrder != 0;
    // Rows 0 and 2 are image 1's tiles, rows 1 and 3 image 2's.
    for (int row = 0; row < kGeometryRows; ++row) {
        const bool imageTwo = row == 1 || row == 3;
        // A tile is selected where both sides agree: layerOrder 1 selects rows 1 and 3, layerOrder
        // 0 rows 0 and 2.
        Tile(row)->Select(imageTwo == imageTwoOnTop);
    }
    inputCanvas.FrontSingleSelected();
    outputCanvas.FrontSingleSelected();
    inputCanvas.editor.viewport()->update();
    outputCanvas.editor.viewport()->update();
}

void CSizeSet::CheckRadiosFromRecord() {
    preselectRadio->setChecked(theLink->switchMode != 0);
    oneKeyRadio->setChecked(theLink->switchMode == 0);
}

void CSizeSet::SetTileRoles(int role) {
    for (CDiagramButton* tile : tiles) {
        // This is a plain field write, so the viewports below must be told to repaint.
        tile->role = static_cast<std::uint8_t>(role);
    }
    inputCanvas.editor.viewport()->update();
    outputCanvas.editor.viewport()->update();
}
