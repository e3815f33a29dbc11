/*
 * Sets the page's texts in the interface language and picks those that depend on the PIP state or
 * the processor version. GeometryRowLabel also serves ShowGeometryFields, which renews the labels
 * when PIP changes.
 */
#include "common/accessible_names.h"
#include "processor_link.h"
#include "record_language.h"
#include "switcher/switcher_page.h"

namespace {

// Processors from this version on wipe from the middle outwards instead of right to left.
constexpr int kMiddleWipeVersion = 115;

}  // namespace

// Rows 0 and 2 are named "image 1" only while PIP is on; without it they are the input and the
// output image.
QString CSizeSet::GeometryRowLabel(int row) const {
    if (row == 1 || row == 3) {
        return UiText(TextKey::kImage2);
    }
    if (theLink->pipEnabled != 0) {
        return UiText(TextKey::kImage1);
    }
    return UiText(row == 0 ? TextKey::kInputImage : TextKey::kOutputImage);
}

void CSizeSet::SetCaptions() {
    // Must precede the effect texts, which depend on it. An unknown version counts as 0 and so
    // gets the right-to-left name.
    firmwareVersion = knownVersion.value_or(0);

    layout.SetCaptions();
    // The window names the page, as the other pages' windows do.
    setWindowTitle(UiText(TextKey::kSwitcherTitle));
    inputs->SetCaptions();
    times->SetCaptions();
    for (int row = 0; row < kGeometryRows; ++row) {
        geometryRows[static_cast<size_t>(row)]->SetLabel(GeometryRowLabel(row));
    }
    // Entry i names effect code i + 1; version 114 still gets the right-to-left text, 115 the
    // middle-out one.
    const TextKey effectTexts[5] = {
        TextKey::kEffectCut,
        TextKey::kEffectFade,
        firmwareVersion >= kMiddleWipeVersion ? TextKey::kEffectWipeMiddleOut
                                              : TextKey::kEffectWipeRightToLeft,
        TextKey::kEffectWipeLeftToRight,
        TextKey::kEffectWipeDiagonal,
    };
    for (int i = 0; i < 5; ++i) {
        effects.At(i)->setText(UiText(effectTexts[i]));
    }
    for (auto& row : geometryRows) {
        row->SetSaveCaption(UiText(TextKey::kSave));
    }
    RenewAccessibleNames(this);
}
