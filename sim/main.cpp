/*
 * Runs the simulator from the command line: it parses the options, opens the transports asked for,
 * prints where to connect, then sleeps until a termination signal and stops the simulator.
 */
#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <string>

#include "sim_args.h"
#include "simulator.h"

int main(int argc, char** argv) {
    SimArgs args;
    std::string error;
    if (!ParseSimArgs(argc, argv, args, error)) {
        std::fprintf(stderr, "vuz460-sim: %s\n%s", error.c_str(), kSimUsageLine);
        return 1;
    }
    if (args.help) {
        std::fputs(kSimUsage, stdout);
        return 0;
    }
    if (args.version) {
        std::puts("vuz460-sim " VUZ460_VERSION);
        return 0;
    }
    // Block the signals before any thread starts, so only sigwait below sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a peer that has closed would otherwise end the process; ignored, the write fails
    // with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);

    Simulator sim(args.options);
    if (args.tcp) {
        int port = sim.ListenTcp(args.host, args.port);
        if (port < 0) {
            std::fprintf(stderr, "vuz460-sim: cannot listen on %s:%d\n", args.host.c_str(),
                         args.port);
            return 1;
        }
        std::printf("listening on %s:%d\n", args.host.c_str(), port);
    }
    if (args.pty) {
        std::string path = sim.OpenPty();
        if (path.empty()) {
            std::fprintf(stderr, "vuz460-sim: cannot open a pseudo-terminal\n");
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    // Output into a pipe is fully buffered, so without this a program waiting for the address
    // would not see it while sigwait sleeps.
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    sim.Stop();
    return 0;
}
