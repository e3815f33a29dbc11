/*
 * Feeds word lists to ParseStartOptions and checks what is accepted, what is stored and which
 * error text comes back. The second half combines parsed options with three environment variables
 * and checks when DisplayMissing reports that no display can be reached.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "scoped_env.h"
#include "start_options.h"

namespace {

StartOptions Parse(std::vector<const char*> words) {
    // The parser gets a full argument vector, so the program name has to stand at index 0 before
    // the words under test.
    words.insert(words.begin(), "vuz460");
    return ParseStartOptions(int(words.size()), words.data());
}

// Qt's options pass, ours are read, anything else is refused before Qt could ignore it.
TEST(StartOptions, OwnAndQtOptionsPassAndOthersAreRefused) {
    struct Case {
        std::vector<const char*> words;
        const char* error;  // "" = accepted
    };
    // Both one and two leading dashes pass for an option with a value, given as the next word or
    // after "=". A plain switch takes no value, so "-reverse" passes but "-reverse=1" is refused.
    const Case cases[] = {
        {{"--config-folder", "--quiet"}, ""},
        {{"-platform", "offscreen"}, ""},
        {{"--platform", "offscreen"}, ""},
        {{"-style=Fusion", "-reverse"}, ""},
        {{"-qwindowgeometry", "640x480+0+0", "--quiet"}, ""},
        {{"--quite"}, "unknown option --quite"},
        {{"-verbose"}, "unknown option -verbose"},
        {{"-reverse=1"}, "unknown option -reverse=1"},
        {{"Rudoriza.ini"}, "unexpected argument Rudoriza.ini"},
        {{"-platform"}, "-platform needs a value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.words).error, c.error) << c.words[0];
    }
    EXPECT_TRUE(Parse({"--quiet"}).quiet);
    EXPECT_FALSE(Parse({"--config-folder"}).quiet);
    EXPECT_EQ(Parse({"-platform", "vnc"}).platform, "vnc");
    // The joined spelling has to be split at "=", so that only the part behind it is stored.
    EXPECT_EQ(Parse({"-platform=offscreen"}).platform, "offscreen");
}

// Only a desktop platform without a display server is refused; Qt would abort on it.
TEST(StartOptions, DisplayMissingOnlyForADesktopPlatformWithoutDisplay) {
    struct Case {
        const char* qpa;       // QT_QPA_PLATFORM
        const char* display;   // DISPLAY
        const char* wayland;   // WAYLAND_DISPLAY
        const char* platform;  // -platform
        bool missing;
    };
    // An empty variable counts like an absent one, as the second row shows. The last row fixes the
    // precedence: "-platform xcb" wins over QT_QPA_PLATFORM=offscreen, so a display is needed
    // again.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, true},
        {nullptr, "", "", nullptr, true},
        {"xcb", nullptr, nullptr, nullptr, true},
        {"wayland;xcb", nullptr, nullptr, nullptr, true},
        {nullptr, ":80", nullptr, nullptr, false},
        {nullptr, nullptr, "wayland-0", nullptr, false},
        {"offscreen", nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, nullptr, "offscreen", false},
        {"offscreen", nullptr, nullptr, "xcb", true},
    };
    for (const Case& c : cases) {
        // Named objects last until the end of the row, so the three variables hold through both
        // the parsing and the DisplayMissing call.
        ScopedEnv qpa("QT_QPA_PLATFORM", c.qpa);
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        const StartOptions options = c.platform ? Parse({"-platform", c.platform}) : Parse({});
        EXPECT_EQ(DisplayMissing(options), c.missing)
            << (c.qpa ? c.qpa : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.platform ? c.platform : "-");
    }
}

}  // namespace
