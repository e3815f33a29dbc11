/*
 * Puts the page's texts on its controls for both modes it serves; apart from the title, which
 * follows appMode, the texts are set alike, even for rows a three-image page hides.
 */
#include <QLabel>

#include "common/accessible_names.h"
#include "modes.h"
#include "multi_image/multi_image_page.h"
#include "processor_link.h"
#include "record_language.h"

void COverlap::SetCaptions() {
    layout.SetCaptions();
    presets->SetCaptions();
    times->SetCaptions();
    const TextKey rows[kImages] = {TextKey::kImage1, TextKey::kImage2, TextKey::kImage3,
                                   TextKey::kImage4};
    for (size_t k = 0; k < kImages; ++k) {
        CGeometryRow& row = *windowRows[k];
        row.SetLabel(UiText(rows[k]));
        row.SetSaveCaption(UiText(TextKey::kSave));
    }
    title->setText(UiText(theLink->appMode == kThreeImageMode ? TextKey::kThreeImagesTitle
                                                              : TextKey::kFourImagesTitle));
    // Copied from the label, so the label's text must be set first.
    setWindowTitle(title->text());
    RenewAccessibleNames(this);
}
