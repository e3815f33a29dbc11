#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>

#include "catalogue.h"
#include "codes.h"
#include "commands.h"
#include "connect.h"
#include "fake_clock.h"
#include "processor_link.h"
#include "setup_diff.h"
#include "setup_file.h"
#include "setup_read.h"
#include "setup_restore.h"
#include "simulator.h"
#include "trace_capture.h"

namespace {

using Frames = std::vector<std::array<uint8_t, 13>>;

// A link to the simulator on loopback, under the fake clock.
class SetupRestoreTest : public testing::Test {
protected:
    void SetUp() override {
        const int port = sim_.ListenTcp();
        ASSERT_GT(port, 0);
        link_.tcp.ipAddress = INADDR_LOOPBACK;
        link_.tcp.tcpPort = port;
        link_.deviceId = 1;
        ASSERT_EQ(Connect(link_), 1);
    }
    void TearDown() override { CloseTransport(link_); }

    // The document a backup of every memory writes, without the date.
    std::string Backup(bool allMemories = true) {
        SetupReading reading = ReadSetup(link_, allMemories, pacing_);
        EXPECT_EQ(reading.outcome, SetupReading::Outcome::kDone) << reading.error;
        SetupDocument document;
        document.config = SetupConfigForMode(reading.config);
        EXPECT_EQ(CheckSetupConfig(document.config), "");
        return SetupDocumentText(document, false);
    }

    SetupRestore Restore(const std::string& text) {
        SetupDocument document;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_TRUE(ParseSetupDocument(text, document, warnings, error)) << error;
        SetupReading reading = ReadSetup(link_, false, pacing_);
        EXPECT_EQ(reading.outcome, SetupReading::Outcome::kDone) << reading.error;
        return RestoreSetup(link_, document.config, reading.config, pacing_);
    }

    Frames Commands() const {
        Frames frames = sim_.ReceivedFrames();
        std::erase_if(frames, [](const auto& f) { return f[2] == 0xFE; });
        return frames;
    }

    // Changes many fields of the processor's configuration in `appMode`.
    void Change(int appMode, int pip) {
        SimState s = sim_.State();
        s.appMode = appMode;
        s.resolution = 3;
        s.pipEnabled = pip;
        sim_.SetState(s);
        // Let the simulator lay the memories out for the mode, then change them.
        sim_.ClearReceived();
        ASSERT_EQ(SendCatalogued(link_, kCmdSetResolutionAndMode, {3, appMode}), 13);
        ASSERT_TRUE(sim_.WaitReceived(1));
        s = sim_.State();
        s.pipEnabled = pip;
        s.brightness = 71;
        s.contrast = 42;
        s.colour = 63;
        s.outputBrightness = 20;
        s.transitionTime = 1;
        s.transitionEffect = 4;
        s.switchMode = appMode == 0 && !pip ? 1 : 0;
        s.windowInput = {kInputVga, kInputSdi, kInputV2, kInputHdmi};
        s.presetIndex = 2;
        s.ledTotalWidth = 5000;
        s.ledTotalHeight = 1200;
        s.layerOrder = appMode == 4 ? 17 : appMode == 5 ? 3 : pip;
        for (int i = 0; i < 16; ++i) {
            s.inputWindow[i].width -= 10 + i;
            s.outputWindow[i].hStart += 4 * i;
            s.unitArea[i].vStart += i;
        }
        s.windowBorder[1] = {1, 10, 20, 30, 5};
        s.windowBorder[2] = {1, 200, 0, 100, 0};
        s.layerBorder[1] = {1, 1, 2, 3, 9};
        sim_.SetState(s);
    }

    void ResetDevice() {
        sim_.ClearReceived();
        ASSERT_EQ(SendCatalogued(link_, kCmdResetDevice, {}), 13);
        ASSERT_TRUE(sim_.WaitReceived(1));
    }

    ScopedFakeClock clock_;
    TraceCapture trace_;
    Simulator sim_;
    ProcessorLink link_;
    SetupPacing pacing_;
};

struct ModeCase {
    int appMode;
    int pip;
};

class SetupRoundTripTest : public SetupRestoreTest, public testing::WithParamInterface<ModeCase> {};

// Back up, reset the processor, restore, back up again: the same file (the date aside, which
// these documents leave out).
TEST_P(SetupRoundTripTest, BackupResetRestoreGivesTheSameFile) {
    Change(GetParam().appMode, GetParam().pip);
    const std::string before = Backup();
    sim_.ClearReceived();
    ResetDevice();
    ASSERT_NE(Backup(), before) << "the reset changed the configuration";
    const SetupRestore restore = Restore(before);
    EXPECT_EQ(restore.outcome, SetupRestore::Outcome::kDone) << restore.failure;
    EXPECT_TRUE(restore.notTaken.empty());
    EXPECT_EQ(Backup(), before);
    EXPECT_EQ(sim_.State().presetIndex, 2) << "the file's memory is the one in use at the end";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SetupRoundTripTest,
                         testing::Values(ModeCase{0, 0}, ModeCase{0, 1}, ModeCase{1, 0},
                                         ModeCase{2, 0}, ModeCase{3, 0}, ModeCase{4, 0},
                                         ModeCase{5, 0}),
                         [](const auto& info) {
                             return "AppMode" + std::to_string(info.param.appMode + 1) +
                                    (info.param.pip ? "Pip" : "");
                         });

// A file of another App. Mode changes the mode first, with its 30 s wait, and sends
// everything else only after reading the processor again.
TEST_F(SetupRestoreTest, AnotherModeIsSetFirstWithItsWait) {
    Change(4, 0);
    const std::string file = Backup(false);
    ResetDevice();
    sim_.ClearReceived();
    clock_.clock.Clear();
    const SetupRestore restore = Restore(file);
    EXPECT_EQ(restore.outcome, SetupRestore::Outcome::kDone) << restore.failure;
    const Frames commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front()[2], kCmdSetResolutionAndMode);
    EXPECT_EQ(commands.front()[3], 3);
    EXPECT_EQ(commands.front()[4], 4);
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const auto& f) { return f[2] == kCmdSetResolutionAndMode; }),
              1);
    const std::vector<int> waits = clock_.clock.Requests();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), 30000), 1);
    EXPECT_EQ(restore.sent.front(), "resolution and App. Mode: 1920x1200_60Hz, App.M5(4 Images)");
}

