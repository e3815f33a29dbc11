/*
 * Sets the page's visible texts together with the names that screen readers speak for the window
 * fields and the canvas. Those names are built from label texts, so the labels must have theirs
 * first.
 */
#include <QLabel>
#include <QLineEdit>

#include "modes.h"
#include "overlap/overlap.h"
#include "processor_link.h"
#include "ui_text.h"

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
        // Screen readers name each field by its row and its column.
        for (size_t field = 0; field < 4; ++field) {
            // Reads back the text SetLabel has just stored, so this loop must stay after that call
            // and run again whenever the captions change.
            row.fields[field]->setAccessibleName(row.label->text() + QLatin1Char(' ') +
                                                 columnLabels[field]->text());
        }
    }
    title->setText(UiText(theLink->appMode == kThreeImageMode ? TextKey::kThreeImagesTitle
                                                              : TextKey::kFourImagesTitle));
    setWindowTitle(title->text());
    canvas.editor.setAccessibleName(UiText(TextKey::kCanvasOut));
}
