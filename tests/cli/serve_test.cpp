/*
 * Tests how the server shares one processor among many clients: the order of service, watching,
 * lost links, limits on lines and clients, and stopping. Most tests start the server through the
 * fixture, talk to it over real loopback connections, and then compare the answers with the frames
 * and state the simulator holds. The fake clock records the waits asked for and can hold the
 * device in one, which lets a test place a second client's line in the middle of a command. The
 * admission test calls its function directly, and the last test runs the built program as a
 * separate process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "serve_fixture.h"

extern char** environ;

namespace {

TEST_F(ServeTest, TwoClientsAreServedInArrivalOrderOneExchangeAtATime) {
    Start();
    auto a = Client();
    auto b = Client();
    sim_.ClearReceived();
    // Forgets the waits asked for while the clients were connecting, so the list compared below
    // starts with A's command.
    clock_.clock.Clear();
    a->SendLine("select-input hdmi");
    // B's line arrives while A's command waits its five seconds.
    ASSERT_TRUE(sim_.WaitReceived(2));
    // Two frames have arrived by now, the busy check and the input change, so A's command has
    // begun but still has its wait ahead.
    b->SendLine("set-brightness 30");
    EXPECT_EQ(a->ReadLine(),
              "ok select-input hdmi: sent 90 01 01 00 01 00 00 00 00 00 00 00 90, "
              "waited 5000 ms, read the status back");
    // 30 is 0x1e, the fifth byte of the frame.
    EXPECT_EQ(b->ReadLine(), "ok set-brightness 30: sent 90 01 08 00 1e 00 00 00 00 00 00 00 90");
    const Frames frames = sim_.ReceivedFrames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0][2], 0xFE) << "the busy check";
    EXPECT_EQ(frames[1][2], 0x01);
    EXPECT_EQ(frames[2][2], 0xFE) << "A's status read before B's frame";
    EXPECT_EQ(frames[3][2], 0x08);
    const std::vector<int> waits = clock_.clock.Requests();
    // The five waits of 1000 add up to the 5000 ms that A's answer reports. The 200s around them
    // are the pauses between frames.
    const std::vector<int> expected = {200, 200, 1000, 1000, 1000, 1000, 1000, 200, 200};
    std::vector<int> kept = waits;
    // Waits of 300 are left out of the comparison, so their number does not matter.
    std::erase(kept, 300);
    EXPECT_EQ(kept, expected) << "every pause and the whole catalogue wait";
}

TEST_F(ServeTest, ServesASerialLinkToo) {
    Start({}, {}, true);
    auto client = Client();
    client->SendLine("select-input vga");
    // The answer's tail is not compared, only that a line with this beginning came at all.
    EXPECT_EQ(client->ReadLineStartingWith("ok select-input vga: sent ").empty(), false);
    EXPECT_EQ(sim_.State().windowInput[0], 3);
}

TEST_F(ServeTest, WatchSeesAChangeMadeByAnotherClient) {
    Start();
    auto watcher = Client();
    auto other = Client();
    watcher->SendLine("watch");
    EXPECT_EQ(watcher->ReadLine(), "ok watching");
    // The first record arrives unasked, right after the answer to watch, and gives the values that
    // the later one is compared with.
    const Json now = Json::parse(watcher->ReadLine().value_or("null"));
    EXPECT_EQ(now["event"], "record");
    EXPECT_EQ(now["record"]["windowInput"][0], 1);
    other->SendLine("select-input sdi");
    EXPECT_EQ(other->ReadLineStartingWith("ok select-input sdi").empty(), false);
    const Json changed = Json::parse(watcher->ReadLine().value_or("null"));
    // Window 0 now shows input 0 in place of 1, and window 1 has input 1. The watcher learns this
    // without sending anything.
    EXPECT_EQ(changed["record"]["windowInput"][0], 0);
    EXPECT_EQ(changed["record"]["windowInput"][1], 1);

    watcher->SendLine("unwatch");
    EXPECT_EQ(watcher->ReadLine(), "ok not watching");
    other->SendLine("select-input dvi");
    // Waiting for this answer means the change is done before the watcher probes. A record sent by
    // mistake would then be read in place of "ok idle".
    other->ReadLine();
    watcher->SendLine("probe");
    EXPECT_EQ(watcher->ReadLine(), "ok idle") << "no record line once unwatched";
}

TEST_F(ServeTest, PollBringsFrontPanelChangesToWatchers) {
    CtlDevice::Settings settings;
    // With a poll each second, a change made at the processor can reach watchers although no
    // client has sent a command.
    settings.pollSeconds = 1;
    Start(settings);
    auto watcher = Client();
    watcher->SendLine("watch");
    ASSERT_EQ(watcher->ReadLine(), "ok watching");
    watcher->ReadLine();
    SimState s = sim_.State();
    s.brightness = 77;  // turned on the processor itself
    // The state is changed inside the simulator, so no command passes through the server that
    // could tell it of the change.
    sim_.SetState(s);
    const Json changed = Json::parse(watcher->ReadLine(4000).value_or("null"));
    EXPECT_EQ(changed["record"]["brightness"], 77);
}

// A client that pairs each line it sends with the next line it reads learns of a lost link
// from its answers alone; only those that asked are told.
TEST_F(ServeTest, ALostLinkIsToldToWatchersAndAnsweredToEveryone) {
    // Three clients see the same fault differently: one that sends plain commands gets only
    // answers, a watcher gets link lines and records, and one with notices on gets link lines but
    // no records.
    Start();
    auto client = Client();
    auto watcher = Client();
    watcher->SendLine("watch");
    ASSERT_EQ(watcher->ReadLine(), "ok watching");
    watcher->ReadLine();
    auto noticed = Client();
    noticed->SendLine("notices on");
    ASSERT_EQ(noticed->ReadLine(), "ok notices on");
    SimOptions drop = sim_.Options();
    drop.dropAfterFrames = 0;  // the next frame closes the connection; new ones close at once
    sim_.SetOptions(drop);
    client->SendLine("set-contrast 10");
    // The frame may have gone out before the link dropped, so the answer leaves the outcome open.
    // The next command finds no link at all and gets a different error.
    EXPECT_EQ(client->ReadLine(),
              "error the link dropped; the command may not have been carried out");
    client->SendLine("set-contrast 20");
    EXPECT_EQ(client->ReadLine().value_or("").rfind("error no link: ", 0), 0u)
        << "the next line is the answer, not a notice";
    EXPECT_EQ(watcher->ReadLine(), "link down: the link dropped; reconnecting");
    EXPECT_EQ(noticed->ReadLine(), "link down: the link dropped; reconnecting");
    // The first attempt, at once, meets the same fault; the next waits its back-off.
    EXPECT_EQ(noticed->ReadLine().value_or("").rfind("link down: no answer: ", 0), 0u);
    // A negative count turns the fault off, and the next attempt to reconnect can succeed.
    drop.dropAfterFrames = -1;
    sim_.SetOptions(drop);
    const std::string up = "link up: TCP 127.0.0.1:" + std::to_string(simPort_) + ", device ID 1";
    // More "link down" lines may arrive between attempts; they are skipped until the link is up.
    EXPECT_EQ(watcher->ReadLineStartingWith("link up: ", 10000), up);
    // After a reconnect the watcher gets a fresh record, since values may have changed while the
    // link was down.
    EXPECT_EQ(Json::parse(watcher->ReadLine().value_or("null"))["event"], "record");
    EXPECT_EQ(noticed->ReadLineStartingWith("link up: ", 10000), up);
    client->SendLine("set-contrast 30");
    EXPECT_EQ(client->ReadLine().value_or("").rfind("ok set-contrast 30", 0), 0u);
    EXPECT_EQ(sim_.State().contrast, 30);
    noticed->SendLine("probe");
    EXPECT_EQ(noticed->ReadLine(), "ok idle") << "notices, but no records";
    // The attempts in between waited 1 s, then 2 s, ... in steps, through the clock.
    EXPECT_GE(clock_.clock.Count(100), 10) << "a second of back-off in steps";
}

// The connection closes when the frame arrives: the write went out, but the processor never
// applied it.
TEST_F(ServeTest, ACommandWhoseFrameMetAHangUpIsNotReportedAsDone) {
    Start();
    auto client = Client();
    SimOptions drop = sim_.Options();
    // The limit is set to the number of frames already received, so the next frame is the one that
    // meets the hang-up.
    drop.dropAfterFrames = static_cast<int>(sim_.ReceivedFrames().size());
    sim_.SetOptions(drop);
    client->SendLine("set-brightness 41");
    EXPECT_EQ(client->ReadLine(),
              "error the link dropped; the command may not have been carried out");
    EXPECT_NE(sim_.State().brightness, 41);
}

// A status that gets no answer must not be passed to watchers as a record. The processor then
// answers again, so the watcher's probe can show that nothing was queued ahead of its reply.
TEST_F(ServeTest, AFailedReadSendsWatchersNoRecord) {
    Start();
    auto watcher = Client();
    watcher->SendLine("watch");
    ASSERT_EQ(watcher->ReadLine(), "ok watching");
    watcher->ReadLine();
    auto other = Client();
    SimOptions silent = sim_.Options();
    // The simulator keeps the connection open but stops answering, so the read fails without the
    // link being dropped by the other side.
    silent.silent = true;
    sim_.SetOptions(silent);
    other->SendLine("status");
    EXPECT_EQ(other->ReadLine().value_or("").rfind("error no answer", 0), 0u);
    silent.silent = false;
    sim_.SetOptions(silent);
    other->SendLine("set-brightness 5");
    EXPECT_EQ(other->ReadLine().value_or("").rfind("ok set-brightness 5", 0), 0u);
    watcher->SendLine("probe");
    EXPECT_EQ(watcher->ReadLine(), "ok idle") << "no record of unread fields before it";
}

// Two long commands of one client, then another client's probe: the probe goes second, and
// what needs no processor is answered while the processor is busy.
TEST_F(ServeTest, ClientsAreServedInTurnAndLinesWithoutTheProcessorAtOnce) {
    Start();
    auto a = Client();
    auto b = Client();
    auto c = Client();
    sim_.ClearReceived();
    // While the clock is held, the device stays in its first pause, so whatever is answered before
    // Release did not need the processor.
    clock_.clock.Hold();
    // Both lines go out in one send, so A's second command is already waiting when B's probe
    // arrives.
    a->Send("reset-device --no-wait\nreset-device --no-wait\n");
    ASSERT_TRUE(sim_.WaitReceived(1)) << "A's first frame: the device holds in the pause after it";
    b->SendLine("probe");
    // The lines of B and C are taken in the order they arrived, so B's waits when C's is in.
    c->SendLine("help");
    EXPECT_NE(c->ReadLine().value_or("").find(" reset-device "), std::string::npos);
    c->SendLine("select-input hdmi2");
    // The bad argument is found without asking the processor, so the error comes back even while
    // the device is held.
    EXPECT_EQ(c->ReadLine().value_or("").rfind("error select-input: ", 0), 0u);
    c->SendLine("watch");
    EXPECT_EQ(c->ReadLine(), "ok watching");
    clock_.clock.Release();
    // The order of reads here proves nothing, as each client has its own connection. The turns are
    // shown by the frames below.
    EXPECT_EQ(b->ReadLine(), "ok idle");
    EXPECT_EQ(a->ReadLine().value_or("").rfind("ok reset-device: sent ", 0), 0u);
    EXPECT_EQ(a->ReadLine().value_or("").rfind("ok reset-device: sent ", 0), 0u);
    const Frames frames = sim_.ReceivedFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0][2], 0x18);
    EXPECT_EQ(frames[1][2], 0xFE) << "B's probe between A's two commands";
    EXPECT_EQ(frames[2][2], 0x18);
}

TEST_F(ServeTest, BadLinesGetAnErrorAndChangeNothing) {
    Start();
    auto client = Client();
    sim_.ClearReceived();
    // Each answer is compared by its beginning only. The cases cover unknown commands, bad values
    // and counts, options that would redirect the server, misplaced options and a control
    // character.
    const std::pair<std::string, std::string> cases[] = {
        {"frobnicate", "error unknown command \"frobnicate\""},
        {"set-brightness 101", "error set-brightness: N must be 0..100, got \"101\""},
        {"select-input", "error select-input: takes 1 argument, got 0"},
        {"--tcp 10.0.0.1:4001 status", "error --tcp is not for clients"},
        {"--serial /dev/ttyS0 probe", "error --serial is not for clients"},
        {"--id 2 probe", "error --id is not for clients"},
        {"--listen 0.0.0.0:1 probe", "error --listen is not for clients"},
        {"serve", "error the server is already serving"},
        {"status --all --colour", "error unknown option --colour"},
        {"take --all", "error --all goes with status"},
        {"status\x1b[2J", "error the line holds characters other than printable ASCII"},
    };
    for (const auto& [line, answer] : cases) {
        client->SendLine(line);
        EXPECT_EQ(client->ReadLine().value_or("").rfind(answer, 0), 0u) << line;
    }
    client->SendLine("--json frobnicate");
    const Json json = Json::parse(client->ReadLine().value_or("null"));
    // In JSON form a refused line carries the exit status as a number.
    EXPECT_EQ(json["exit"], 1);
    client->SendLine("   ");
    client->SendLine("probe");
    EXPECT_EQ(client->ReadLine(), "ok idle") << "blank lines are not answered";
    // This holds two commands: the first ends at the bare CR, the second at CR LF.
    client->Send("probe\rprobe\r\n");
    EXPECT_EQ(client->ReadLine(), "ok idle") << "a bare CR ends a line";
    EXPECT_EQ(client->ReadLine(), "ok idle") << "and so does CR LF";
    EXPECT_TRUE(CommandFrames().empty()) << "only the probes reached the processor";
}

TEST_F(ServeTest, AnEndlessLineCutsOffOnlyItsClient) {
    Start();
    auto other = Client();
    auto endless = Client();
    // There is no line end in these 5000 bytes, so the limit has to act on an unfinished line.
    endless->Send(std::string(5000, 'x'));
    EXPECT_EQ(endless->ReadLine(), "error a line is at most 1024 bytes; closing");
    EXPECT_TRUE(endless->ClosedByServer());
    other->SendLine("probe");
    EXPECT_EQ(other->ReadLine(), "ok idle");
}

TEST_F(ServeTest, AFloodingClientIsCutOffAndItsLinesDropped) {
    Start();
    auto other = Client();
    auto flood = Client();
    sim_.ClearReceived();
    std::string lines;
    // 200 lines against a limit of 16 waiting ones overrun the queue even if a few are run in the
    // meantime.
    for (int i = 0; i < 200; ++i) lines += "set-pip on --force\n";
    flood->Send(lines);
    // Answers to commands that ran before the cut-off may come first, and are skipped.
    EXPECT_EQ(flood->ReadLineStartingWith("error more than 16 lines"),
              "error more than 16 lines waiting for an answer; closing");
    EXPECT_TRUE(flood->ClosedByServer());
    other->SendLine("probe");
    EXPECT_EQ(other->ReadLine(10000), "ok idle");
    // A command already under way may still finish, so a few frames are allowed, but not one for
    // each of the 200 lines.
    EXPECT_LE(CommandFrames().size(), 2u) << "what was waiting is dropped";
}

TEST_F(ServeTest, AFullTableMakesRoomByClosingTheIdlestClient) {
    CtlServeLimits limits;
    limits.clients = 2;
    limits.idleTimeout = {};
    Start({}, limits);
    auto first = Client();
    auto second = Client();
    // The third connection exceeds the limit of two. The first client has been quiet the longest,
    // as the second probed after it, so it is the one that gives way.
    LineClient third(port_);
    EXPECT_EQ(first->ReadLine(), "error closed to make room for a new client; idle too long");
    EXPECT_TRUE(first->ClosedByServer());
    third.SendLine("probe");
    EXPECT_EQ(third.ReadLine(), "ok idle");
    // Watchers are not idle: with none to give way, a newcomer is turned away.
    for (LineClient* watcher : {second.get(), &third}) {
        // Once both remaining clients watch, neither counts as idle, and the fourth connection is
        // refused instead of pushing one out.
        watcher->SendLine("watch");
        ASSERT_EQ(watcher->ReadLine(), "ok watching");
        watcher->ReadLine();
    }
    LineClient fourth(port_);
    EXPECT_EQ(fourth.ReadLine(), "error too many clients");
    EXPECT_TRUE(fourth.ClosedByServer());
    second->SendLine("probe");
    EXPECT_EQ(second->ReadLine(), "ok idle");
}

// With 8 slots and 2 kept for this machine, remote clients are accepted while fewer than 6 are
// open and refused from 6 on. A loopback client still gets in at 6 and 7; at 8 it takes the place
// of the idlest.
TEST(ServeAdmission, ClientsFromTheNetworkLeaveSlotsForThisMachine) {
    CtlServeLimits limits;
    limits.clients = 8;
    limits.loopbackReserve = 2;
    const struct {
        size_t open;
        bool loopback;
        CtlAdmission admission;
    } cases[] = {
        {0, false, CtlAdmission::kAccept},     {5, false, CtlAdmission::kAccept},
        {6, false, CtlAdmission::kRefuse},     {8, false, CtlAdmission::kRefuse},
        {6, true, CtlAdmission::kAccept},      {7, true, CtlAdmission::kAccept},
        {8, true, CtlAdmission::kEvictIdlest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdmitClient(c.open, c.loopback, limits), c.admission)
            << c.open << (c.loopback ? " loopback" : " remote");
    }
}

TEST_F(ServeTest, JsonHelpAndStatusAnswerOnOneLine) {
    Start();
    auto client = Client();
    client->SendLine("status --json --all");
    const Json status = Json::parse(client->ReadLine().value_or("null"));
    EXPECT_EQ(status["command"], "status");
    // With --all the record also covers the border of the last window checked here, index 3.
    EXPECT_FALSE(status["record"]["windowBorder"][3].is_null());
    client->SendLine("set-output-brightness 20 --json");
    const Json set = Json::parse(client->ReadLine().value_or("null"));
    // The option works after the argument as well as before the command. 20 is 0x14, the fourth
    // byte of this frame.
    EXPECT_EQ(set["frame"], "90 01 0b 14 00 00 00 00 00 00 00 00 90");
    client->SendLine("status");
    const std::string text = client->ReadLine().value_or("");
    EXPECT_EQ(text.rfind("ok App. Mode: App.M1(Switcher); Resolution: 1920x1080_60Hz; ", 0), 0u)
        << text;
    EXPECT_NE(text.find("Output brightness: 20"), std::string::npos) << "read again, not kept";
    client->SendLine("help");
    EXPECT_NE(client->ReadLine().value_or("").find(" select-preset "), std::string::npos);
}

// The server must not go on showing values from an earlier read when the new app mode no longer
// reads them.
TEST_F(ServeTest, StatusForgetsWhatANewAppModeNoLongerReads) {
    Start();
    auto client = Client();
    client->SendLine("status --json");
    const Json before = Json::parse(client->ReadLine().value_or("null"))["record"];
    ASSERT_FALSE(before["inputWindow"][0].is_null()) << "the switcher reads its input window";
    SimState s = sim_.State();
    s.appMode = 4;  // changed at the processor
    // The change bypasses the server, so the second status has to find the new mode by reading it.
    sim_.SetState(s);
    client->SendLine("status --json");
    const Json after = Json::parse(client->ReadLine().value_or("null"))["record"];
    EXPECT_EQ(after["appMode"], 4);
    EXPECT_TRUE(after["inputWindow"][0].is_null()) << "not read again, so no longer shown";
    EXPECT_FALSE(after["outputWindow"][3].is_null());
}

TEST_F(ServeTest, StopEndsAWaitAnswersWhatWaitedAndClosesClientsAndTheLink) {
    Start();
    auto client = Client();
    // Probes sent while connecting have left frames behind, so the wait below counts from this
    // number.
    const size_t before = sim_.ReceivedFrames().size();
    client->Send("vga-auto-adjust\nset-brightness 97\n--json probe\n");
    ASSERT_TRUE(sim_.WaitReceived(before + 2)) << "the busy check and the frame";
    // Stop is called while the first command is in its 60000 ms wait and two more lines are
    // queued. The wait must end early, and each queued line must still get an answer.
    server_->Stop();
    run_.join();
    // With the server gone, TearDown will not stop it or join the thread again.
    server_.reset();
    // The answers were sent before the server went away and are still in the socket, so they can
    // be read now.
    EXPECT_EQ(client->ReadLine(),
              "ok vga-auto-adjust: sent 90 01 17 00 00 00 00 00 00 00 00 00 "
              "90, stopped during the wait of 60000 ms");
    EXPECT_EQ(client->ReadLine(), "error the server is stopping");
    // The queued line asked for JSON, so its refusal comes in that form too.
    EXPECT_EQ(Json::parse(client->ReadLine().value_or("null"))["error"], "the server is stopping");
    EXPECT_EQ(client->ReadLine(), "bye: the server is stopping");
    EXPECT_TRUE(client->ClosedByServer());
    // The link object outlives the server, which lets the test check that it was left disconnected
    // and without a transport.
    EXPECT_EQ(link_.connected, 0);
    EXPECT_FALSE(link_.transport);
    EXPECT_NE(sim_.State().brightness, 97) << "what waited was not run";
}

// The real program: SIGTERM and SIGINT end it cleanly, with exit status 0.
TEST(ServeProgram, SignalsCloseTheClientsAndEndTheServer) {
    Simulator sim;
    const int simPort = sim.ListenTcp();
    for (int signal : {SIGTERM, SIGINT}) {
        int out[2];
        // Close-on-exec keeps both pipe ends out of the child. The copy that dup2 makes on its
        // standard output does not carry the flag, so that one stays open.
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string tcp = "127.0.0.1:" + std::to_string(simPort);
        std::vector<std::string> args = {VUZ460CTL_PATH, "--tcp",    tcp,          "--id", "1",
                                         "serve",        "--listen", "127.0.0.1:0"};
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which must stay unchanged until the spawn;
        // the list ends with a null pointer.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, VUZ460CTL_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its write end, so if the program exits early the read below meets
        // the end of the pipe and does not block for good.
        close(out[1]);
        std::string first;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') first += c;
        close(out[0]);
        ASSERT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
        LineClient client(std::stoi(first.substr(first.rfind(':') + 1)));
        std::optional<std::string> answer;
        for (int i = 0; i < 100 && answer != "ok idle"; ++i) {
            client.SendLine("probe");
            answer = client.ReadLine();
            while (answer && answer->rfind("link ", 0) == 0) answer = client.ReadLine();
        }
        // The signal is sent only once a probe has been answered, so it reaches a server with a
        // client and a live link.
        ASSERT_EQ(answer, "ok idle");
        kill(pid, signal);
        EXPECT_EQ(client.ReadLine(), "bye: the server is stopping");
        EXPECT_TRUE(client.ClosedByServer());
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A process killed by the signal's default action would fail here, which tells a handled
        // signal from an unhandled one.
        EXPECT_TRUE(WIFEXITED(status)) << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
