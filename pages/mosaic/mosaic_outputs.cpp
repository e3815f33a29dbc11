#include "background_operation.h"
#include "commands.h"
#include "common/busy_check.h"
#include "mosaic/mosaic.h"
#include "processor_link.h"

void Mosaic::OnOutput(int k) {
    if (!LinkOpen(operations, this)) {
        return;
    }
    // No probe: the output to work on can be chosen while the processor is busy. The memory in
    // use is recalled so that the windows of this output are read back.
    presets->Recall(theLink->presetIndex, [this, k](OperationSteps& steps) {
        ProcessorLink& link = *theLink;
        link.windowIndex = k;
        SelectOutput(link, k);
        steps.OnUi([this, k] {
            HighlightOutput(k);
            SetTileChannels();
        });
    });
}
