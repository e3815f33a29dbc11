/*
 * Runs a CtlServer in-process on its own thread, talks to it through real loopback sockets, and
 * checks the replies, the event stream, the log and the state of a simulated processor behind it.
 * A fixture test calls Start, which returns once the link is usable; StopAndLog or TearDown then
 * stops the server and joins the thread. The refusals, token files and bind addresses are tables
 * fed to parameterised tests. Token, option and bind checks call their functions directly, without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ctl_serve.h"
#include "ctl_token.h"
#include "fake_clock.h"
#include "http_client.h"
#include "line_client.h"
#include "processor_link.h"
#include "simulator.h"

namespace {

using Json = nlohmann::ordered_json;

const std::string kToken = "0123456789abcdef0123456789abcdef";

// vuz460ctl serve with --http and the line protocol in-process against the simulator, under
// a fake clock; the token is set unless a test clears it.
class HttpTest : public testing::Test {
public:
    // Starts just the simulator. Each test calls Start itself, so that it can choose the token and
    // the limits first.
    void SetUp() override {
        simPort_ = sim_.ListenTcp();
        ASSERT_GT(simPort_, 0);
    }

    // The order matters: the server needs the simulator's port, the real port numbers are read
    // back after Listen because port 0 was asked for, and host_ must be set before WaitForLink,
    // whose requests carry it in their Host line.
    void Start(std::string token = kToken, CtlHttpLimits limits = {}) {
        link_.transportKind = TransportKind::kTcp;
        link_.tcp.ipAddress = INADDR_LOOPBACK;
        link_.tcp.tcpPort = simPort_;
        link_.deviceId = 1;
        CtlOptions options;
        options.listenPort = 0;
        options.httpPort = 0;
        options.httpHosts = {"stage.local"};
        CtlServeAccess access;
        access.token = token;
        access.http = limits;
        server_ = std::make_unique<CtlServer>(link_, options, log_, CtlDevice::Settings{},
                                              CtlServeLimits{}, access);
        linePort_ = server_->Listen();
        ASSERT_GT(linePort_, 0);
        port_ = server_->HttpPort();
        ASSERT_GT(port_, 0);
        host_ = "127.0.0.1:" + std::to_string(port_);
        run_ = std::thread([this] { server_->Run(); });
        WaitForLink();
    }

    void TearDown() override {
        // server_ is null if the test never called Start or has already gone through StopAndLog.
        // Otherwise the thread has to be joined here, since destroying a joinable std::thread ends
        // the program.
        if (server_) {
            server_->Stop();
            run_.join();
        }
    }

    // `extra` is zero or more whole header lines, each with its own CRLF, because the blank line
    // that ends the head follows it directly.
    std::string Get(const std::string& path, const std::string& extra = "") const {
        return "GET " + path + " HTTP/1.1\r\nHost: " + host_ + "\r\n" + extra + "\r\n";
    }
    std::string Post(const std::string& path, const std::string& body,
                     const std::string& extra = "") const {
        return "POST " + path + " HTTP/1.1\r\nHost: " + host_ +
               "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nContent-Type: application/json\r\n" + extra + "\r\n" + body;
    }
    std::string Bearer() const { return "Authorization: Bearer " + kToken + "\r\n"; }

    // Opens a new connection for the one request and closes it on return, so nothing carries over
    // between calls except what the server keeps itself.
    HttpClient::Reply Ask(const std::string& request, const char* from = "127.0.0.1") {
        HttpClient client(port_, from);
        return client.Exchange(request);
    }

    void WaitForLink() {
        for (int i = 0; i < 200; ++i) {
            const HttpClient::Reply reply = Ask(Get("/api/status", Bearer()));
            // Up, and the version read that follows a link-up done, so that the tests see
            // only the exchanges they make.
            if (reply.status == 200 && Json::parse(reply.body)["link"]["up"] == true &&
                Json::parse(reply.body)["version"].is_number()) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        FAIL() << "the link never came up";
    }

    // The log is written on the server's I/O thread: it is read once the server has stopped.
    std::string StopAndLog() {
        server_->Stop();
        run_.join();
        // A null server_ keeps TearDown from stopping and joining a second time.
        server_.reset();
        return log_.str();
    }

    // Members are destroyed in reverse order, so server_ goes before the log, the link, the
    // simulator and the clock declared ahead of it.
    ScopedFakeClock clock_{20};
    Simulator sim_;
    int simPort_ = -1;
    ProcessorLink link_;
    std::ostringstream log_;
    std::unique_ptr<CtlServer> server_;
    std::thread run_;
    int port_ = -1;
    int linePort_ = -1;
    // Address and port as the Host line has them; the tests also build a matching Origin from it.
    std::string host_;
};

// --- Refusals: each one answered, nothing sent to the processor ---------------------------

struct RefusalCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // A function rather than a finished string: the table is built before any test runs, while the
    // port and host_ are known only after Start.
    std::function<std::string(const HttpTest&)> request;
    int status;
};

// HttpTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class HttpRefusal : public HttpTest, public testing::WithParamInterface<RefusalCase> {};

// Apart from the rows about credentials, each request carries the right bearer token, so that its
// status comes from the one thing wrong with it.
const RefusalCase kRefusals[] = {
    {"NoToken", [](const HttpTest& t) { return t.Get("/api/status"); }, 401},
    {"NoTokenForACommand",
     [](const HttpTest& t) { return t.Post("/api/command", R"({"command":"select-input sdi"})"); },
     401},
    {"ThePageWithoutLoginGoesToTheLogin", [](const HttpTest& t) { return t.Get("/"); }, 303},
    {"WrongBearer",
     [](const HttpTest& t) {
         // As long as kToken, so the length cannot be what gives it away.
         return t.Post("/api/command", R"({"command":"select-input sdi"})",
                       "Authorization: Bearer " + std::string(32, 'x') + "\r\n");
     },
     401},
    {"WrongSessionCookie",
     [](const HttpTest& t) { return t.Get("/api/status", "Cookie: vuz460session=abc\r\n"); }, 401},
    {"ForeignHost",
     [](const HttpTest& t) {
         return "GET /api/status HTTP/1.1\r\nHost: evil.example:" + std::to_string(t.port_) +
                "\r\n" + t.Bearer() + "\r\n";
     },
     421},
    {"NoHost",
     [](const HttpTest& t) { return "GET /api/status HTTP/1.1\r\n" + t.Bearer() + "\r\n"; }, 421},
    {"ForeignOrigin",
     [](const HttpTest& t) {
         return t.Post("/api/command", R"({"command":"select-input sdi"})",
                       t.Bearer() + "Origin: http://evil.example\r\n");
     },
     403},
    {"OriginOfAnotherPort",
     [](const HttpTest& t) {
         // The right address with another port is still another origin.
         return t.Post("/api/command", R"({"command":"select-input sdi"})",
                       t.Bearer() + "Origin: http://127.0.0.1:1\r\n");
     },
     403},
    {"OversizedBody",
     [](const HttpTest& t) {
         // Well-formed JSON with a valid command, so the 8000 bytes of padding are the sole reason
         // to refuse it.
         return t.Post("/api/command",
                       R"({"command":"select-input sdi","pad":")" + std::string(8000, 'a') + "\"}",
                       t.Bearer());
     },
     413},
    {"OversizedHeaders",
     [](const HttpTest& t) {
         // Twelve lines of about 1010 bytes each bring the head to more than 12000 bytes.
         std::string extra = t.Bearer();
         for (int i = 0; i < 12; ++i)
             extra += "X-Pad" + std::to_string(i) + ": " + std::string(1000, 'p') + "\r\n";
         return t.Get("/api/status", extra);
     },
     431},
    {"NotJson",
     [](const HttpTest& t) { return t.Post("/api/command", "select-input sdi", t.Bearer()); }, 400},
    {"NotPrintable",
     [](const HttpTest& t) {
         return t.Post("/api/command", R"({"command":"select-input sdi\u001b[2J"})", t.Bearer());
     },
     400},
    {"UnknownCommand",
     [](const HttpTest& t) {
         return t.Post("/api/command", R"({"command":"select-input nowhere"})", t.Bearer());
     },
     400},
    // The event stream carries the record and the link; a subscription line has no answer here.
    {"Watch",
     [](const HttpTest& t) { return t.Post("/api/command", R"({"command":"watch"})", t.Bearer()); },
     400},
    {"Notices",
     [](const HttpTest& t) {
         return t.Post("/api/command", R"({"command":"notices on"})", t.Bearer());
     },
     400},
};

TEST_P(HttpRefusal, IsAnsweredAndNothingReachesTheProcessor) {
    Start();
    // Drops the frames of the link-up, so that the loop below sees just what came after this
    // point.
    sim_.ClearReceived();
    const HttpClient::Reply reply = Ask(GetParam().request(*this));
    EXPECT_EQ(reply.status, GetParam().status) << reply.body;
    // Without this header a browser does not let a page from another origin read the reply.
    EXPECT_EQ(reply.headers.count("access-control-allow-origin"), 0u);
    for (const auto& frame : sim_.ReceivedFrames()) {
        EXPECT_EQ(frame[2], 0xFE) << "no command frame, only the read-back's requests";
    }
    // Window 0 starts on input 1, and "select-input sdi" would have made it 0.
    EXPECT_EQ(sim_.State().windowInput[0], 1);
}

INSTANTIATE_TEST_SUITE_P(Http, HttpRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Logging in ------------------------------------------------------------------------

TEST_F(HttpTest, AFailedLoginIsDelayedAndLoggedWithThePeer) {
    Start();
    // Forgets what the clock recorded during Start, so that the count below begins with the login.
    clock_.clock.Clear();
    const HttpClient::Reply reply =
        Ask("POST /login HTTP/1.1\r\nHost: " + host_ +
            "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 11\r\n\r\n"
            "token=guess");
    // A successful login answers 303 as well; the location and the missing cookie tell the two
    // apart.
    EXPECT_EQ(reply.status, 303);
    EXPECT_EQ(reply.headers.at("location"), "/login#failed");
    EXPECT_EQ(reply.headers.count("set-cookie"), 0u);
    EXPECT_EQ(clock_.clock.Count(1000), 1) << "the failed-login delay";
    // Has to come last, since it stops the server.
    EXPECT_NE(StopAndLog().find("vuz460ctl serve: failed login from 127.0.0.1"), std::string::npos)
        << log_.str();
}

TEST_F(HttpTest, ALoginSetsAStrictHttpOnlyCookieThatLetsThePageIn) {
    Start();
    const std::string body = "token=" + kToken;
    const HttpClient::Reply login =
        Ask("POST /login HTTP/1.1\r\nHost: " + host_ + "\r\nOrigin: http://" + host_ +
            "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body);
    ASSERT_EQ(login.status, 303);
    EXPECT_EQ(login.headers.at("location"), "/");
    const std::string cookie = login.headers.at("set-cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    EXPECT_EQ(cookie.find(kToken), std::string::npos) << "the cookie is not the token";
    // Keeps the name=value pair before the first ';', which is the part a browser sends back; the
    // attributes after it are for the browser itself.
    const std::string session = cookie.substr(0, cookie.find(';'));
    const HttpClient::Reply page = Ask(Get("/", "Cookie: " + session + "\r\n"));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("/page.js"), std::string::npos);
    const std::string policy = page.headers.at("content-security-policy");
    EXPECT_NE(policy.find("default-src 'self'"), std::string::npos);
    EXPECT_EQ(policy.find("*"), std::string::npos);
    // Each Ask is a new connection, so the login hangs on the cookie and not on the connection
    // that made it.
    EXPECT_EQ(Ask(Get("/api/status", "Cookie: " + session + "\r\n")).status, 200);
}

TEST_F(HttpTest, NamesGivenWithHttpHostAreAcceptedAsHost) {
    Start();
    // Start configures "stage.local"; the capitals here show that the name is compared without
    // regard to case.
    EXPECT_EQ(Ask("GET /api/status HTTP/1.1\r\nHost: STAGE.local:" + std::to_string(port_) +
                  "\r\n" + Bearer() + "\r\n")
                  .status,
              200);
    // localhost is accepted although Start does not list it in httpHosts.
    EXPECT_EQ(Ask("GET /api/status HTTP/1.1\r\nHost: localhost:" + std::to_string(port_) + "\r\n" +
                  Bearer() + "\r\n")
                  .status,
              200);
}

TEST_F(HttpTest, WithoutATokenLoopbackNeedsNoLogin) {
    // With an empty token, the same two requests that kRefusals expects to end in 401 and 303 are
    // served.
    Start("");
    EXPECT_EQ(Ask(Get("/api/status")).status, 200);
    EXPECT_EQ(Ask(Get("/")).status, 200);
}

// --- Commands and events ---------------------------------------------------------------

TEST_F(HttpTest, ACommandGoesThroughTheQueueAndItsWaitIsAnnounced) {
    Start();
    // The stream is opened, and its first event read, before the command is posted, so that no
    // event of the command can be missed.
    HttpClient events(port_);
    events.Send(Get("/api/events", Bearer()));
    // A blank line ends an event in an event stream, so "\n\n" reads up to the end of the first
    // one.
    const HttpClient::Reply stream = events.Read(10000, "\n\n");
    ASSERT_EQ(stream.status, 200);
    EXPECT_EQ(stream.headers.at("content-type"), "text/event-stream");
    EXPECT_NE(stream.body.find("event: state"), std::string::npos);

    clock_.clock.Clear();
    const HttpClient::Reply reply =
        Ask(Post("/api/command", R"({"command":"select-input sdi","ref":"r1"})",
                 Bearer() + "Origin: http://" + host_ + "\r\n"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    const Json answer = Json::parse(reply.body);
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["frame"], "90 01 01 00 00 00 00 00 00 00 00 00 90");
    EXPECT_EQ(answer["waitMs"], 5000);
    // Checked without waiting: the reply arrives after the simulator has taken the command, and
    // window 0 has gone from 1 to 0.
    EXPECT_EQ(sim_.State().windowInput[0], 0);

    // The text returned runs from the last read up to this match, so it also holds the earlier
    // "queued" event that the next check looks for.
    const std::string waiting = events.ReadMore("\"waiting\",\"waitMs\":5000}\n\n");
    EXPECT_NE(waiting.find(R"("ref":"r1","command":"select-input sdi","state":"queued")"),
              std::string::npos)
        << waiting;
    const std::string record = events.ReadMore("\n\n", 10000);
    std::string rest = record;
    // Other events may come before the record, so whole events are gathered until it shows up.
    // ReadMore returns an empty string after 10 s without one, which ends the test instead of
    // looping on.
    while (rest.find("event: record") == std::string::npos) {
        const std::string more = events.ReadMore("\n\n");
        ASSERT_FALSE(more.empty()) << "no record event after the read-back";
        rest += more;
    }
    EXPECT_NE(rest.find(R"("windowInput":[0,1,)"), std::string::npos) << rest;
}

TEST_F(HttpTest, ABusyProcessorIsAConflictInWords) {
    Start();
    // Set after Start, so that the link comes up against a simulator that is not yet busy. The
    // first command is still accepted; the second meets the busy time of 600000 ms that follows
    // it.
    SimOptions busy = sim_.Options();
    busy.busyMs = 600000;
    sim_.SetOptions(busy);
    ASSERT_EQ(Ask(Post("/api/command", R"({"command":"select-input sdi"})", Bearer())).status, 200);
    const HttpClient::Reply reply =
        Ask(Post("/api/command", R"({"command":"select-input dvi"})", Bearer()));
    EXPECT_EQ(reply.status, 409);
    const Json answer = Json::parse(reply.body);
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("Device working"), std::string::npos);
    // Still the 0 of the first command; dvi would have made it 2.
    EXPECT_EQ(sim_.State().windowInput[0], 0);
}

TEST_F(HttpTest, ALineClientsChangeReachesTheEventStream) {
    Start();
    HttpClient events(port_);
    events.Send(Get("/api/events", Bearer()));
    // Reading the first event makes sure the stream is running before the line client changes
    // anything.
    ASSERT_EQ(events.Read(10000, "\n\n").status, 200);
    LineClient line(linePort_);
    line.SendLine("auth " + kToken);
    EXPECT_EQ(line.ReadLine(), "ok authenticated");
    line.SendLine("select-input dvi");
    EXPECT_EQ(line.ReadLineStartingWith("ok select-input dvi").empty(), false);
    std::string seen;
    // 2 is the input that dvi selects for window 0, and the 1 after it is the next window, left
    // alone.
    while (seen.find(R"("windowInput":[2,1,)") == std::string::npos) {
        const std::string more = events.ReadMore("\n\n");
        ASSERT_FALSE(more.empty()) << "the change never reached the stream: " << seen;
        seen += more;
    }
}

// --- One client cannot starve the others -----------------------------------------------

TEST_F(HttpTest, AFloodFromOnePeerIsRefusedWhileAnotherIsServed) {
    CtlHttpLimits limits;
    limits.requestsPerSecond = 1;
    limits.burst = 5;
    Start(kToken, limits);
    HttpClient flood(port_, "127.0.0.2");
    int refused = 0;
    for (int i = 0; i < 20 && refused == 0; ++i) {
        flood.Send(Get("/api/status", Bearer()));
        // The loop ends at the first 429, so `refused` is either 0 or 1.
        refused += flood.Read().status == 429 ? 1 : 0;
    }
    EXPECT_EQ(refused, 1) << "the flood hit the rate limit";
    EXPECT_EQ(Ask(Get("/api/status", Bearer()), "127.0.0.3").status, 200);
}

TEST_F(HttpTest, ConnectionsBeyondAPeersShareAreRefusedWhileAnotherIsServed) {
    CtlHttpLimits limits;
    limits.connectionsPerPeer = 3;
    Start(kToken, limits);
    // Keeps the connections open until the test ends. They are held by pointer because HttpClient
    // can be neither copied nor moved.
    std::vector<std::unique_ptr<HttpClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<HttpClient>(port_, "127.0.0.2"));
        held.back()->Send(Get("/api/status", Bearer()));
        // Waiting for the reply proves that the server has taken the connection, so the fourth one
        // below is certain to exceed the share of 3.
        ASSERT_EQ(held.back()->Read().status, 200) << "kept alive";
    }
    EXPECT_EQ(Ask(Get("/api/status", Bearer()), "127.0.0.2").status, 503);
    EXPECT_EQ(Ask(Get("/api/status", Bearer()), "127.0.0.3").status, 200);
}

TEST_F(HttpTest, ASlowRequestDoesNotHoldOthersUp) {
    Start();
    HttpClient slow(port_, "127.0.0.2");
    // The head breaks off inside the Host line, and the connection stays open while the other peer
    // is served.
    slow.Send("GET /api/status HTTP/1.1\r\nHost: ");
    EXPECT_EQ(Ask(Get("/api/status", Bearer()), "127.0.0.3").status, 200);
}

// --- The line protocol's token ---------------------------------------------------------

TEST_F(HttpTest, TheLineProtocolWantsAuthFirst) {
    Start();
    {
        LineClient wrong(linePort_);
        wrong.SendLine("select-input sdi");
        EXPECT_EQ(wrong.ReadLine(), "error the first line must be auth TOKEN; closing");
        EXPECT_TRUE(wrong.ClosedByServer());
    }
    {
        LineClient guess(linePort_);
        // A wrong token of the right length gets the same words as no auth at all, so the answer
        // does not tell a guesser which it was.
        guess.SendLine("auth " + std::string(32, '0'));
        EXPECT_EQ(guess.ReadLine(), "error the first line must be auth TOKEN; closing");
    }
    EXPECT_EQ(sim_.State().windowInput[0], 1) << "nothing sent";
    LineClient right(linePort_);
    right.SendLine("auth " + kToken);
    EXPECT_EQ(right.ReadLine(), "ok authenticated");
    right.SendLine("probe");
    EXPECT_EQ(right.ReadLine(), "ok idle");
    // The colon after the address shows that the line protocol's entry goes on beyond it, unlike
    // the text checked for an HTTP login.
    EXPECT_NE(StopAndLog().find("failed login from 127.0.0.1:"), std::string::npos);
}

TEST(CtlHttpOption, APortAloneIsOnLoopback) {
    for (const char* value : {"8460", ":8460", "127.0.0.1:8460"}) {
        CtlOptions o;
        std::string error;
        ASSERT_TRUE(ParseCtlWords({"serve", "--http", value}, false, o, error)) << error;
        EXPECT_EQ(o.httpAddress, 0x7F000001u) << value;
        EXPECT_EQ(o.httpPort, 8460) << value;
    }
    CtlOptions o;
    std::string error;
    ASSERT_TRUE(ParseCtlWords({"serve", "--http", "0.0.0.0:0"}, false, o, error));
    EXPECT_EQ(o.httpAddress, 0u);
    EXPECT_EQ(o.httpPort, 0);
}

// --- Tokens ----------------------------------------------------------------------------

TEST(CtlToken, ComparisonAndFreshTokens) {
    EXPECT_TRUE(CtlTokenMatches(kToken, kToken));
    // One character too many and one too few: neither a matching start nor a shortened token is
    // enough.
    EXPECT_FALSE(CtlTokenMatches(kToken + "x", kToken));
    EXPECT_FALSE(CtlTokenMatches(kToken.substr(0, 31), kToken));
    // Two empty strings do not match, so an unset token cannot be met by sending nothing.
    EXPECT_FALSE(CtlTokenMatches("", ""));
    const std::string a = NewCtlToken();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, NewCtlToken());
}

struct TokenFileCase {
    const char* name;
    std::string text;
    mode_t mode;
    bool accepted;
};

class CtlTokenFile : public testing::TestWithParam<TokenFileCase> {};

// Uses kToken, which is safe because objects in one source file are initialised from top to
// bottom. A read bit for the group or for others is enough to refuse a file, and the final newline
// is optional. "TwoWords" has 33 characters, more than kToken's 32, so it fails for its space and
// not for its length.
const TokenFileCase kTokenFiles[] = {
    {"OwnerOnly", kToken + "\n", 0600, true},
    {"ReadOnlyOwner", kToken, 0400, true},
    {"GroupMayRead", kToken + "\n", 0640, false},
    {"OthersMayRead", kToken + "\n", 0604, false},
    {"TooShort", "short\n", 0600, false},
    {"TwoWords", "0123456789abcdef 0123456789abcdef\n", 0600, false},
    {"Empty", "", 0600, false},
};

TEST_P(CtlTokenFile, OnlyAPrivateFileWithOneLongWordIsTaken) {
    // The process id and the case name keep test runs side by side from using the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vuz460-token-" + std::to_string(getpid()) + GetParam().name))
                                 .string();
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // it is read back.
    std::ofstream(path) << GetParam().text;
    // Sets the exact mode, whatever the umask made of it. It follows the write because a file with
    // mode 0400 could not be opened for writing by an ordinary user.
    chmod(path.c_str(), GetParam().mode);
    std::string token, error;
    EXPECT_EQ(ReadCtlTokenFile(path, token, error), GetParam().accepted) << error;
    if (GetParam().accepted) {
        // Equal to kToken even where the file ends in a newline, so the newline is not part of the
        // token.
        EXPECT_EQ(token, kToken);
    } else {
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Files, CtlTokenFile, testing::ValuesIn(kTokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

struct BindCase {
    const char* name;
    bool http;
    // In host byte order, as in CtlOptions; 0 stands for all addresses.
    uint32_t address;
};

class CtlServeBind : public testing::TestWithParam<BindCase> {};

const BindCase kBinds[] = {
    {"LineProtocolOnAllAddresses", false, 0},
    {"HttpOnAllAddresses", true, 0},
    {"HttpOnAShowNetworkAddress", true, 0xC0A80064},
};

// No token is configured, so ServeCtl has to return 1 instead of serving. It runs on the test's
// own thread, and the checks below depend on that return. The message must name both options that
// lead out of the refusal, and it goes to `err` while `out` stays empty.
TEST_P(CtlServeBind, BeyondLoopbackWithoutATokenIsRefusedWithTheWayOut) {
    ProcessorLink link;
    link.deviceId = 1;
    CtlOptions options;
    if (GetParam().http) {
        options.httpAddress = GetParam().address;
        options.httpPort = 0;
    } else {
        options.listenAddress = GetParam().address;
        options.listenPort = 0;
    }
    std::ostringstream out, err;
    EXPECT_EQ(ServeCtl(link, options, out, err), 1);
    EXPECT_NE(err.str().find("--token-file FILE"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("--new-token"), std::string::npos);
    EXPECT_EQ(out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Binds, CtlServeBind, testing::ValuesIn(kBinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
