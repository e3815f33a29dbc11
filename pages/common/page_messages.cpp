/*
 * Gives pages one call per fixed message, each passing the page and its text key on to
 * ShowMessage.
 */
#include "page_messages.h"

#include "message_box.h"

void ShowBusyMessage(QWidget* page) {
    ShowMessage(page, TextKey::kBusy);
}

void ShowOutOfRangeMessage(QWidget* page) {
    ShowMessage(page, TextKey::kOutOfRange);
}

void ShowVgaOnlyMessage(QWidget* page) {
    ShowMessage(page, TextKey::kVgaOnly);
}

void ShowPictureValueOutOfRangeMessage(QWidget* page) {
    ShowMessage(page, TextKey::kColourOutOfRange);
}
