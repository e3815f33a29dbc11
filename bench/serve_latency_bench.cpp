// Times a command through vuz460ctl serve, from the client's line leaving the client to the
// frame arriving at the simulator, and compares it with a one-shot vuz460ctl run, which
// connects and reads the whole state back before its frame goes out.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ctl.h"
#include "ctl_serve.h"
#include "processor_link.h"
#include "simulator.h"

namespace {

using Steady = std::chrono::steady_clock;

double Ms(Steady::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Returns a blocking loopback socket that the caller closes, or -1 when nothing accepts on the
// port.
int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    // A command is one short line. Without this option the kernel may hold it back while earlier
    // bytes are unacknowledged, and that wait would count as latency.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// The next answer line, skipping the server's link notices.
std::string Answer(int fd, std::string& pending) {
    // `pending` keeps what was received beyond the returned line, so the caller passes the same
    // string for the whole life of a socket. An empty result means 10 s of silence, a closed
    // connection or an error.
    for (;;) {
        size_t end = pending.find('\n');
        if (end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.rfind("link ", 0) != 0) {
                return line;
            }
            // One read can bring several lines, so the buffer is searched again before waiting for
            // more.
            continue;
        }
        pollfd wait{fd, POLLIN, 0};
        char chunk[4096];
        if (poll(&wait, 1, 10000) <= 0) {
            return "";
        }
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return "";
        }
        pending.append(chunk, static_cast<size_t>(n));
    }
}

// Takes its own copy to sort and needs at least one sample. The p95 index is rounded down: 40
// samples give 40 * 95 / 100 = 38, the second largest, while 10 give 9 and 3 give 2, both the
// maximum.
std::string Line(const char* label, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    char text[200];
    std::snprintf(text, sizeof text,
                  "%-44s n=%-3zu min %8.2f  median %8.2f  p95 %8.2f  max %8.2f ms", label,
                  ms.size(), ms.front(), ms[ms.size() / 2],
                  ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back());
    return text;
}

// From sending `command` to the simulator having `frames` more frames.
std::vector<double> Through(int fd, Simulator& sim, const std::string& command, int values,
                            int runs, size_t frames) {
    std::vector<double> ms;
    std::string pending;
    for (int i = 0; i < runs; ++i) {
        // Counted before the send, since the frame may arrive before send() returns.
        const size_t before = sim.ReceivedFrames().size();
        // The argument cycles through 0 to values - 1: with 6 values, ten runs send 0 to 5 and
        // then 0 to 3.
        const std::string line = command + " " + std::to_string(i % values) + "\n";
        const Steady::time_point start = Steady::now();
        send(fd, line.data(), line.size(), MSG_NOSIGNAL);
        // On a timeout the samples so far are returned, so the printed n falls below `runs`.
        if (!sim.WaitReceived(before + frames, 10000)) {
            std::fprintf(stderr, "no frame for %s", line.c_str());
            return ms;
        }
        ms.push_back(Ms(Steady::now() - start));
        // Read after the clock has stopped, so the answer's way back is not timed. Taking it here
        // also keeps each answer with its own command.
        if (Answer(fd, pending).rfind("ok ", 0) != 0) {
            std::fprintf(stderr, "no ok for %s", line.c_str());
        }
    }
    return ms;
}

}  // namespace

int main() {
    Simulator sim;
    const int simPort = sim.ListenTcp();
    ProcessorLink link;
    link.tcp.ipAddress = INADDR_LOOPBACK;
    link.tcp.tcpPort = simPort;
    link.deviceId = 1;
    CtlOptions options;
    // Port 0 lets the system choose a free port; Listen() returns the one to connect to.
    options.listenPort = 0;
    std::ostringstream log;
    CtlServer server(link, options, log);
    const int port = server.Listen();
    std::thread run([&] { server.Run(); });
    const int fd = Connect(port);
    std::string pending;
    std::string answer;
    // Up to 100 probes bring the link up before timing starts, so connecting is not charged to the
    // first command.
    for (int i = 0; i < 100 && answer != "ok idle"; ++i) {
        send(fd, "probe\n", 6, MSG_NOSIGNAL);
        answer = Answer(fd, pending);
    }
    if (answer != "ok idle") {
        std::fprintf(stderr, "the server never reached the simulator\n");
        return 1;
    }

    std::printf("client line -> frame at the processor, real clock, loopback:\n");
    // One frame per command here; the next measurement waits for two, as its command is preceded
    // by a probe.
    std::printf("%s\n", Line("serve: set-brightness N (no probe)",
                             Through(fd, sim, "set-brightness", 101, 40, 1))
                            .c_str());
    std::printf("%s\n", Line("serve: set-image-input --no-wait 0 N (probe)",
                             Through(fd, sim, "set-image-input --no-wait 0", 6, 10, 2))
                            .c_str());
    close(fd);
    // Stop() comes before join(), which returns only once Run() has ended. The one-shot runs then
    // have the simulator to themselves.
    server.Stop();
    run.join();

    std::vector<double> oneShot;
    const std::string at = "127.0.0.1:" + std::to_string(simPort);
    for (int i = 0; i < 3; ++i) {
        const size_t before = sim.ReceivedFrames().size();
        std::vector<std::string> args = {"vuz460ctl", "--tcp",          at,  "--id", "1",
                                         "--no-wait", "set-brightness", "20"};
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, which must stay unchanged until the
        // tool's thread is joined.
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        const Steady::time_point start = Steady::now();
        // The tool runs in its own thread so that the clock can stop when the frame arrives, not
        // when the tool ends.
        std::thread tool([&] { RunCtl(static_cast<int>(argv.size()), argv.data(), out, err); });
        // The command is the last frame: status, picture and the window pair come first.
        sim.WaitReceived(before + 5, 10000);
        oneShot.push_back(Ms(Steady::now() - start));
        tool.join();
    }
    std::printf("%s\n", Line("one-shot vuz460ctl set-brightness", oneShot).c_str());
    return 0;
}
