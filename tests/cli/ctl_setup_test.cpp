/*
 * Checks saving a processor's setup to a JSON file, comparing the two and writing the file back,
 * with a simulated processor at the other end. A test sets the simulator's state with Prepare,
 * runs the tool with Run, then looks at exit status, printed text, received frames and the file
 * itself. The steps of a test build on each other: the simulator's state and the file last from
 * one run to the next, so a backup must come before the diff or restore that uses it.
 */
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ctl_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

// vuz460ctl backup, diff and restore against the simulator, with the file in a scratch folder.
class CtlSetupTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/ctl-setup-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        file_ = folder_ + "/show.vuz460.json";
    }
    // The file goes first because rmdir removes only an empty folder. If a test never wrote the
    // file, std::remove just fails and the result is ignored.
    void TearDown() override {
        std::remove(file_.c_str());
        rmdir(folder_.c_str());
    }

    Json File() {
        std::ifstream in(file_);
        return Json::parse(in);
    }
    // The temporary stream is closed at the end of the statement, so the tool run next finds the
    // whole text on disk.
    void Write(const Json& j) { std::ofstream(file_) << j.dump(2); }

    std::string folder_;
    std::string file_;
};

TEST_F(CtlSetupTest, BackupChangeDiffDryRunAndRestore) {
    Prepare([](SimState& s) { s.brightness = 64; });
    CtlResult r = Run(Tcp(), {"backup", file_});
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with start 0 can match only at index 0, which makes this a starts-with test.
    EXPECT_EQ(r.out.rfind("backup: saved " + file_ + ": App.M1(Switcher), 1920x1080_60Hz", 0), 0u)
        << r.out;
    const Json saved = File();
    EXPECT_EQ(saved["format"], "vuz460-setup");
    EXPECT_EQ(saved["processorVersion"], 115);
    EXPECT_EQ(saved["deviceId"], 1);
    EXPECT_EQ(saved["brightness"], 64);
    EXPECT_FALSE(saved.contains("unitArea")) << "no unit screens in the switcher";
    EXPECT_TRUE(CommandFrames().empty()) << "a backup of the memory in use sends no command";

    r = Run(Tcp(), {"diff", file_});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "no difference: the processor holds what the file holds\n");

    // Changed behind the tool's back, so brightness is the one field that differs: 20 here, 64 in
    // the file.
    Prepare([](SimState& s) { s.brightness = 20; });
    r = Run(Tcp(), {"diff", file_});
    EXPECT_EQ(r.status, kCtlDiffers);
    EXPECT_NE(r.out.find("brightness: 20 on the processor, 64 in the file"), std::string::npos);

    // Neither a dry run nor an unconfirmed restore sends anything.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"restore", "--dry-run", file_},
          std::vector<std::string>{"restore", file_}}) {
        r = Run(Tcp(), words);
        EXPECT_EQ(r.status, kCtlDiffers) << words[1];
        EXPECT_TRUE(CommandFrames().empty()) << words[1];
    }
    // r still holds the last run of the loop, the restore without --yes.
    EXPECT_NE(r.out.find("not sent: confirm with --yes"), std::string::npos);

    r = Run(Tcp(), {"--json", "restore", "--yes", file_});
    EXPECT_EQ(r.status, 0) << r.err;
    const Json j = Json::parse(r.out);
    EXPECT_EQ(j["result"], "done");
    EXPECT_EQ(j["differences"][0]["field"], "brightness");
    EXPECT_EQ(j["sent"], Json({"brightness: 64"}));
    const auto commands = CommandFrames();
    ASSERT_EQ(commands.size(), 1u);
    // Byte 2 is the command code and byte 4 the value, here the 64 from the file.
    EXPECT_EQ(commands[0][2], 0x08);
    EXPECT_EQ(commands[0][4], 64);
    EXPECT_EQ(sim_.State().brightness, 64);
}

