/*
 * Turns the recorded outcome of a serial connect into text for the operator. Three known causes
 * get wording in the chosen language, and a port that opened gives an empty string.
 */
#include "connect_failure.h"

#include "connect.h"
#include "ui_text.h"

QString SerialFailureReason(const ProcessorLink& link, bool chinese) {
    const int language = chinese ? 1 : 0;
    switch (SerialConnectFailure(link)) {
        case SerialFailure::kNone:
            return {};
        case SerialFailure::kPermissionDenied:
            return UiText(TextKey::kSerialNoPermission, language);
        case SerialFailure::kInUse:
            return UiText(TextKey::kSerialPortBusy, language);
        case SerialFailure::kNoSuchPort:
            return UiText(TextKey::kSerialNoSuchPort, language);
        // Causes without a wording of their own leave the switch and get the link's own failure
        // text, whatever the language.
        case SerialFailure::kOther:
            break;
    }
    return QString::fromLocal8Bit(SerialFailureText(link).c_str());
}
