#include "busy_check.h"

#include "page_messages.h"
#include "processor_link.h"
#include "readback.h"

bool ProcessorReady(QWidget* page, const std::function<void()>& restore, RestoreOrder order) {
    if (ReadyProbe(*theLink)) {
        return true;
    }
    if (restore && order == RestoreOrder::kBeforeMessage) {
        restore();
    }
    ShowBusyMessage(page);
    if (restore && order == RestoreOrder::kAfterMessage) {
        restore();
    }
    return false;
}
