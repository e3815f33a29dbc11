#include "busy_check.h"

#include "background_operation.h"
#include "message_box.h"
#include "page_messages.h"
#include "processor_link.h"
#include "readback.h"

void ShowNoAnswerMessage(QWidget* page) {
    // A read that found the link gone (not a processor that is slow to answer) says so:
    // "busy" would send the operator waiting for a processor that cannot hear.
    if (theLink->connected == 0) {
        ShowMessage(page, TextKey::kOpenCommFirst);
    } else {
        ShowBusyMessage(page);
    }
}

bool LinkOpen(CBackgroundOperation& operations, QWidget* page) {
    operations.WaitForWorker();
    if (theLink->connected != 0) {
        return true;
    }
    ShowMessage(page, TextKey::kOpenCommFirst);
    return false;
}

bool ProcessorReady(OperationSteps& steps, QWidget* page, std::function<void()> restore,
                    RestoreOrder order) {
    if (theLink->connected != 0 && ReadyProbe(*theLink)) {
        return true;
    }
    steps.Refuse([page, restore = std::move(restore), order] {
        if (restore && order == RestoreOrder::kBeforeMessage) {
            restore();
        }
        ShowNoAnswerMessage(page);
        if (restore && order == RestoreOrder::kAfterMessage) {
            restore();
        }
    });
    return false;
}