// With nothing to change, nothing but read requests goes out.
TEST_F(SetupRestoreTest, NothingToChangeSendsNothing) {
    Change(2, 0);
    const std::string file = Backup(false);
    sim_.ClearReceived();
    clock_.clock.Clear();
    const SetupRestore restore = Restore(file);
    EXPECT_EQ(restore.outcome, SetupRestore::Outcome::kDone);
    EXPECT_TRUE(restore.sent.empty());
    EXPECT_TRUE(Commands().empty());
    const std::vector<int> waits = clock_.clock.Requests();
    EXPECT_TRUE(std::all_of(waits.begin(), waits.end(), [](int ms) { return ms <= 300; }));
}

// Reading every memory recalls the others in turn, each with its recall wait, and ends on the
// memory that was in use.
TEST_F(SetupRestoreTest, EveryMemoryIsRecalledAndTheOneInUseLast) {
    Change(1, 0);
    sim_.ClearReceived();
    clock_.clock.Clear();
    SetupReading reading = ReadSetup(link_, true, pacing_);
    ASSERT_EQ(reading.outcome, SetupReading::Outcome::kDone) << reading.error;
    std::vector<int> recalled;
    for (const auto& f : Commands()) {
        ASSERT_EQ(f[2], kCmdSelectPreset);
        recalled.push_back(f[3]);
    }
    EXPECT_EQ(recalled, (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(sim_.State().presetIndex, 2);
    EXPECT_EQ(link_.presetIndex, 2);
    EXPECT_EQ(clock_.clock.Count(PresetRecallWaitMs(1, 1)), 4);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(reading.config["inputWindow"][i].is_null(), i % 4 >= 2) << i;
    }
    // The memory in use alone: no recall at all.
    sim_.ClearReceived();
    reading = ReadSetup(link_, false, pacing_);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(reading.config["inputWindow"][0].is_null());
    EXPECT_FALSE(reading.config["inputWindow"][8].is_null());
}

// A dropped link stops the restore at once: it says how far it got and sends nothing more.
TEST_F(SetupRestoreTest, ADroppedLinkStopsAtOnce) {
    Change(3, 0);
    const std::string file = Backup();
    ResetDevice();
    SetupDocument document;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(ParseSetupDocument(file, document, warnings, error));
    // Reconnect so that the simulator counts this connection's frames from the start.
    sim_.ClearReceived();
    ASSERT_EQ(Connect(link_), 1);
    SetupReading reading = ReadSetup(link_, false, pacing_);
    ASSERT_EQ(reading.outcome, SetupReading::Outcome::kDone);
    SimOptions options = sim_.Options();
    options.dropAfterFrames = static_cast<int>(sim_.ReceivedFrames().size()) + 1;
    sim_.SetOptions(options);
    const SetupRestore restore = RestoreSetup(link_, document.config, reading.config, pacing_);
    EXPECT_EQ(restore.outcome, SetupRestore::Outcome::kLinkLost);
    ASSERT_EQ(restore.sent.size(), 1u);
    EXPECT_EQ(restore.sent.front(), "resolution and App. Mode: 1920x1200_60Hz, App.M4(4 Mosaic)");
    EXPECT_NE(restore.failure.find("1 command had been sent, the last: resolution and App. Mode"),
              std::string::npos)
        << restore.failure;
    EXPECT_NE(restore.failure.find("nothing more was sent"), std::string::npos);
}

// A command the processor ignored: the read-back afterwards shows the field that did not
// take, and the restore is not reported as done.
TEST_F(SetupRestoreTest, AFieldThatDidNotTakeIsReported) {
    Change(5, 0);
    SetupDocument document;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(ParseSetupDocument(Backup(false), document, warnings, error));
    const SetupReading reading = ReadSetup(link_, false, pacing_);
    SimState s = sim_.State();
    s.brightness = 12;
    sim_.SetState(s);
    const SetupRestore restore = RestoreSetup(link_, document.config, reading.config, pacing_);
    EXPECT_EQ(restore.outcome, SetupRestore::Outcome::kNotTaken);
    ASSERT_EQ(restore.notTaken.size(), 1u);
    EXPECT_STREQ(restore.notTaken.front().field->name, "brightness");
    EXPECT_EQ(restore.notTaken.front().processor, 12);
    EXPECT_EQ(restore.notTaken.front().file, 71);
}

}  // namespace
