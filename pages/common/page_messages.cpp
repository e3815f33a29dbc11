#include "page_messages.h"

#include <QString>

#include "message_box.h"
#include "processor_link.h"

bool PageChinese() {
    return theLink != nullptr && theLink->language != 0;
}

void ShowBusyMessage(QWidget* page) {
    const bool chinese = PageChinese();
    ShowMessage(page, BusyText(chinese), chinese);
}

void ShowOutOfRangeMessage(QWidget* page) {
    const bool chinese = PageChinese();
    ShowMessage(page, OutOfRangeText(chinese), chinese);
}

void ShowVgaOnlyMessage(QWidget* page) {
    const bool chinese = PageChinese();
    ShowMessage(page,
                chinese ? QStringLiteral("必须在VGA信号下才能使用该功能")
                        : QStringLiteral("This function is only available for VGA signal input"),
                chinese);
}
