#pragma once

#include <atomic>
#include <functional>
#include <ostream>
#include <string>

// How a command's catalogue wait is kept.
struct CtlPacing {
    // A terminal to count down on ("waiting 5 s for the processor …"), or none.
    std::ostream* countdown = nullptr;
    // Set when the tool must stop: the rest of a wait is then given up.
    const std::atomic<bool>* stopping = nullptr;
    // Told the length of a wait as it begins.
    std::function<void(int ms)> waiting;
    // Asks the operator a yes/no question (restore, --all-memories); none when nobody can
    // answer, as on the control port or without a terminal.
    std::function<bool(const std::string& question)> confirm;
};

// Sleeps `ms` through the clock: in one piece when nobody watches, in steps of at most a
// second while counting down or while a stop may come. False when stopped early.
bool KeepWait(int ms, const CtlPacing& pacing);
