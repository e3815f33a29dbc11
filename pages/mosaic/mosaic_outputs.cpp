#include "commands.h"
#include "common/busy_check.h"
#include "mosaic/mosaic.h"
#include "processor_link.h"

void Mosaic::OnOutput(int k) {
    operations.WaitForWorker();
    if (!LinkOpen(this)) {
        return;
    }
    ProcessorLink& link = *theLink;
    // No probe: the output to work on can be chosen while the processor is busy.
    link.windowIndex = k;
    SelectOutput(link, k);
    HighlightOutput(k);
    SetTileChannels();
    // The memory in use is recalled so that the windows of this output are read back.
    presets->Recall(link.presetIndex);
}
