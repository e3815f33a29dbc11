/*
 * Shares one processor fairly between clients: each has its own queue, and every take picks a
 * client by rank and removes its oldest request. One mutex guards all state, and TakeLocked
 * expects its caller to hold it. Stopping leaves waiting requests in place, so TakeAll can still
 * collect them.
 */
#include "ctl_queue.h"

#include <tuple>

void CtlQueue::Push(CtlJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_[job.client].push_back({++arrivals_, std::move(job)});
    }
    pushed_.notify_one();
}

bool CtlQueue::TakeLocked(CtlJob& job) {
    auto next = waiting_.end();
    std::tuple<uint64_t, uint64_t> nextRank;
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        // A served client ranks by a count of at least 1 and a new one by 0, so new clients go
        // first, ordered by arrival. With ranks (0,9), (0,7) and (3,2), the second wins.
        auto served = lastServed_.find(it->first);
        const std::tuple<uint64_t, uint64_t> rank{served == lastServed_.end() ? 0 : served->second,
                                                  it->second.front().arrival};
        if (next == waiting_.end() || rank < nextRank) {
            next = it;
            nextRank = rank;
        }
    }
    if (next == waiting_.end()) {
        return false;
    }
    lastServed_[next->first] = ++taken_;
    job = std::move(next->second.front().job);
    next->second.pop_front();
    // An emptied queue must go, since the loop above calls front() on each one. The client's
    // lastServed_ entry stays, so it does not count as new when it returns.
    if (next->second.empty()) {
        waiting_.erase(next);
    }
    return true;
}

bool CtlQueue::Take(CtlJob& job, std::chrono::steady_clock::time_point until) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before the deadline, so a waiting request is found even when `until`
    // has passed.
    pushed_.wait_until(lock, until, [&] { return !waiting_.empty() || stopped_; });
    return !stopped_ && TakeLocked(job);
}

void CtlQueue::Forget(uint64_t client) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.erase(client);
    lastServed_.erase(client);
}

void CtlQueue::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    pushed_.notify_all();
}

std::vector<CtlJob> CtlQueue::TakeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<CtlJob> jobs;
    for (CtlJob job; TakeLocked(job);) jobs.push_back(std::move(job));
    return jobs;
}
