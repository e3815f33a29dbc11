#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app.h"
#include "fontconfig_ahead.h"
#include "frame_thread_guard.h"
#include "look.h"
#include "start_options.h"
#include "trace.h"

int main(int argc, char** argv) {
    const StartOptions options = ParseStartOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "vuz460: %s\n%s", options.error.c_str(), kStartUsageLine);
        return 1;
    }
    if (options.help) {
        std::fputs(kStartUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("vuz460 " VUZ460_VERSION);
        return 0;
    }
    if (DisplayMissing(options)) {
        std::fputs(
            "vuz460: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): start it "
            "from a desktop session, or with QT_QPA_PLATFORM=offscreen for tests\n",
            stderr);
        return 1;
    }
    SetFrameTraceOff(options.quiet);
    if (options.configFolder) {
        // Started all the same: on stage a program that runs beats a tidy settings folder.
        if (std::string error; !EnterConfigFolder(error)) {
            std::fprintf(stderr, "vuz460: %s; the settings stay in the current folder\n",
                         error.c_str());
        }
    }
    SetHighContrastLook(options.highContrast);
    // The serial trace is read live, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
#ifndef NDEBUG
    // A frame from the UI thread would freeze the window while the processor answers: a debug
    // build stops at the first one, where the stack still shows who sent it.
    ForbidFramesFromThread(std::this_thread::get_id(), [](const CommandFrame& frame) {
        std::fprintf(stderr, "vuz460: command 0x%02X written from the UI thread\n", frame[2]);
        std::abort();
    });
#endif
    FontconfigAhead fontconfig;
    CCVUZ460App app(argc, argv);
    fontconfig.Wait();
    app.InitInstance();
    return 0;
}