// A refused file is refused before anything is opened: the processor hears nothing.
TEST_F(CtlSetupTest, ARefusedFileSendsNothing) {
    ASSERT_EQ(Run(Tcp(), {"backup", file_}).status, 0);
    // Each case starts from this real backup and spoils one field, so the refusal can have no
    // other cause.
    const Json good = File();
    const struct {
        const char* kind;
        const char* field;
        Json value;
        const char* message;
    } cases[] = {
        {"range", "contrast", 101, "contrast is 101; allowed 0..100"},
        {"format", "format", "other", "not a setup file"},
        {"version", "version", 7, "version 7 is newer than this program reads"},
        {"mode", "ledTotalWidth", 3840, "ledTotalWidth does not fit the file's App. Mode"},
    };
    for (const auto& c : cases) {
        Json bad = good;
        bad[c.field] = c.value;
        Write(bad);
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"diff", file_},
              std::vector<std::string>{"restore", "--yes", file_}}) {
            // Drops the frames of earlier runs; the backup's reads alone would make the check
            // below fail.
            sim_.ClearReceived();
            const CtlResult r = Run(Tcp(), command);
            EXPECT_EQ(r.status, kCtlUsage) << c.kind;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.kind << ": " << r.err;
            EXPECT_TRUE(sim_.ReceivedFrames().empty()) << c.kind;
        }
    }
}

TEST_F(CtlSetupTest, WordsAreChecked) {
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"backup"}, "backup takes one FILE, got 0"},
        {{"diff", "a", "b"}, "diff takes one FILE, got 2"},
        {{"backup", "--dry-run", "x"}, "--dry-run goes with restore"},
        {{"diff", "--yes", "x"}, "--yes goes with restore and backup"},
        {{"restore", "--force", "x"}, "every wait is kept"},
        {{"status", "--all-memories"}, "go with backup, diff and restore"},
        {{"restore", "/no/such/file.vuz460.json"}, "cannot open /no/such/file.vuz460.json"},
    };
    for (const auto& c : cases) {
        sim_.ClearReceived();
        const CtlResult r = Run(Tcp(), c.words);
        EXPECT_EQ(r.status, kCtlUsage) << c.words[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(sim_.ReceivedFrames().empty());
    }
}

// --all-memories recalls M1..M4 (but the one in use) and ends on the memory in use; the file
// then holds the windows of every memory, and a restore of it to a reset processor in another
// App. Mode gives the same file back.
TEST_F(CtlSetupTest, AllMemoriesRoundTripToAResetProcessor) {
    Prepare([](SimState& s) {
        s.appMode = 2;
        // Memories count from 0, so 1 is M2, and the expected recalls are 0, 2, 3 and then 1
        // again.
        s.presetIndex = 1;
        s.outputBrightness = 7;
        // Widths 900 to 915 are all different, so windows mixed up between memories would show.
        for (int i = 0; i < 16; ++i) s.outputWindow[i].width = 900 + i;
    });
    CtlResult r = Run(Tcp(), {"backup", "--all-memories", file_});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<int> recalled;
    for (const auto& f : CommandFrames()) recalled.push_back(f[2] == 0x10 ? f[3] : -1);
    EXPECT_EQ(recalled, (std::vector<int>{0, 2, 3, 1}));
    Json before = File();
    // Four windows a memory puts index 12 first in M4, a memory not in use.
    EXPECT_FALSE(before["outputWindow"][12].is_null());

    ASSERT_EQ(Run(Tcp(), {"reset-device"}).status, 0);
    r = Run(Tcp(), {"restore", "--yes", file_});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<int> waits = Waits();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), 30000), 1) << "the mode change's wait";
    ASSERT_EQ(Run(Tcp(), {"backup", "--all-memories", file_}).status, 0);
    Json after = File();
    // savedAt may differ between the two backups; all other fields must match.
    before.erase("savedAt");
    after.erase("savedAt");
    EXPECT_EQ(after, before);
}

// Steps and waits show on a terminal; the answer goes to standard output as ever.
TEST_F(CtlSetupTest, TheRestoreCountsDownOnATerminal) {
    ASSERT_EQ(Run(Tcp(), {"backup", file_}).status, 0);
    // The file holds 0, so the restore has one step to show, with its 8 s wait.
    Prepare([](SimState& s) { s.pipEnabled = 1; });
    countdown_ = true;
    const CtlResult r = Run(Tcp(), {"restore", "--yes", file_});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("  pipEnabled: 0\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("waiting 8 s for the processor"), std::string::npos);
    EXPECT_EQ(sim_.State().pipEnabled, 0);
}

}  // namespace
