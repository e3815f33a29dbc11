/*
 * Reads the link's language afresh on each call, turning any non-zero value into 1.
 */
#include "record_language.h"

#include "processor_link.h"

int RecordLanguage() {
    return theLink != nullptr && theLink->language != 0 ? 1 : 0;
}

bool UiChinese() {
    return RecordLanguage() != 0;
}

QString UiText(TextKey key) {
    return UiText(key, RecordLanguage());
}
