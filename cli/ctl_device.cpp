/*
 * Runs the thread that owns the processor link for a server. Submit and Forget only touch the
 * queue; Loop takes jobs from it, and Handle runs each one and sends its answer through the events
 * object. Between jobs, Loop looks for a lost transport, polls when asked to, and reconnects with
 * a growing pause. Connection state, back-off and the last published record belong to that thread,
 * so they need no lock.
 */
#include "ctl_device.h"

#include <algorithm>

#include "clock.h"
#include "connect.h"
#include "ctl_client_line.h"
#include "ctl_connect.h"
#include "ctl_status.h"
#include "processor_link.h"
#include "readback.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// While the link is down the thread sleeps in steps this long, answering clients between.
constexpr int kBackOffStepMs = 100;
// How often an idle link is checked for a peer that went away.
constexpr auto kIdleCheck = std::chrono::milliseconds(250);

}  // namespace

// Link and events are kept by reference, so both must outlive this object.
CtlDevice::CtlDevice(ProcessorLink& link, Settings settings, CtlDeviceEvents& events)
    : link_(link), settings_(settings), events_(events) {}

// Destroying a std::thread that is still joinable ends the program, so the join must come first.
CtlDevice::~CtlDevice() {
    Stop();
}

void CtlDevice::Start() {
    // Set before the thread exists: set afterwards, it could overwrite the false that Loop stores
    // when it ends early.
    running_ = true;
    thread_ = std::thread([this] { Loop(); });
}

void CtlDevice::Submit(uint64_t client, uint64_t ticket, CtlRequest request) {
    queue_.Push({client, ticket, std::move(request)});
}

void CtlDevice::Forget(uint64_t client) {
    queue_.Forget(client);
}

void CtlDevice::Stop() {
    // The flag goes up before the queue is stopped, so a Take that returns empty-handed finds it
    // set and Loop breaks out. Event callbacks run on the device thread and must not call Stop, as
    // a thread cannot join itself.
    stopping_ = true;
    queue_.Stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CtlDevice::Loop() {
    reported_ = std::make_unique<CtlReported>();
    // Differs from every ConnectCtl message, so the first failure is reported.
    downReason_ = "not connected yet";
    TryConnect();
    while (!stopping_) {
        CtlJob job;
        if (!link_.connected) {
            // A deadline of now keeps the thread from lingering in the queue; jobs taken while the
            // link is down are refused by Handle.
            if (queue_.Take(job, SteadyClock::now())) {
                Handle(job);
            } else if (stopping_) {
                break;
            } else if (waitedMs_ >= backOffMs_) {
                TryConnect();
            } else {
                SleepMs(kBackOffStepMs);
                // Only these sleeps count towards the back-off: a pause of 1000 ms takes ten steps
                // of 100.
                waitedMs_ += kBackOffStepMs;
            }
            continue;
        }
        SteadyClock::time_point until = SteadyClock::now() + kIdleCheck;
        if (settings_.pollSeconds > 0) {
            // Wakes for whichever comes first, the idle check or the poll.
            until = std::min(until, nextPoll_);
        }
        if (queue_.Take(job, until)) {
            Handle(job);
        } else if (stopping_) {
            break;
        } else if (TransportLost(link_)) {
            LinkDown("the processor's end of the link closed");
        } else if (settings_.pollSeconds > 0 && SteadyClock::now() >= nextPoll_) {
            Poll();
        }
    }
    // Requests still queued are answered before the link closes, and running_ drops last, when the
    // thread has finished with its state.
    RefuseWaiting();
    link_.connected = 0;
    CloseTransport(link_);
    reported_.reset();
    running_ = false;
}

void CtlDevice::RefuseWaiting() {
    for (const CtlJob& job : queue_.TakeAll()) {
        events_.Answer(job.client, job.ticket,
                       CtlAnswerText(job.request, CtlFailure(job.request, kCtlLinkFailed,
                                                             "the server is stopping")));
    }
}

void CtlDevice::Handle(const CtlJob& job) {
    const CtlRequest& request = job.request;
    if (!link_.connected) {
        events_.Answer(
            job.client, job.ticket,
            CtlAnswerText(request, CtlFailure(request, kCtlLinkFailed,
                                              "no link: " + downReason_ + "; reconnecting")));
        return;
    }
    CtlPacing pacing;
    // Hands the stop flag to the request, so that a long wait can be given up.
    pacing.stopping = &stopping_;
    pacing.waiting = [&](int ms) { events_.Waiting(job.client, job.ticket, ms); };
    const CtlOutcome outcome = RunCtlRequest(link_, *reported_, request, pacing, true);
    events_.Answer(job.client, job.ticket, CtlAnswerText(request, outcome));
    // Checked after the answer has gone out, so the client hears its own result before the notice
    // about the link.
    if (reported_->WriteFailed() || TransportLost(link_)) {
        LinkDown("the link dropped");
        return;
    }
    // A failed read leaves fields unread or half read: the record goes out again only once a
    // read has succeeded.
    if (!outcome.failed) {
        PublishRecord();
    }
    // Each completed request pushes the poll back, so polling happens only after a quiet spell.
    nextPoll_ = SteadyClock::now() + std::chrono::seconds(settings_.pollSeconds);
}

void CtlDevice::TryConnect() {
    const std::string failure = ConnectCtl(link_, *reported_);
    if (failure.empty()) {
        backOffMs_ = 0;
        waitedMs_ = 0;
        downReason_.clear();
        events_.LinkChanged(true, "link up: " + LinkWhere(link_));
        // Forgetting the last text makes the record go out after a reconnect even if nothing in it
        // changed.
        lastRecord_.clear();
        PublishRecord();
        nextPoll_ = SteadyClock::now() + std::chrono::seconds(settings_.pollSeconds);
        return;
    }
    // With the default settings the pauses run 1000, 2000, 4000, 8000, 16000 and then 30000 ms, as
    // 32000 is cut to the limit.
    backOffMs_ = backOffMs_ == 0 ? settings_.firstBackOffMs
                                 : std::min(backOffMs_ * 2, settings_.longestBackOffMs);
    waitedMs_ = 0;
    // Said once per reason, not at every attempt.
    if (failure != downReason_) {
        events_.LinkChanged(false, "link down: " + failure + "; reconnecting");
    }
    downReason_ = failure;
}

void CtlDevice::LinkDown(const std::string& reason) {
    link_.connected = 0;
    CloseTransport(link_);
    downReason_ = reason;
    events_.LinkChanged(false, "link down: " + reason + "; reconnecting");
    // The first attempt follows at once: a processor that restarted is usually back.
    backOffMs_ = 0;
    waitedMs_ = 0;
}

void CtlDevice::PublishRecord() {
    // Nothing read yet (or everything forgotten before a read that failed): no record to tell.
    if (!reported_->Known().status) {
        return;
    }
    // An ordered object keeps "event" first, and the same record gives the same text, which the
    // comparison below relies on.
    nlohmann::ordered_json line;
    line["event"] = "record";
    line["record"] = StatusJson(link_, reported_->Known());
    std::string text = line.dump();
    if (text != lastRecord_) {
        lastRecord_ = text;
        events_.RecordChanged(text);
    }
}

void CtlDevice::Poll() {
    nextPoll_ = SteadyClock::now() + std::chrono::seconds(settings_.pollSeconds);
    // Old fields are forgotten first, so the record cannot pass off earlier values as newly read.
    reported_->ForgetFields();
    if (!FullReadback(link_)) {
        LinkDown("no answer to the periodic status read");
        return;
    }
    PublishRecord();
}
