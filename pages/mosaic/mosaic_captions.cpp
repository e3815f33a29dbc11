#include <QLabel>
#include <QLineEdit>

#include "mosaic/mosaic.h"
#include "processor_link.h"
#include "ui_text.h"

void Mosaic::SetCaptions() {
    const TextKey titles[3] = {TextKey::kMosaicTitle2, TextKey::kMosaicTitle3,
                               TextKey::kMosaicTitle4};
    const int mode = theLink->appMode;
    title->setText(mode >= 1 && mode <= 3 ? UiText(titles[mode - 1]) : QString());
    setWindowTitle(title->text());
    layout.SetCaptions();
    inputs->SetCaptions();
    presets->SetCaptions();
    inputCanvas.editor.setAccessibleName(inputCanvasCaption->text());
    outputCanvas.editor.setAccessibleName(outputCanvasCaption->text());
    for (int group = 0; group < kGroups; ++group) {
        CGeometryRow& row = Geometry(group);
        row.marker->setAccessibleName(QStringLiteral("unsaved"));
        for (int field = 0; field < row.FieldCount(); ++field) {
            const auto f = static_cast<size_t>(field);
            // A field is named by the caption above it.
            row.fields[f]->setAccessibleName(fieldLabels[static_cast<size_t>(group)][f]->text());
        }
    }
}
