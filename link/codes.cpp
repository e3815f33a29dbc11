/*
 * Translates between codes, list positions and texts by indexing fixed tables. Each lookup checks
 * the range first, so a bad code gives -1 or an empty string.
 */
#include "codes.h"

#include <strings.h>

const char* const kInputNames[kInputCount] = {"SDI", "HDMI", "DVI", "VGA", "V2", "V1"};

const char* const kResolutionTexts[kResolutionCount] = {
    "1024x768_60Hz",  "1440x1440_60Hz", "1280x1024_60Hz", "1920x1200_60Hz", nullptr,
    "1920x1080_50Hz", "1920x1080_60Hz", "2560x816_60Hz",  "2880x800_60Hz",  "3072x720_60Hz",
    "3600x600_60Hz",  "1200x1600_60Hz", "1600x1344_60Hz",
};

const char* const kAppModeNames[kAppModeCount] = {
    "App.M1(Switcher)", "App.M2(2 Mosaic)", "App.M3(3 Mosaic)",
    "App.M4(4 Mosaic)", "App.M5(4 Images)", "App.M6(3 Images)",
};

int ResolutionCodeFromListPosition(int position) {
    // The list is one shorter than the table because code 4 is left out: position 3 is code 3,
    // position 4 is code 5, and the last position, 11, is code 12.
    if (position < 0 || position >= kResolutionCount - 1) {
        return -1;
    }
    return position <= 3 ? position : position + 1;
}

int ListPositionFromResolutionCode(int code) {
    if (code < 0 || code == 4 || code >= kResolutionCount) {
        return -1;
    }
    return code <= 3 ? code : code - 1;
}

int ParseInputName(const char* text) {
    if (text == nullptr || *text == '\0') {
        return -1;
    }
    for (int code = 0; code < kInputCount; ++code) {
        if (strcasecmp(text, kInputNames[code]) == 0) {
            return code;
        }
    }
    // Only a single digit counts as a code: "5" gives 5, while "6" and "05" give -1.
    if (text[1] == '\0' && text[0] >= '0' && text[0] < '0' + kInputCount) {
        return text[0] - '0';
    }
    return -1;
}

const char* InputName(int code) {
    return code >= 0 && code < kInputCount ? kInputNames[code] : "";
}

const char* ResolutionText(int code) {
    // The range test must precede the table read; the null test turns code 4 into an empty string.
    if (code < 0 || code >= kResolutionCount || kResolutionTexts[code] == nullptr) {
        return "";
    }
    return kResolutionTexts[code];
}

const char* AppModeName(int index) {
    if (index < 0 || index >= kAppModeCount) {
        return "";
    }
    return kAppModeNames[index];
}
