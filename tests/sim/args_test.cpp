/*
 * Runs command lines through ParseSimArgs and checks the transport settings in SimArgs and the
 * simulator settings nested in its options. Accepted lines are compared field by field, while
 * refused ones must return false with an error that names the option. The last test compares the
 * usage text with a list of options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim_args.h"

namespace {

// Puts the program name at index 0 and passes the result on; args and error are filled in for the
// caller, who starts each parse with fresh ones.
bool Parse(std::vector<const char*> words, SimArgs& args, std::string& error) {
    words.insert(words.begin(), "vuz460-sim");
    return ParseSimArgs(static_cast<int>(words.size()), words.data(), args, error);
}

TEST(SimArgs, DefaultsListenOnLoopbackWithThePowerOnState) {
    SimArgs args;
    std::string error;
    ASSERT_TRUE(Parse({}, args, error));
    EXPECT_TRUE(args.tcp);
    EXPECT_FALSE(args.pty);
    EXPECT_EQ(args.host, "127.0.0.1");
    EXPECT_EQ(args.port, 0);
    EXPECT_EQ(args.options.appMode, 0);
    EXPECT_EQ(args.options.resolution, 6);
    EXPECT_EQ(args.options.deviceId, 1);
    EXPECT_EQ(args.options.version, 115);
}

TEST(SimArgs, EveryOptionReachesTheOptions) {
    SimArgs args;
    std::string error;
    // Each value differs from its default, so an option that is read but not stored shows up.
    // Words become numbers on the way: "zh" gives language 1, "on" gives pip 1, and "5,8" becomes
    // a list of two chunk sizes.
    ASSERT_TRUE(Parse({"--port",     "4001",         "--mode",
                       "4",          "--resolution", "11",
                       "--language", "zh",           "--pip",
                       "on",         "--id",         "255",
                       "--busy-ms",  "800",          "--silent",
                       "--chunks",   "5,8",          "--chunk-pause-ms",
                       "40",         "--garbage",    "3",
                       "--delay-ms", "500",          "--drop-after",
                       "6",          "--log",        "--processor-version",
                       "120"},
                      args, error))
        << error;
    const SimOptions& o = args.options;
    EXPECT_EQ(args.port, 4001);
    EXPECT_EQ(o.appMode, 4);
    EXPECT_EQ(o.resolution, 11);
    EXPECT_EQ(o.language, 1);
    EXPECT_EQ(o.pip, 1);
    EXPECT_EQ(o.version, 120);
    EXPECT_EQ(o.deviceId, 255);
    EXPECT_EQ(o.busyMs, 800);
    EXPECT_TRUE(o.silent);
    EXPECT_EQ(o.chunks, (std::vector<int>{5, 8}));
    EXPECT_EQ(o.chunkPauseMs, 40);
    EXPECT_EQ(o.garbageBytes, 3);
    EXPECT_EQ(o.delayMs, 500);
    EXPECT_EQ(o.dropAfterFrames, 6);
    EXPECT_TRUE(o.log);
}

TEST(SimArgs, PtyAloneReplacesTcpUnlessTcpIsAskedFor) {
    SimArgs pty;
    std::string error;
    ASSERT_TRUE(Parse({"--pty"}, pty, error));
    EXPECT_TRUE(pty.pty);
    EXPECT_FALSE(pty.tcp);
    SimArgs both;
    // Port 0 is also the default, so the number alone cannot tell whether TCP was asked for;
    // naming --port at all has to bring it back beside the pty.
    ASSERT_TRUE(Parse({"--pty", "--port", "0"}, both, error));
    EXPECT_TRUE(both.pty);
    EXPECT_TRUE(both.tcp);
}

// --app-mode takes the number the screen shows; --mode the index the processor stores.
TEST(SimArgs, AppModeIsTheScreenNumberAndModeTheIndex) {
    // Screen numbers run from 1 to 6 and indexes from 0 to 5, so "--app-mode 5" and "--mode 4"
    // both store 4.
    const std::pair<std::vector<const char*>, int> cases[] = {
        {{"--app-mode", "1"}, 0}, {{"--app-mode", "5"}, 4}, {{"--app-mode", "6"}, 5},
        {{"--mode", "0"}, 0},     {{"--mode", "4"}, 4},
    };
    for (const auto& [words, index] : cases) {
        SimArgs args;
        std::string error;
        ASSERT_TRUE(Parse(words, args, error)) << words[0] << " " << words[1] << ": " << error;
        EXPECT_EQ(args.options.appMode, index) << words[0] << " " << words[1];
    }
}

TEST(SimArgs, OutOfRangeAndUnknownAreRefusedWithTheRange) {
    // Most rows sit just outside a limit: 256 for an ID whose highest value is 255, or 65536 for a
    // port. Resolution 4 is refused although higher codes such as 6 and 11 are accepted, and one
    // zero in a chunk list spoils the whole list.
    const std::vector<std::vector<const char*>> bad = {
        {"--app-mode", "0"},
        {"--app-mode", "7"},
        {"--mode", "6"},
        {"--resolution", "4"},
        {"--resolution", "13"},
        {"--id", "0"},
        {"--id", "256"},
        {"--port", "65536"},
        {"--language", "fr"},
        {"--pip", "maybe"},
        {"--chunks", "5,0"},
        {"--busy-ms", "x"},
        {"--mode"},
        {"--frobnicate"},
        {"--processor-version", "-1"},
    };
    for (const auto& words : bad) {
        SimArgs args;
        std::string error;
        EXPECT_FALSE(Parse(words, args, error)) << words[0];
        // The message has to contain the option as typed, so the user can tell which word was
        // refused.
        EXPECT_NE(error.find(words[0]), std::string::npos) << error;
    }
}

TEST(SimArgs, HelpDocumentsEveryOption) {
    SimArgs args;
    std::string error;
    // Asking for help is a successful parse, told apart only by the help flag.
    ASSERT_TRUE(Parse({"--help"}, args, error));
    EXPECT_TRUE(args.help);
    for (const char* option : {"--port",     "--host",     "--pty",
                               "--app-mode", "--mode",     "--resolution",
                               "--language", "--pip",      "--processor-version",
                               "--version",  "--id",       "--busy-ms",
                               "--silent",   "--chunks",   "--chunk-pause-ms",
                               "--garbage",  "--delay-ms", "--drop-after",
                               "--log",      "--help"}) {
        // A substring search is enough here: the two leading dashes keep "--version" from being
        // found inside "--processor-version", and "--mode" inside "--app-mode".
        EXPECT_NE(std::string(kSimUsage).find(option), std::string::npos) << option;
    }
}

}  // namespace
