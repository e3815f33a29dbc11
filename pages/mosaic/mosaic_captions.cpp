/*
 * Fills the page's title and captions in the current language, then renews the accessible names.
 */
#include <QLabel>

#include "common/accessible_names.h"
#include "mosaic/mosaic.h"
#include "processor_link.h"
#include "record_language.h"

void Mosaic::SetCaptions() {
    const TextKey titles[3] = {TextKey::kMosaicTitle2, TextKey::kMosaicTitle3,
                               TextKey::kMosaicTitle4};
    const int mode = theLink->appMode;
    // Mode 2 takes titles[1]; outside 1 to 3 the title is empty.
    title->setText(mode >= 1 && mode <= 3 ? UiText(titles[mode - 1]) : QString());
    setWindowTitle(title->text());
    layout.SetCaptions();
    inputs->SetCaptions();
    presets->SetCaptions();
    RenewAccessibleNames(this);
}
