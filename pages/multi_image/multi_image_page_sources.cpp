/*
 * Handles the choice of an input for an image and keeps the source buttons true to the record.
 * OnImageSource sends the change as a background operation and updates windowInput; the locks and
 * the latched button are then derived from that array.
 */
#include "catalogue.h"
#include "commands.h"
#include "common/busy_check.h"
#include "modes.h"
#include "multi_image/multi_image_page.h"
#include "multi_image/source_locks.h"
#include "processor_link.h"
#include "round_button.h"

namespace {

// Writes true as well as false, so a button blocked by an earlier input is freed again.
void WriteEnables(const SourceEnables& enabled,
                  std::array<CHighlightGroup, COverlap::kImages>& sources) {
    for (size_t image = 0; image < sources.size(); ++image) {
        for (int code = 0; code < kInputCount; ++code) {
            sources[image].At(code)->setEnabled(enabled[image][static_cast<size_t>(code)]);
        }
    }
}

}  // namespace

void COverlap::OnImageSource(int image, int code) {
    operations.Run(
        {.text = ProgressText::kSwitchingInput,
         .waitMs = FixedWaitMs(kCmdSetImageInput),
         .work =
             [this, image, code](OperationSteps& steps) {
                 ProcessorLink& link = *theLink;
                 // Pressing the input already in use sends nothing and skips the wait.
                 if (code == link.windowInput[image]) {
                     steps.Refuse({});
                     return;
                 }
                 if (!ProcessorReady(steps, this, [this, image] { HighlightSource(image); })) {
                     return;
                 }
                 SetImageInput(link, image, code);
                 // Must be set before afterLock runs, as both calls there read it. With image 0
                 // now on V1, image 1 loses its V2 button.
                 link.windowInput[image] = code;
                 // Nothing is read back: the processor only needs the time.
                 steps.Wait();
             },
         .afterLock =
             [this, image] {
                 ApplyAllSourceLocks();
                 HighlightSource(image);
             }});
}

void COverlap::HighlightSource(int image) {
    sources[static_cast<size_t>(image)].Latch(theLink->windowInput[image]);
}

void COverlap::ApplyAllSourceLocks() {
    WriteEnables(SourceEnablesFor(theLink->windowInput, ImageCount(theLink->appMode)), sources);
}
