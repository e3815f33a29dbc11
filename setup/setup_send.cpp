/*
 * Sends one command to the processor and turns what happened into a single result: a status read
 * first for the commands that need an idle processor, then the frame, then the wait.
 */
#include "setup_send.h"

#include "catalogue.h"
#include "commands.h"
#include "connect.h"
#include "frame.h"
#include "processor_link.h"
#include "readback.h"

bool SetupNeedsBusyCheck(uint8_t code) {
    switch (code) {
        case kCmdSetSwitchMode:
        case kCmdSelectInput:
        case kCmdTake:
        case kCmdSetPip:
        case kCmdSetLayerInput:
        case kCmdSetImageInput:
        case kCmdSelectPreset:
        case kCmdVgaAutoAdjust:
            return true;
        default:
            return false;
    }
}

bool SetupAsk(ProcessorLink& link, uint8_t subCode, int index, uint8_t r[13]) {
    // The echoed sub-code ties the reply to this request, so a reply to another one is refused.
    return ReadRequest(link, subCode, static_cast<uint8_t>(index), r) == 1 &&
           r[0] == kFrameMarker && r[3] == subCode;
}

SetupSent SendSetupCommand(ProcessorLink& link, uint8_t code, const std::vector<int>& values,
                           SetupPacing& pacing) {
    if (SetupNeedsBusyCheck(code)) {
        uint8_t r[13];
        if (ReadRequest(link, kReadStatus, 0, r) != 1) {
            return SetupSent::kLost;
        }
        // A zero in this byte of the status reply means the processor is working.
        if (r[4] == 0) {
            return SetupSent::kBusy;
        }
    }
    const int waitMs = CommandWaitMs(code, values, link.appMode, link.transitionTime);
    // Anything but 13 means the whole frame did not go out.
    if (SendCatalogued(link, code, values) != 13 || TransportLost(link)) {
        return SetupSent::kLost;
    }
    return pacing.Wait(waitMs) ? SetupSent::kSent : SetupSent::kStopped;
}
