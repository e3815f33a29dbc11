// A setup document from a file or a control-port client: whatever it holds, parsing never
// crashes, and a document it accepts is written back as one that parses to the same text, and
// passes its own checks, so a file the program accepted is never half-used.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "setup_diff.h"
#include "setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SetupDocument document;
    std::vector<std::string> warnings;
    std::string error;
    if (!ParseSetupDocument(text, document, warnings, error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!CheckSetupConfig(document.config).empty()) {
        std::abort();
    }
    for (bool oneLine : {false, true}) {
        const std::string written = SetupDocumentText(document, oneLine);
        SetupDocument again;
        if (!ParseSetupDocument(written, again, warnings, error) ||
            SetupDocumentText(again, oneLine) != written) {
            std::abort();
        }
    }
    // The file against itself differs nowhere; against nothing, in every field it holds.
    if (!DiffSetup(document.config, document.config).empty()) {
        std::abort();
    }
    for (const SetupDifference& d : DiffSetup(document.config, EmptySetupConfig())) {
        if (!d.processor.is_null() || SetupDifferenceText(d).empty()) {
            std::abort();
        }
    }
    return 0;
}
