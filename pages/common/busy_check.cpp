#include "busy_check.h"

#include "background_operation.h"
#include "message_box.h"
#include "page_messages.h"
#include "processor_link.h"
#include "readback.h"

bool ProcessorReady(OperationSteps& steps, QWidget* page, std::function<void()> restore,
                    RestoreOrder order) {
    if (ReadyProbe(*theLink)) {
        return true;
    }
    // A probe that found the link gone (not a processor that is slow to answer) says so:
    // "busy" would send the operator waiting for a processor that cannot hear.
    const bool lost = theLink->connected == 0;
    steps.Refuse([page, lost, restore = std::move(restore), order] {
        if (restore && order == RestoreOrder::kBeforeMessage) {
            restore();
        }
        if (lost) {
            ShowMessage(page, TextKey::kOpenCommFirst);
        } else {
            ShowBusyMessage(page);
        }
        if (restore && order == RestoreOrder::kAfterMessage) {
            restore();
        }
    });
    return false;
}
