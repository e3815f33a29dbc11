/*
 * Decides whether the serving threads have caught up: none is working, no listener has a pending
 * connection and no stream has unread bytes. Threads report through one shared count and register
 * their descriptors, all under one mutex. A waiter looks again when notified or after 2 ms.
 */
#include "sim_settle.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>

namespace {

// Bytes can arrive without anyone telling the waiter: it looks again this often.
constexpr auto kRecheck = std::chrono::milliseconds(2);

// Remembers this thread's last report, so a repeated one cannot count the thread twice.
thread_local bool threadWorking = false;

}  // namespace

void SimSettle::WatchListener(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.push_back(fd);
}

void SimSettle::WatchStream(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    streams_.push_back(fd);
}

// Call it before closing the descriptor: the system may give the same number to a new connection,
// whose entry would then be erased.
void SimSettle::Forget(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase(listeners_, fd);
    std::erase(streams_, fd);
    changed_.notify_all();
}

void SimSettle::Working(bool working) {
    if (working == threadWorking) {
        return;
    }
    threadWorking = working;
    std::lock_guard<std::mutex> lock(mutex_);
    working_ += working ? 1 : -1;
    changed_.notify_all();
}

void SimSettle::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

bool SimSettle::SettledLocked() const {
    if (stopping_) {
        return true;
    }
    if (working_ > 0) {
        return false;
    }
    for (int fd : listeners_) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN)) {
            return false;
        }
    }
    // A failed ioctl counts as nothing unread.
    return std::none_of(streams_.begin(), streams_.end(), [](int fd) {
        int unread = 0;
        return ioctl(fd, FIONREAD, &unread) == 0 && unread > 0;
    });
}

bool SimSettle::WaitSettled(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!SettledLocked()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        changed_.wait_until(lock, std::min(deadline, now + kRecheck));
    }
    return true;
}
