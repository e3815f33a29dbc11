/*
 * Runs the command-line tool against a simulated processor and checks what it prints, its exit
 * status, which frames arrive and how long it sleeps. Two tables drive parameterised tests:
 * commands that must succeed, with a start state, a check and a wait, and command lines that must
 * be refused before anything is sent. Prepare sets the simulator's state before a run; State,
 * CommandFrames, ReceivedFrames and Waits are read after it. The settings tests also change the
 * working folder and an environment variable of the whole process, so their fixture puts both
 * back.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "ctl_commands.h"
#include "ctl_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

// --- Commands reach the processor and wait their fixed time ------------------------------

struct CommandCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    std::vector<std::string> args;
    // Sets the start state. LanguageEnglish, for one, starts from 1, so that a command that did
    // nothing could not pass its check for 0.
    std::function<void(SimState&)> prepare;
    std::function<void(const SimState&)> check;
    int waitMs;  // after the frame's 200 ms pause; 0 = none
};

// For cases that need no special start state. An empty std::function would throw when called, so a
// case names this instead.
void Nothing(SimState&) {}

// One row a command or variant, run by SendAndWaitTheFixedTime. Some waits depend on the state as
// well as the command: select-preset waits 1500 ms in the switcher with transition time 1, 500 ms
// in mode 2, and 3000 ms in mode 4 with transition time 2. Such rows set appMode or transitionTime
// in prepare.
const CommandCase kCommandCases[] = {
    {"SelectInputByName",
     {"select-input", "hdmi"},
     [](SimState& s) { s.windowInput[0] = 3; },
     [](const SimState& s) { EXPECT_EQ(s.windowInput[0], 1); },
     5000},
    {"SelectInputByCode",
     {"select-input", "5"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.windowInput[0], 5); },
     5000},
    {"SwitchModeTake",
     {"set-switch-mode", "1"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.switchMode, 1); },
     2000},
    {"SwitchModeOneKey",
     {"set-switch-mode", "0"},
     [](SimState& s) { s.switchMode = 1; },
     [](const SimState& s) { EXPECT_EQ(s.switchMode, 0); },
     0},
    {"Take",
     {"take"},
     [](SimState& s) { s.switchMode = 1, s.windowInput[0] = 1, s.windowInput[1] = 4; },
     [](const SimState& s) { EXPECT_EQ(s.windowInput[0], 4); },
     2000},
    {"Transition",
     {"set-transition", "2", "3"},
     Nothing,
     [](const SimState& s) {
         EXPECT_EQ(s.transitionTime, 2);
         EXPECT_EQ(s.transitionEffect, 3);
     },
     0},
    {"PipOn",
     {"set-pip", "on"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.pipEnabled, 1); },
     8000},
    {"LayerInput",
     {"set-layer-input", "1", "SDI"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.windowInput[1], 0); },
     5000},
    {"TopLayerWaitsTheTransitionTime",
     {"set-top-layer", "1"},
     [](SimState& s) { s.transitionTime = 2; },
     [](const SimState& s) { EXPECT_EQ(s.layerOrder, 1); },
     2000},
    {"ImageInput",
     {"set-image-input", "3", "v2"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.windowInput[3], 4); },
     5000},
    {"BrightnessInHex",
     {"set-brightness", "0x4B"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.brightness, 75); },
     0},
    {"Contrast",
     {"set-contrast", "100"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.contrast, 100); },
     0},
    {"Colour", {"set-colour", "0"}, Nothing, [](const SimState& s) { EXPECT_EQ(s.colour, 0); }, 0},
    {"OutputBrightness",
     {"set-output-brightness", "20"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.outputBrightness, 20); },
     0},
    {"MainLayerWindow",
     {"set-main-layer-window", "output", "1920", "1080", "32", "8"},
     Nothing,
     [](const SimState& s) {
         // The main layer is window 0. The arguments come as width, height, horizontal start and
         // vertical start, which is the order of SimRect too.
         EXPECT_EQ(s.outputWindow[0], (SimRect{1920, 1080, 32, 8}));
     },
     0},
    {"PipLayerWindow",
     {"set-pip-layer-window", "input", "960", "540", "64", "16"},
     Nothing,
     [](const SimState& s) {
         EXPECT_EQ(s.inputWindow[1], (SimRect{960, 540, 64, 16}));
     },
     0},
    {"PresetInSwitcher",
     {"select-preset", "2"},
     [](SimState& s) { s.transitionTime = 1; },
     [](const SimState& s) { EXPECT_EQ(s.presetIndex, 2); },
     1500},
    {"PresetInMosaic",
     {"select-preset", "3"},
     [](SimState& s) { s.appMode = 2; },
     [](const SimState& s) { EXPECT_EQ(s.presetIndex, 3); },
     500},
    {"PresetInMultiImage",
     {"select-preset", "1"},
     [](SimState& s) { s.appMode = 4, s.transitionTime = 2; },
     [](const SimState& s) { EXPECT_EQ(s.presetIndex, 1); },
     3000},
    {"OutputInMosaic",
     {"select-output", "1"},
     [](SimState& s) { s.appMode = 1; },
     [](const SimState& s) { EXPECT_EQ(s.windowIndex, 1); },
     500},
    {"RaiseImage",
     {"select-output", "2"},
     [](SimState& s) { s.appMode = 4, s.transitionTime = 1, s.layerOrder = 0; },
     [](const SimState& s) { EXPECT_EQ(s.layerOrder, 6); },
     1000},
    {"RaiseImageWithoutTransition",
     {"select-output", "2"},
     [](SimState& s) { s.appMode = 4; },
     [](const SimState& s) { EXPECT_EQ(s.windowIndex, 2); },
     0},
    {"FourthButtonOfThreeImages",
     {"select-output", "3"},
     [](SimState& s) { s.appMode = 5, s.transitionTime = 2; },
     [](const SimState& s) { EXPECT_EQ(s.windowIndex, 3); },
     0},
    {"InputWindow",
     {"set-input-window", "1", "960", "1080", "992", "8"},
     Nothing,
     [](const SimState& s) {
         EXPECT_EQ(s.inputWindow[1], (SimRect{960, 1080, 992, 8}));
     },
     0},
    {"OutputWindow",
     {"set-output-window", "2", "1920", "1080", "100", "40"},
     Nothing,
     [](const SimState& s) {
         EXPECT_EQ(s.outputWindow[2], (SimRect{1920, 1080, 100, 40}));
     },
     0},
    {"LedTotal",
     {"set-led-total-size", "3840", "1080"},
     Nothing,
     [](const SimState& s) {
         EXPECT_EQ(s.ledTotalWidth, 3840);
         EXPECT_EQ(s.ledTotalHeight, 1080);
     },
     0},
    {"UnitArea",
     {"set-unit-area", "1920", "1080", "1920", "0"},
     Nothing,
     [](const SimState& s) {
         EXPECT_EQ(s.unitArea[0], (SimRect{1920, 1080, 1920, 0}));
     },
     0},
    {"AutoCalculate",
     {"auto-calculate"},
     [](SimState& s) {
         // The total is two 1920-wide halves, and the unit shows the right one.
         s.ledTotalWidth = 3840, s.ledTotalHeight = 1080;
         s.unitArea[0] = {1920, 1080, 1920, 0};
     },
     [](const SimState& s) {
         // The unit covers 1920 of 3840, half the width, so 960 of 1920 input columns. It starts
         // halfway, at 960, and start offsets of 32 and 8 give 992 and 8. The full height of 1080
         // stays.
         EXPECT_EQ(s.inputWindow[0], (SimRect{960, 1080, 992, 8}));
     },
     0},
    {"VgaAutoAdjust", {"vga-auto-adjust"}, Nothing, [](const SimState&) {}, 60000},
    {"ResetDevice",
     {"reset-device"},
     [](SimState& s) { s.brightness = 1; },
     [](const SimState& s) { EXPECT_EQ(s.brightness, 50); },
     30000},
    {"LanguageChinese",
     {"set-language", "zh"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.language, 1); },
     0},
    {"LanguageEnglish",
     {"set-language", "en"},
     [](SimState& s) { s.language = 1; },
     [](const SimState& s) { EXPECT_EQ(s.language, 0); },
     0},
    {"ResolutionAndMode",
     {"set-resolution-and-mode", "12", "5"},
     Nothing,
     [](const SimState& s) {
         EXPECT_EQ(s.resolution, 12);
         EXPECT_EQ(s.appMode, 5);
     },
     30000},
    {"Out4",
     {"set-out4-resolution", "1"},
     Nothing,
     [](const SimState& s) { EXPECT_EQ(s.out4Mode, 1); },
     0},
    {"WindowBorder",
     {"set-window-border", "1", "1", "255", "0", "0", "3"},
     Nothing,
     [](const SimState& s) {
         // Slot 1, then enabled, red, green, blue and width; the slot picks the array entry and is
         // not part of the border.
         EXPECT_EQ(s.windowBorder[1], (SimBorder{1, 255, 0, 0, 3}));
     },
     0},
    {"LayerBorder",
     {"set-layer-border", "0", "1", "0", "128", "255", "10"},
     Nothing,
     [](const SimState& s) {
         EXPECT_EQ(s.layerBorder[0], (SimBorder{1, 0, 128, 255, 10}));
     },
     0},
};

class CtlCommands : public CtlTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CtlCommands, SendAndWaitTheFixedTime) {
    const CommandCase& c = GetParam();
    // Must come before Run, since the tool reads the processor back on connecting and some waits
    // follow from that state.
    Prepare(c.prepare);
    CtlResult r = Run(Tcp(), c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(c.args[0], 0), 0u) << "one line saying what was done: " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    c.check(sim_.State());
    // The read-back frames are not counted here, so one means the command was sent once and not
    // repeated.
    ASSERT_EQ(CommandFrames().size(), 1u);
    // Connecting and reading back ask only for 200 ms pauses, so the catalogue wait is the one
    // other sleep, and it follows the command frame's pause.
    std::vector<int> waits = Waits();
    std::vector<int> others = waits;
    // A row with a wait of 200 ms could not be told from the pauses and would fail here.
    std::erase(others, 200);
    if (c.waitMs > 0) {
        // Stops the test on a mismatch, so the find below has an entry to point at.
        ASSERT_EQ(others, std::vector<int>{c.waitMs});
        auto at = std::find(waits.begin(), waits.end(), c.waitMs);
        // The entry just before is the pause after the command frame: the fixed wait is added to
        // that pause and does not replace it.
        EXPECT_EQ(*(at - 1), 200);
    } else {
        // A wait of 0 must lead to no sleep besides the pauses, not even one of 0 ms.
        EXPECT_TRUE(others.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CtlCommands, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CtlTest, EveryCommandConnectsFirstWithTheFullReadBack) {
    CtlResult r = Run(Tcp(), {"--no-wait", "set-brightness", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto frames = sim_.ReceivedFrames();
    // ASSERT, because the lines below index frames 0 to 4.
    ASSERT_EQ(frames.size(), 5u) << "status, picture, window pair, then the command";
    const int subCodes[] = {0x00, 0x08, 0x09, 0x0A};
    // Byte 2 is 0xFE for a read and byte 3 says what is read.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[i][2], 0xFE);
        EXPECT_EQ(frames[i][3], subCodes[i]);
    }
    EXPECT_EQ(frames[4][2], 0x08);
    EXPECT_EQ(frames[4][4], 10);
    // Five frames, five pauses of 200 ms: one for each frame, and nothing more.
    EXPECT_EQ(Waits(), (std::vector<int>{200, 200, 200, 200, 200}));
}

TEST_F(CtlTest, NoWaitSkipsTheFixedWaitButNeverThePause) {
    CtlResult r = Run(Tcp(), {"--no-wait", "select-input", "DVI"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sim_.State().windowInput[0], 2);
    // The last sleep is the pause after the command; without --no-wait it would be the 5000 ms
    // that select-input takes.
    EXPECT_EQ(Waits().back(), 200);
    EXPECT_EQ(clock_.clock.Count(5000), 0);
}

TEST_F(CtlTest, CommandsWorkOverAPseudoTerminal) {
    CtlResult r = Run(Serial(), {"select-input", "VGA"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sim_.State().windowInput[0], 3);
    EXPECT_EQ(clock_.clock.Count(5000), 1);
    CtlResult status = Run(Serial(), {"--json", "status"});
    ASSERT_EQ(status.status, 0) << status.err;
    EXPECT_EQ(Json::parse(status.out)["record"]["windowInput"], Json::parse("[3, 1, 0, 5]"));
}

// --- Reading -----------------------------------------------------------------------------

TEST_F(CtlTest, JsonStatusHasEveryStateFieldInOrder) {
    Prepare([](SimState& s) {
        // With PIP the read-back also takes the layer windows and the layer border.
        s.pipEnabled = 1;
        s.brightness = 75;
        s.inputWindow[0] = {1936, 1096, 32, 8};
        s.layerBorder[0] = {1, 255, 128, 0, 4};
    });
    CtlResult r = Run(Tcp(), {"--json", "status"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one object on one line";
    const Json j = Json::parse(r.out);
    EXPECT_EQ(j["command"], "status");
    const Json& record = j["record"];
    // The order is part of the check. A new state field in the record needs an entry here at the
    // same place.
    const char* keys[] = {"switchMode",
                          "language",
                          "out4Mode",
                          "windowIndex",
                          "windowInput",
                          "pipEnabled",
                          "presetIndex",
                          "brightness",
                          "layerOrder",
                          "windowLayer",
                          "transitionTime",
                          "transitionEffect",
                          "colour",
                          "contrast",
                          "resolution",
                          "appMode",
                          "outputBrightness",
                          "inputCanvasWidth",
                          "inputCanvasHeight",
                          "outputCanvasWidth",
                          "outputCanvasHeight",
                          "ledTotalWidth",
                          "ledTotalHeight",
                          "unitArea",
                          "inputWindow",
                          "outputWindow",
                          "windowBorder",
                          "layerBorder"};
    // Checked first so that keys[i++] cannot run past the end of the array.
    ASSERT_EQ(record.size(), std::size(keys));
    size_t i = 0;
    for (const auto& [key, value] : record.items()) EXPECT_EQ(key, keys[i++]);
    EXPECT_EQ(record["brightness"], 75);
    EXPECT_EQ(record["resolution"], 6);
    EXPECT_EQ(record["inputCanvasWidth"], 2000);
    EXPECT_EQ(record["inputWindow"].size(), 16u);
    EXPECT_EQ(record["inputWindow"][0],
              Json::parse(R"({"width": 1936, "height": 1096, "hStart": 32, "vStart": 8})"));
    EXPECT_EQ(record["layerBorder"][0],
              Json::parse(R"({"enabled": 1, "red": 255, "green": 128, "blue": 0, "width": 4})"));
    // Index 4 is the first window of M2. Unread values appear as null and are not left out, so the
    // key list stays the same.
    EXPECT_TRUE(record["inputWindow"][4].is_null()) << "memory M2 was not read";
    EXPECT_TRUE(record["ledTotalWidth"].is_null()) << "the switcher reads no LED total";
}

TEST_F(CtlTest, OptionsMayFollowTheCommand) {
    // Tool gets the whole command line here, which puts the options after the command, with the ID
    // once as --id=1 and once as two words.
    CtlResult r =
        Tool({"status", "--json", "--tcp", "127.0.0.1:" + std::to_string(port_), "--id=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.front(), '{');
    CtlResult wait = Tool({"select-input", "sdi", "--no-wait", "--tcp",
                           "127.0.0.1:" + std::to_string(port_), "--id", "1"});
    ASSERT_EQ(wait.status, 0) << wait.err;
    EXPECT_EQ(sim_.State().windowInput[0], 0);
    EXPECT_EQ(clock_.clock.Count(5000), 0);
}

TEST_F(CtlTest, TextStatusNamesInputsModeAndResolution) {
    // Codes 3, 5, 0 and 1 read VGA, V1, SDI and HDMI. V2 is 4 and V1 is 5, so the two do not
    // follow their numbers.
    Prepare([](SimState& s) { s.windowInput = {3, 5, 0, 1}; });
    CtlResult r = Run(Tcp(), {"status"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* text :
         {"App.M1(Switcher)", "1920x1080_60Hz", "VGA, V1, SDI, HDMI", "English", "one-key"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
}

TEST_F(CtlTest, ProbeVersionAndRead) {
    CtlResult probe = Run(Tcp(), {"probe"});
    EXPECT_EQ(probe.status, 0);
    EXPECT_EQ(probe.out, "idle\n");
    CtlResult version = Run(Tcp(), {"version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "115\n");
    EXPECT_EQ(Waits().back(), 1000) << "the version reply has a second of its own";
    Prepare([](SimState& s) { s.outputWindow[5] = {1920, 1080, 100, 1296}, s.layerOrder = 20; });
    CtlResult read = Run(Tcp(), {"read", "0x0A", "5"});
    EXPECT_EQ(read.status, 0) << read.err;
    // Window 5 as raw bytes: 00 64 is the horizontal start 100, 07 80 the width 1920 and 04 38 the
    // height 1080. The low half of a5 with 10 gives 0x510, the vertical start 1296.
    EXPECT_EQ(read.out, "90 01 fe 0a 00 64 07 80 a5 10 04 38 90\n");
}

// --- Refusals ----------------------------------------------------------------------------

struct UsageCase {
    // Added after a valid simulator address, so the refusal comes from these words and not from a
    // missing transport.
    std::vector<std::string> args;
    const char* named;  // what the message must name
};

// Many rows sit one past a limit, such as 101 for 0..100 or 256 for 1..255, so a limit off by one
// would show. Two are less plain: resolution 4 is a gap inside 0..12, and a border's width is
// checked even when the border is switched off, as in the row of zeros. A row needs only the part
// of the message that tells its refusal from others.
const UsageCase kUsageCases[] = {
    {{"set-brightness", "101"}, "0..100"},
    {{"set-brightness", "-1"}, "N must be 0..100"},
    {{"set-brightness", "ten"}, "N must be 0..100"},
    {{"set-output-brightness", "33"}, "0..32"},
    {{"set-transition", "3", "1"}, "TIME must be 0..2"},
    {{"set-transition", "1", "6"}, "EFFECT must be 0..5"},
    {{"select-input", "HDMI2"}, "INPUT must be SDI, HDMI, DVI, VGA, V2, V1 or 0..5"},
    {{"select-input", "6"}, "INPUT"},
    {{"select-preset", "4"}, "MEMORY must be 0..3"},
    {{"select-output", "4"}, "OUTPUT must be 0..3"},
    {{"set-layer-input", "2", "SDI"}, "LAYER must be 0..1"},
    {{"set-pip", "1"}, "STATE must be off or on"},
    {{"set-language", "de"}, "LANGUAGE must be en or zh"},
    {{"set-main-layer-window", "middle", "1", "1", "1", "1"}, "WINDOW must be input or output"},
    {{"set-output-window", "0", "65536", "1", "1", "1"}, "W must be 0..65535"},
    {{"set-resolution-and-mode", "4", "0"}, "RESOLUTION must be 0..12 except 4"},
    {{"set-resolution-and-mode", "6", "6"}, "APPMODE must be 0..5"},
    {{"set-window-border", "0", "1", "256", "0", "0", "3"}, "R must be 0..255"},
    {{"set-layer-border", "0", "1", "0", "0", "0", "11"}, "WIDTH must be 1..10"},
    {{"set-window-border", "0", "0", "0", "0", "0", "0"}, "WIDTH must be 1..10"},
    {{"set-window-border", "4", "1", "0", "0", "0", "1"}, "SLOT must be 0..3"},
    {{"read", "256", "0"}, "SUBCODE must be 0..255"},
    {{"set-brightness"}, "takes 1 argument, got 0"},
    {{"take", "now"}, "takes 0 arguments, got 1"},
    {{"frobnicate"}, "unknown command"},
    {{}, "no COMMAND"},
    {{"--id", "0", "status"}, "--id must be 1..255"},
    {{"--id", "256", "status"}, "--id must be 1..255"},
    {{"--tcp", "127.0.0.1:65536", "status"}, "--tcp must be HOST:PORT"},
    {{"--tcp", "127.0.0.1", "status"}, "--tcp must be HOST:PORT"},
    {{"--serial", "/dev/null", "--tcp", "127.0.0.1:1", "status"}, "not both"},
    {{"--colour", "status"}, "unknown option --colour"},
    {{"serve", "--http", "127.0.0:8460"}, "--http must be [ADDR:]PORT"},
    {{"serve", "--http", "70000"}, "--http must be [ADDR:]PORT"},
    {{"status", "--http", "8460"}, "belong to serve"},
    {{"status", "--new-token"}, "belong to serve"},
    {{"serve", "--token-file", "t", "--new-token"}, "not both"},
    {{"serve", "--http-host", "a b"}, "--http-host needs a NAME"},
};

class CtlUsage : public CtlTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(CtlUsage, IsRefusedBeforeAnythingIsOpened) {
    std::vector<std::string> args = Tcp();
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    CtlResult r = RunTool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(sim_.ReceivedFrames().empty());
    EXPECT_TRUE(Waits().empty()) << "nothing sent, nothing paused";
}

// No name function here, so GoogleTest numbers the rows; inserting one shifts the names of those
// after it.
INSTANTIATE_TEST_SUITE_P(Values, CtlUsage, testing::ValuesIn(kUsageCases));

// --- The settings file -------------------------------------------------------------------

class CtlSettings : public CtlTest {
protected:
    // The working folder and XDG_CONFIG_HOME belong to the whole process, so these tests must not
    // run beside other threads that use them.
    void SetUp() override {
        CtlTest::SetUp();
        // The process ID keeps test processes running side by side out of each other's folder.
        dir_ =
            std::filesystem::temp_directory_path() / ("vuz460ctl_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        // The menu program's folder, where the tool looks when there is no ./Rudoriza.ini;
        // never the user's own.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            previousConfigHome_ = old;
        }
        menuFolder_ = dir_ / "config" / "vuz460";
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    }
    // Undoes SetUp in an order that matters: the working folder is left before it is deleted.
    void TearDown() override {
        // An empty optional means the variable was not set, which is not the same as set to an
        // empty text, so it is removed again.
        previousConfigHome_ ? setenv("XDG_CONFIG_HOME", previousConfigHome_->c_str(), 1)
                            : unsetenv("XDG_CONFIG_HOME");
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    // Settings that reach the simulator as device `id`.
    std::string Settings(int id) const {
        // SerialTcp=0 makes the tool use IP and Port; port_ is the simulator's.
        return "[CONNECT]\nSerialTcp=0\nIP=127.0.0.1\nPort=" + std::to_string(port_) +
               "\nDeviceID=" + std::to_string(id) + "\n";
    }
    void Write(const std::filesystem::path& path, const std::string& text) {
        // menuFolder_ does not exist until a test writes into it, and ofstream does not create
        // folders.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static std::string Contents() {
        // Opened relative to the working folder, which SetUp made dir_. Binary mode keeps the
        // bytes as written, and a missing file gives an empty string.
        std::ifstream in("Rudoriza.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir_, previous_, menuFolder_;
    std::optional<std::string> previousConfigHome_;
};

// Runs a command with no transport or ID in its words, so both can come only from the file.
TEST_F(CtlSettings, TransportAndIdComeFromTheFileWhichStaysUntouched) {
    SimOptions o = sim_.Options();
    o.deviceId = 7;
    sim_.SetOptions(o);
    const std::string ini =
        "; site settings\n[CONNECT]\nSerialTcp=0\nComName=COM3\n"
        "IP=127.0.0.1\nPort=" +
        std::to_string(port_) + "\nConnectFlag=1\nDeviceID=7\nLauFlag=1\n";
    std::ofstream("Rudoriza.ini") << ini;
    CtlResult r = Tool({"set-language", "zh"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sim_.State().language, 1);
    EXPECT_EQ(Contents(), ini);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1)
        << "no temporary or new file either";

    // The simulator now answers as 7, so a probe sent to 1 gets no reply and ends with status 2;
    // had the file won, it would be 0.
    CtlResult overridden = Tool({"--id", "1", "probe"});
    EXPECT_EQ(overridden.status, 2) << "--id wins over the file";
}

TEST_F(CtlSettings, WithoutFileOrTransportItIsAUsageError) {
    CtlResult r = RunTool({"status"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--tcp"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Rudoriza.ini"));
}

// A transport alone is not enough: with no file to supply the ID the tool refuses before it sends,
// and the message lists both places it looked.
TEST_F(CtlSettings, WithoutAnyDeviceIdItIsAUsageError) {
    CtlResult r = RunTool({"--tcp", "127.0.0.1:" + std::to_string(port_), "status"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--id N (1..255)"), std::string::npos) << r.err;
    EXPECT_NE(
        r.err.find("there is no ./Rudoriza.ini or " + (menuFolder_ / "Rudoriza.ini").string()),
        std::string::npos)
        << "a missing file must not be reported as one giving DeviceID=0: " << r.err;
    EXPECT_TRUE(sim_.ReceivedFrames().empty());
}

// The tool reads the settings the program uses: --config, else the current folder's file (a
// start from a terminal), else the menu entry's. --verbose says which.
TEST_F(CtlSettings, TheFileIsLookedForWhereTheProgramKeepsIt) {
    struct Case {
        bool local, menu, named;
        const char* read;  // which file --verbose names
    };
    // With a local and a menu file the local one wins, and a named file wins over both.
    const Case cases[] = {
        {false, true, false, "menu"},
        {true, true, false, "local"},
        {true, true, true, "named"},
        {false, false, true, "named"},
    };
    for (const Case& c : cases) {
        // Clears the files of the previous case, which would otherwise take part in this one.
        std::filesystem::remove("Rudoriza.ini");
        std::filesystem::remove_all(menuFolder_);
        // Only the file that ought to be read names the simulator's device ID.
        const auto id = [&](const char* which) { return std::string(c.read) == which ? 1 : 9; };
        if (c.local)
            Write(dir_ / "Rudoriza.ini", Settings(id("local")));
        if (c.menu)
            Write(menuFolder_ / "Rudoriza.ini", Settings(id("menu")));
        const std::filesystem::path named = dir_ / "site.ini";
        // Written in every case, with ID 9 unless it is the one to be read: a named file that was
        // not asked for must not be picked up.
        Write(named, Settings(id("named")));
        const std::string expected = std::string(c.read) == "local" ? "./Rudoriza.ini"
                                     : std::string(c.read) == "menu"
                                         ? (menuFolder_ / "Rudoriza.ini").string()
                                         : named.string();
        std::vector<std::string> args = {"--verbose", "probe"};
        if (c.named)
            args.insert(args.begin(), {"--config", named.string()});
        CtlResult r = Tool(args);
        // Reading the wrong file would address device 9, and the probe would fail.
        EXPECT_EQ(r.status, 0) << c.read << ": " << r.err;
        EXPECT_NE(r.err.find("vuz460ctl: settings from " + expected + "\n"), std::string::npos)
            << r.err;
    }
}

TEST_F(CtlSettings, ANamedFileThatCannotBeReadIsAUsageError) {
    // The second name is the working folder: it exists but cannot be read as a file, so a check
    // for existence alone would let it through.
    for (const std::string named : {"missing.ini", "."}) {
        CtlResult r = RunTool({"--config", named, "probe"});
        EXPECT_EQ(r.status, 1) << named;
        EXPECT_NE(r.err.find("--config: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: vuz460ctl"), std::string::npos) << r.err;
    }
}

// No ID is given, so the run itself cannot succeed; only the --verbose line is checked, and it
// must appear all the same.
TEST_F(CtlSettings, VerboseSaysWhenThereIsNoFile) {
    CtlResult r = RunTool({"--verbose", "--tcp", "127.0.0.1:1", "probe"});
    EXPECT_NE(r.err.find("vuz460ctl: no settings file (looked for ./Rudoriza.ini or " +
                         (menuFolder_ / "Rudoriza.ini").string() + ")\n"),
              std::string::npos)
        << r.err;
}

// What follows -- is taken as plain words, and the first is still the command.
TEST_F(CtlTest, DoubleDashEndsTheOptions) {
    std::vector<std::string> args = Tcp();
    args.insert(args.end(), {"--", "probe"});
    CtlResult r = Tool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "idle\n");
}

TEST(CtlHelp, ListsEveryCommand) {
    CtlResult r = RunTool({"--help"});
    EXPECT_EQ(r.status, 0);
    // Walks the catalogue itself, so a command added there is checked with no change here.
    for (const CtlCommand& command : CtlCatalogue()) {
        // The newline and two spaces tie the match to the start of a line, and the newline added
        // in the check ties it to the end, so a command's name inside some other text does not
        // count.
        std::string line = std::string("\n  ") + command.name;
        for (const CtlArgSpec& arg : command.args) line += " " + CtlArgUsage(arg);
        EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << command.name;
    }
    for (const char* other :
         {"status", "probe", "version", "read SUBCODE INDEX", "--no-wait", "--force", "--all",
          "serve", "--listen ADDR:PORT", "--poll SECONDS"}) {
        EXPECT_NE(r.out.find(other), std::string::npos) << other;
    }
    // What the numbers mean, with the names of the processor's own tables.
    for (const char* meaning :
         {"MODE of set-switch-mode: 0 one-key switching, 1 preselect + TAKE",
          "1 seamless cut, 2 fade", "5 wipe top-left to bottom-right", "0 1024x768_60Hz",
          "6 1920x1080_60Hz", "12 1600x1344_60Hz", "0 App.M1(Switcher)", "5 App.M6(3 Images)"}) {
        EXPECT_NE(r.out.find(meaning), std::string::npos) << meaning << "\n" << r.out;
    }
    // Resolution 4 is not allowed, and the help is to leave it out instead of listing it with a
    // note.
    EXPECT_EQ(r.out.find(" 4 (not"), std::string::npos);
}

}  // namespace
