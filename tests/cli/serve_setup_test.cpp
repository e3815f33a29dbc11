/*
 * Tests backup, diff and restore over the control port, with the setup document carried as JSON
 * within the command line. SetUp starts the server on its own thread against a simulator and
 * returns once a probe has been answered, so the tests begin with the link up. They then send
 * lines through Ask and compare the answers with the simulator's state and with the frames it
 * received.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ctl_serve.h"
#include "fake_clock.h"
#include "line_client.h"
#include "processor_link.h"
#include "simulator.h"

namespace {

using Json = nlohmann::ordered_json;

// backup, diff and restore on the control port: the document travels on the line, never as
// a path.
class ServeSetupTest : public testing::Test {
protected:
    void SetUp() override {
        const int simPort = sim_.ListenTcp();
        ASSERT_GT(simPort, 0);
        link_.tcp.ipAddress = INADDR_LOOPBACK;
        link_.tcp.tcpPort = simPort;
        link_.deviceId = 1;
        CtlOptions options;
        options.listenPort = 0;
        server_ = std::make_unique<CtlServer>(link_, options, log_);
        port_ = server_->Listen();
        ASSERT_GT(port_, 0);
        run_ = std::thread([this] { server_->Run(); });
        client_ = std::make_unique<LineClient>(port_);
        // The link is up once a probe is answered.
        for (int i = 0; i < 100; ++i) {
            client_->SendLine("probe");
            // A short wait of 200 ms per try lets the loop probe again soon while the link is
            // still coming up; other lines are skipped.
            if (client_->ReadLineStartingWith("ok idle", 200) == "ok idle") {
                return;
            }
        }
        FAIL() << "the link never came up";
    }
    void TearDown() override {
        // The client hangs up first; the server's thread is joined before the server and the link
        // it uses are destroyed.
        client_.reset();
        server_->Stop();
        run_.join();
    }

    // Sends one line and returns its answer, passing over link notices. Each read may take 20 s,
    // and "" means that no answer came.
    std::string Ask(const std::string& line) {
        client_->SendLine(line);
        std::optional<std::string> answer = client_->ReadLine(20000);
        while (answer && answer->rfind("link ", 0) == 0) answer = client_->ReadLine(20000);
        return answer.value_or("");
    }

    size_t CommandCount() const {
        size_t count = 0;
        // The comparison adds 1 for a command frame and 0 for a probe or status read.
        for (const auto& f : sim_.ReceivedFrames()) count += f[2] != 0xFE;
        return count;
    }

    ScopedFakeClock clock_;
    Simulator sim_;
    ProcessorLink link_;
    std::ostringstream log_;
    std::unique_ptr<CtlServer> server_;
    std::thread run_;
    int port_ = -1;
    std::unique_ptr<LineClient> client_;
};

TEST_F(ServeSetupTest, BackupAnswersTheDocumentAndRestoreTakesItInline) {
    SimState four = sim_.State();
    // The backup is taken in another app mode than the simulator started in.
    four.appMode = 3;
    sim_.SetState(four);
    const std::string document = Ask("backup --all-memories");
    const Json j = Json::parse(document);
    EXPECT_EQ(j["format"], "vuz460-setup");
    EXPECT_EQ(j["brightness"], 50);
    EXPECT_GT(document.size(), 1024u) << "longer than a command line may be";

    SimState s = sim_.State();
    s.brightness = 10;
    // The border changes too, yet the expected answer counts one difference: brightness, 10 on the
    // processor against 50 in the file.
    s.windowBorder[0].red = 1;
    sim_.SetState(s);
    sim_.ClearReceived();
    EXPECT_EQ(Ask("diff --all-memories " + document)
                  .rfind("ok 1 difference (processor, file):; brightness: 10", 0),
              0u);
    // Clears what the diff sent, so the count below covers the unconfirmed restore alone.
    sim_.ClearReceived();
    const std::string unconfirmed = Ask("restore " + document);
    EXPECT_NE(unconfirmed.find("not sent: confirm with --yes"), std::string::npos) << unconfirmed;
    EXPECT_EQ(CommandCount(), 0u);

    // Each memory is read once it is recalled: only what differs is sent.
    const Json done = Json::parse(Ask("--json restore --yes " + document));
    EXPECT_EQ(done["result"], "done");
    // The recalls end on M1, and brightness is set after them.
    EXPECT_EQ(done["sent"],
              Json({"recall M2", "recall M3", "recall M4", "recall M1", "brightness: 50"}));
    EXPECT_EQ(sim_.State().brightness, 50);
    EXPECT_EQ(Ask("probe"), "ok idle") << "the client is served on";
}

// A file name, a missing document, a newer version, broken JSON and a document given to status
// must each be answered with an error, and no command frame may reach the simulator.
TEST_F(ServeSetupTest, PathsAndBadDocumentsAreRefused) {
    const struct {
        std::string line;
        const char* answer;
    } cases[] = {
        {"backup /tmp/show.vuz460.json", "error backup: on the control port no FILE"},
        {"restore /etc/passwd", "error restore: on the control port no FILE"},
        {"restore --yes", "error restore needs the setup document on the same line"},
        {"restore --yes {\"format\":\"vuz460-setup\",\"version\":9}",
         "error setup document refused: version 9 is newer"},
        {"diff {not json", "error setup document refused: not a setup file"},
        {"status {}", "error status: --all-memories, --dry-run, --yes and a setup document"},
    };
    sim_.ClearReceived();
    for (const auto& c : cases) {
        const std::string answer = Ask(c.line);
        EXPECT_NE(answer.find(c.answer), std::string::npos) << c.line << " -> " << answer;
    }
    EXPECT_EQ(CommandCount(), 0u);
}

// Only a line that carries a document may be longer than a command's 1024 bytes.
TEST_F(ServeSetupTest, OnlyDocumentLinesMayBeLong) {
    // This line is over 3000 bytes, yet the complaint is about its contents and not its length, so
    // it was read to the end.
    EXPECT_NE(Ask("diff " + std::string(3000, ' ') + "{}").find("error setup document refused"),
              std::string::npos);
    // At 2007 bytes with no document in it, this line runs into the limit and costs the client its
    // connection.
    client_->SendLine("status " + std::string(2000, 'x'));
    EXPECT_EQ(client_->ReadLine(), "error a line is at most 1024 bytes; closing");
    EXPECT_TRUE(client_->ClosedByServer());
}

}  // namespace
