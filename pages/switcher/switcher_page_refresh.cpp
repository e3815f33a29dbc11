/*
 * Redraws the page from the processor record without changing the record or sending commands.
 * RefreshPage renews the whole page, for instance after PIP was switched, while the smaller
 * methods also serve handlers that changed just one setting. What is lit, enabled or visible
 * follows mainly from the PIP state, the current effect and the switching mode.
 */
#include <QRadioButton>
#include "diagram_button.h"

#include "modes.h"
#include "processor_link.h"
#include "switcher/switcher_page.h"

void CSizeSet::RefreshPage() {
    // The scales come before PlaceTiles, because the canvas sizes in the record may have changed
    // since the tiles were last placed.
    for (int row = 0; row < kGeometryRows; ++row) {
        int width = 0;
        int height = 0;
        ExtentOfRow(row, width, height);
        CanvasOfRow(row).SetTileScale(Tile(row), width, height);
    }
    PlaceTiles();
    ShowGeometryFields();
    inputs->UpdateInputIndicators();
    UpdatePipInputIndicators();
    times->HighlightTime(theLink->transitionTime);
    presets->HighlightPreset(theLink->presetIndex);
    HighlightEffect();
    EnableTimeButtons();
    UpdateModeControls();
    ApplyLayerSelection();
    inputs->CheckRadiosFromRecord();
    upButtons.Latch(theLink->layerOrder);
    // ShowGeometryFields has just overwritten the fields from the record, so no unsaved edit is
    // left to mark.
    for (auto& row : geometryRows) {
        row->SetMarkerVisible(false);
    }
}

void CSizeSet::UpdatePipInputIndicators() {
    // Clearing first leaves the row dark when PIP is off or the processor is in another mode.
    secondRow.UnlatchAll();
    if (IsSwitcherMode(theLink->appMode) && theLink->pipEnabled == 1) {
        secondRow.Latch(theLink->windowInput[1]);
    }
}

void CSizeSet::HighlightEffect() {
    effects.Latch(theLink->transitionEffect - 1);
}

void CSizeSet::EnableTimeButtons() {
    CHighlightGroup& buttons = times->buttons;
    // With PIP each time can be chosen. Without it, a cut allows only 0S and the other effects
    // only 1S and 2S, which agrees with the times OnEffect stores.
    if (theLink->pipEnabled != 0) {
        buttons.SetEnabled(true);
        return;
    }
    const bool cut = theLink->transitionEffect == 1;
    buttons.At(0)->setEnabled(cut);
    buttons.At(1)->setEnabled(!cut);
    buttons.At(2)->setEnabled(!cut);
}

void CSizeSet::UpdateModeControls() {
    const ProcessorLink& link = *theLink;
    // PIP excludes AUTO, TAKE, the switching modes and the effects, so the rest of the method,
    // which depends on them, is skipped.
    if (link.pipEnabled != 0) {
        pipButton->SetLatched(true);
        inputs->autoButton->hide();
        inputs->takeButton->hide();
        inputs->oneKeyRadio->setEnabled(false);
        inputs->preselectRadio->setEnabled(false);
        effects.SetEnabled(false);
        return;
    }
    pipButton->SetLatched(false);
    const bool wipes = WipesAvailable(link.resolution);
    // Indices 2 to 4 are the wipes, effect codes 3 to 5; cut and fade do not depend on the
    // resolution.
    for (int i = 2; i < 5; ++i) {
        effects.At(i)->setEnabled(wipes);
    }
    effects.At(0)->setEnabled(true);
    effects.At(1)->setEnabled(true);
    inputs->oneKeyRadio->setEnabled(true);
    inputs->preselectRadio->setEnabled(true);
    if (link.switchMode != 0) {
        inputs->autoButton->hide();
        inputs->takeButton->show();
        inputs->takeButton->SetLatched(true);
    } else {
        inputs->autoButton->show();
        inputs->takeButton->hide();
    }
}

void CSizeSet::ApplyLayerSelection() {
    const bool imageTwoOnTop = theLink->layerOrder != 0;
    // Rows 0 and 2 are image 1's tiles, rows 1 and 3 image 2's.
    for (int row = 0; row < kGeometryRows; ++row) {
        const bool imageTwo = row == 1 || row == 3;
        // With a nonzero `layerOrder`, rows 1 and 3 are selected and rows 0 and 2 deselected. Each
        // canvas thus has exactly one selected tile for FrontSingleSelected to raise.
        Tile(row)->Select(imageTwo == imageTwoOnTop);
    }
    inputCanvas.FrontSingleSelected();
    outputCanvas.FrontSingleSelected();
    inputCanvas.editor.viewport()->update();
    outputCanvas.editor.viewport()->update();
}

void CSizeSet::SetTileRoles(TileRole role) {
    for (CDiagramButton* tile : tiles) {
        tile->role = static_cast<std::uint8_t>(role);
    }
    // The role is written straight into the tiles, so the canvases are asked to repaint here.
    inputCanvas.editor.viewport()->update();
    outputCanvas.editor.viewport()->update();
}
