// Careless and hostile clients of vuz460ctl serve: browsers, idle connections, a last line
// without its line end.
#include <gtest/gtest.h>

#include "ctl_http_line.h"
#include "serve_fixture.h"

namespace {

// What Chromium sends for fetch("http://127.0.0.1:4460/", {method: "POST", mode: "no-cors",
// body: "set-language zh\n"}) from a page of another site: no preflight, the body as typed.
const std::string kBrowserPost =
    "POST / HTTP/1.1\r\n"
    "Host: 127.0.0.1:4460\r\n"
    "Connection: keep-alive\r\n"
    "Content-Length: 16\r\n"
    "sec-ch-ua-platform: \"Linux\"\r\n"
    "User-Agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36\r\n"
    "sec-ch-ua: \"Not_A Brand\";v=\"8\", \"Chromium\";v=\"120\"\r\n"
    "Content-Type: text/plain;charset=UTF-8\r\n"
    "sec-ch-ua-mobile: ?0\r\n"
    "Accept: */*\r\n"
    "Origin: http://example.com\r\n"
    "Sec-Fetch-Site: cross-site\r\n"
    "Sec-Fetch-Mode: no-cors\r\n"
    "Sec-Fetch-Dest: empty\r\n"
    "Referer: http://example.com/\r\n"
    "Accept-Encoding: gzip, deflate, br\r\n"
    "Accept-Language: en-US,en;q=0.9\r\n"
    "\r\n"
    "set-language zh\n";

// Each request goes out on a fresh connection while a second client stays connected, so the test
// can show both that the sender is cut off and that the server still serves others. Two of the
// cases try to get set-language past the check by other means: headers with no request line, and a
// request that follows a valid command.
TEST_F(ServeTest, AnHttpRequestClosesTheConnectionAndRunsNothingItCarried) {
    Start();
    auto other = Client();
    sim_.ClearReceived();
    // The request line is 15 characters, so find returns 15 and the copy starts at 17, with
    // "Host:". The server then has to recognise HTTP from a header line alone.
    const std::string headersOnly = kBrowserPost.substr(kBrowserPost.find("\r\n") + 2);
    const std::pair<const char*, std::string> requests[] = {
        {"a cross-site POST", kBrowserPost},
        {"its headers without the request line", headersOnly},
        {"a WebSocket",
         "GET /control HTTP/1.1\r\nHost: 127.0.0.1:4460\r\nUpgrade: websocket\r\n"
         "Connection: Upgrade\r\n\r\nset-language zh\n"},
        {"an HTTP/2 preface", std::string("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\nset-language zh\n")},
        {"a preflight", "OPTIONS / HTTP/1.1\r\nHost: 127.0.0.1:4460\r\n\r\n"},
        {"a request after a command", "probe\nPOST / HTTP/1.1\r\nset-language zh\n"},
    };
    for (const auto& [what, bytes] : requests) {
        LineClient browser(port_);
        browser.Send(bytes);
        std::optional<std::string> line = browser.ReadLine();
        // The last case sends probe first, and that command is answered as usual before the next
        // line ends the connection.
        if (line == "ok idle") {
            line = browser.ReadLine();  // the command before the request
        }
        // An empty result could also mean a timeout, so the check after it makes sure that the
        // connection was closed.
        EXPECT_EQ(line, std::nullopt) << what;
        EXPECT_TRUE(browser.ClosedByServer()) << what;
    }
    other->SendLine("status --json");
    // With no answer the text becomes JSON null, which parses; the lookup of "record" then fails
    // the test.
    const Json status = Json::parse(other->ReadLine().value_or("null"));
    EXPECT_EQ(status["record"]["language"], 0);
    EXPECT_EQ(sim_.State().language, 0);
    // Frames with 0xFE in the third byte come from probes and status reads, so finding nothing
    // else shows that no set command went out.
    for (const auto& frame : sim_.ReceivedFrames()) EXPECT_EQ(frame[2], 0xFE);
}

// The table goes straight to the classifier, with no server. It includes an unknown method with a
// version, a method with no version, and a --tcp command whose colon must not make it a header.
TEST(ServeHttpLine, RequestAndHeaderLinesAreToldFromCommands) {
    const std::pair<const char*, bool> cases[] = {
        {"GET / HTTP/1.1", true},
        {"POST /api HTTP/1.0", true},
        {"OPTIONS * HTTP/1.1", true},
        {"PRI * HTTP/2.0", true},
        {"CONNECT 127.0.0.1:4460 HTTP/1.1", true},
        {"HEAD /", true},
        {"Host: 127.0.0.1:4460", true},
        {"Origin: http://example.com", true},
        {"content-type:text/plain", true},
        {"sec-ch-ua: \"Chromium\";v=\"120\"", true},
        {"frobnicate / HTTP/1.1", true},
        {"status", false},
        {"status --json --all", false},
        {"select-input hdmi", false},
        {"read 0 0", false},
        {"--tcp 10.0.0.1:4001 status", false},
        {"set-layer-border 0 1 255 0 0 4", false},
        {"get", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& [line, http] : cases) EXPECT_EQ(LooksLikeHttp(line), http) << line;
}

TEST_F(ServeTest, AClientThatSendsNoLineIsClosedButAWatcherStays) {
    CtlServeLimits limits;
    limits.idleTimeout = std::chrono::seconds(1);
    Start({}, limits);
    auto watcher = Client();
    watcher->SendLine("watch");
    ASSERT_EQ(watcher->ReadLine(), "ok watching");
    // Reads off the record that follows "ok watching", so that the next line is the answer to
    // unwatch.
    watcher->ReadLine();
    LineClient silent(port_);
    EXPECT_EQ(silent.ReadLine(), "error no line for 1 s; closing");
    EXPECT_TRUE(silent.ClosedByServer());
    watcher->SendLine("unwatch");
    EXPECT_EQ(watcher->ReadLine(), "ok not watching") << "idle as long, but watching";
}

// As `printf 'set-brightness 33' | nc -N HOST PORT` sends it.
TEST_F(ServeTest, ALastLineEndedByClosingIsRun) {
    Start();
    auto client = Client();
    // The second command has no "\n", so only the end of the sending side marks where it stops.
    client->Send("probe\nset-brightness 33");
    client->ShutdownSending();
    EXPECT_EQ(client->ReadLine(), "ok idle");
    // 33 is 0x21, the fifth byte of the frame.
    EXPECT_EQ(client->ReadLine(),
              "ok set-brightness 33: sent 90 01 08 00 21 00 00 00 00 00 00 00 90");
    EXPECT_TRUE(client->ClosedByServer());
    EXPECT_EQ(sim_.State().brightness, 33);
}

}  // namespace
