#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

// Whether a simulator has done all it was asked so far: every byte sent to it read, every
// connection waiting in its listen queue taken, and every reply it owes written, leaving aside
// the replies it holds back on purpose (a delay, a pause between pieces, a client that does not
// read). Tests wait for this instead of hoping that a few milliseconds are enough.
class SimSettle {
public:
    // A listening socket: settled while no connection waits to be accepted.
    void WatchListener(int fd);
    // A connection or a pseudo-terminal's master: settled while nothing waits to be read.
    void WatchStream(int fd);
    void Forget(int fd);

    // The calling thread works on input (true) or waits on purpose (false); each serving
    // thread starts out waiting.
    void Working(bool working);

    // Once stopping, waits end at once.
    void Stop();
    // False when `timeoutMs` of real time passed first.
    bool WaitSettled(int timeoutMs);

private:
    bool SettledLocked() const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> listeners_;
    std::vector<int> streams_;
    int working_ = 0;
    bool stopping_ = false;
};
