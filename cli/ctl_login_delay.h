#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Failed logins of every listener wait their turn here, one after the other, so that guessing
// the token costs the same time however many connections a guesser opens. The delay is kept
// by the program's clock.
class CtlLoginDelay {
public:
    explicit CtlLoginDelay(int delayMs = 1000);
    ~CtlLoginDelay();  // what is still waiting runs at once
    CtlLoginDelay(const CtlLoginDelay&) = delete;
    CtlLoginDelay& operator=(const CtlLoginDelay&) = delete;

    // Runs `then` on the delay's thread once its turn has passed. False, and `then` is
    // dropped, when too many failures already wait: the caller closes at once.
    bool After(std::function<void()> then);
    // The same, blocking the caller until its turn has passed.
    bool Wait();
    // What waits runs at once, and nothing more is taken: for a server that is stopping.
    void Cancel();

private:
    void Loop();

    int delayMs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};
